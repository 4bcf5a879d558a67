// Reading moves: SAN in a forgiving form, castling in three spellings, and
// coordinate text. The text's constraints narrow down the legal moves, and a
// text is a move only when exactly one is left.
#include <cstring>

#include "board/board.h"
#include "interface/console/console.h"

namespace {

// Choose copies the caller's state to this ply and tries moves there, so the caller's own entry
// serves only as the source.
constexpr int SCRATCH_PLY = 65;
constexpr int TEXT_SIZE = 128;
// Two characters stand for each kind, so index / 2 is the piece: 'n' is at index 5 and gives 2, a
// knight.
constexpr const char *piece_letters = "  PpNnBbRrQqKk";
// A lower-case b is left out, because at the start of a move it names the file, as in bxc3.
constexpr const char *first_letters = "  PpNnBBRrQqKk";
constexpr int NO_PIECE = 7;  // a promotion letter that names no piece matches no move

// A negative square, file or rank and a zero flag leave that property open. For piece, 0 means not
// named, which InputMove turns into a pawn, and -1 matches no move, which is how unreadable text
// is refused.
struct CONSTRAINTS {
  int piece = 0, from_file = -1, from_rank = -1, to_file = -1, to_rank = -1;
  int from = -1, to = -1;
  int capture = 0, promote = 0, give_check = 0;
  bool exact_promote = false;  // coordinate text: a plain move must not promote
  bool any_piece = false;      // coordinate text names squares, not the piece
};

bool IsFile(char c) { return c >= 'a' && c <= 'h'; }
bool IsRank(char c) { return c >= '1' && c <= '8'; }

int LetterPiece(char c) {
  const char *hit = c ? strchr(piece_letters, c) : nullptr;
  return hit ? (int)(hit - piece_letters) / 2 : NO_PIECE;
}

// Castling spellings; returns 1 (king side), 2 (queen side) or 0.
int CastleText(const char *text, bool allow_check) {
  static const char *king_side[] = {"o-o", "O-O", "0-0", "o-o+", "O-O+", "0-0+"};
  static const char *queen_side[] = {"o-o-o", "O-O-O", "0-0-0", "o-o-o+", "O-O-O+", "0-0-0+"};
  // The check forms come last in both tables, so a count of 3 leaves them out.
  const int spellings = allow_check ? 6 : 3;
  for (int i = 0; i < spellings; i++) {
    if (!strcmp(text, king_side[i])) return 1;
    if (!strcmp(text, queen_side[i])) return 2;
  }
  return 0;
}

void SetCastle(CONSTRAINTS &c, int wing, int wtm) {
  c.piece = king;
  c.from = OOfrom[wtm];
  c.to = wing == 1 ? OOto[wtm] : OOOto[wtm];
}

bool Matches(const CONSTRAINTS &c, int move) {
  if (!c.any_piece && Piece(move) != c.piece) return false;
  if (c.from >= 0 && From(move) != c.from) return false;
  if (c.to >= 0 && To(move) != c.to) return false;
  if (c.from_file >= 0 && File(From(move)) != c.from_file) return false;
  if (c.from_rank >= 0 && Rank(From(move)) != c.from_rank) return false;
  if (c.to_file >= 0 && File(To(move)) != c.to_file) return false;
  if (c.to_rank >= 0 && Rank(To(move)) != c.to_rank) return false;
  // One-sided: an x demands a capture, but a capture written without the x is accepted too.
  if (c.capture && !Captured(move)) return false;
  // SAN e8 with no promotion letter leaves all four promotions open and so ends up ambiguous,
  // while coordinate e7e8 matches only a move whose promote is 0.
  if (c.exact_promote ? Promote(move) != c.promote : c.promote && Promote(move) != c.promote)
    return false;
  return true;
}

// Filters the candidates, tries the survivors, and reports unless silent.
int Choose(TREE *tree, const CONSTRAINTS &c, const char *text, int ply, int wtm, int silent,
           int ponder_list) {
  int moves[MAX_MOVES], *end = moves;
  // Candidates from the ponder list skip the king-safety and check trial below; zero entries among
  // them are passed over.
  if (ponder_list) {
    int n = num_ponder_moves < MAX_MOVES ? num_ponder_moves : MAX_MOVES;
    for (int i = 0; i < n; i++) *end++ = ponder_moves[i];
  } else {
    tree->position[SCRATCH_PLY] = tree->position[ply];
    end = GenerateCaptures(tree, SCRATCH_PLY, wtm, moves);
    end = GenerateNoncaptures(tree, SCRATCH_PLY, wtm, end);
  }
  int found = 0, count = 0;
  for (int *m = moves; m < end; m++) {
    if (!*m || !Matches(c, *m)) continue;
    if (!ponder_list) {
      // The generators also give moves that leave the mover's king attacked, so each match is
      // played, tested and taken back before it can be skipped.
      MakeMove(tree, SCRATCH_PLY, *m, wtm);
      bool bad = Attacked(tree, tree->pos.kingsq[wtm], !wtm) ||
                 (c.give_check && !Attacked(tree, tree->pos.kingsq[!wtm], wtm));
      UnmakeMove(tree, SCRATCH_PLY, *m, wtm);
      if (bad) continue;
    }
    found = *m;
    count++;
  }
  if (count == 1) return found;
  if (!silent) {
    if (count == 0)
      Print(DISPLAY_ALL, "Illegal move: %s\n", text);
    else
      Print(DISPLAY_ALL, "Illegal move (ambiguous): %s\n", text);
  }
  return 0;
}

// The SAN text's constraints, read from both ends of the working text.
void ReadSan(char *s, CONSTRAINTS &c) {
  // Two leading b's are read as bishop and file, since a single b counts as a file.
  if (s[0] == 'b' && s[1] == 'b') s[0] = 'B';
  if (char *plus = strchr(s, '+')) {
    *plus = 0;
    c.give_check = 1;
  }
  size_t n = strlen(s);
  if (char *eq = strchr(s, '=')) {
    c.promote = LetterPiece(eq[1]);
    *eq = 0;
    n = strlen(s);
  } else if (n && s[n - 1] != ' ' && strchr(piece_letters, s[n - 1])) {
    c.promote = LetterPiece(s[n - 1]);
    s[--n] = 0;
  }
  // Stripping from the end isolates the origin hint: Nbxd7 loses 7 and d first, then N and x
  // below, and the b left over becomes from_file 1.
  if (n && IsRank(s[n - 1])) {
    c.to_rank = s[n - 1] - '1';
    s[--n] = 0;
  }
  if (n && IsFile(s[n - 1])) {
    c.to_file = s[n - 1] - 'a';
    s[--n] = 0;
  }
  if (!n) return;
  if (s[0] != ' ' && strchr(first_letters, s[0])) {
    c.piece = LetterPiece(s[0]);
    // Moving n bytes carries the terminator along, since n - 1 characters remain after the first.
    memmove(s, s + 1, n--);
  }
  if (n && s[n - 1] == 'x') {
    c.capture = 1;
    s[--n] = 0;
  }
  if (!n) return;
  if (IsFile(s[0])) {
    c.from_file = s[0] - 'a';
    if (n == 2) {
      if (IsRank(s[1]))
        c.from_rank = s[1] - '1';
      else
        c.piece = -1;
    }
  } else if (IsRank(s[0])) {
    c.from_rank = s[0] - '1';
  } else {
    c.piece = -1;
  }
}

}  // namespace

int InputMove(TREE *tree, char *text, int ply, int wtm, int silent, int ponder_list) {
  // Annotation marks are cut off in the caller's own buffer, so text has to be writable.
  if (char *mark = strchr(text, '!')) *mark = 0;
  if (char *mark = strchr(text, '?')) *mark = 0;
  if (!*text) return 0;
  if (strlen(text) >= TEXT_SIZE) {
    if (!silent) Print(DISPLAY_ALL, "Illegal move: %.*s\n", TEXT_SIZE - 1, text);
    return 0;
  }
  if (IsFile(text[0]) && IsRank(text[1]) && IsFile(text[2]) && IsRank(text[3]))
    return InputMoveICS(tree, text, ply, wtm, silent, ponder_list);
  char s[TEXT_SIZE];
  strcpy(s, text);
  if (char *mate = strchr(s, '#')) *mate = 0;
  CONSTRAINTS c;
  if (int wing = CastleText(s, true))
    SetCastle(c, wing, wtm);
  else
    ReadSan(s, c);
  // Has to follow ReadSan: 0 means that no piece letter was found, while -1 must stay as it is.
  if (c.piece == 0) c.piece = pawn;
  return Choose(tree, c, text, ply, wtm, silent, ponder_list);
}

int InputMoveICS(TREE *tree, char *text, int ply, int wtm, int silent, int ponder_list) {
  if (!*text) return 0;
  if (strlen(text) >= TEXT_SIZE) {
    if (!silent) Print(DISPLAY_ALL, "Illegal move: %.*s\n", TEXT_SIZE - 1, text);
    return 0;
  }
  CONSTRAINTS c;
  c.exact_promote = true;
  if (int wing = CastleText(text, false)) {
    SetCastle(c, wing, wtm);
  } else if (IsFile(text[0]) && IsRank(text[1]) && IsFile(text[2]) && IsRank(text[3])) {
    // For e7e8q the squares are 52 and 60, and the q gives 5, a queen.
    c.any_piece = true;
    c.from = Square(text[1] - '1', text[0] - 'a');
    c.to = Square(text[3] - '1', text[2] - 'a');
    // A check or mate mark after the squares (the long form the writer gives
    // e2e4+) names no promotion.
    if (text[4] == '=')
      c.promote = LetterPiece(text[5]);
    else if (text[4] && text[4] != ' ' && text[4] != '+' && text[4] != '#')
      c.promote = LetterPiece(text[4]);
  } else {
    c.piece = -1;
  }
  return Choose(tree, c, text, ply, wtm, silent, ponder_list);
}
