// Writing moves in SAN: the shortest form the move reader takes as exactly this
// move, or the long form, with "+" or "#" found by playing the move.
#include <cstdio>
#include <cstring>

#include "board/board.h"

namespace {

constexpr int SCRATCH_PLY = 65;
// Fits the longest text, a capturing promotion in long form such as e7xd8=Q#: eight characters and
// the terminator.
constexpr int TEXT_SIZE = 16;
constexpr const char *letters = " PNBRQK";

// Per-thread results: search threads write their own lines concurrently.
thread_local char text_buffer[TEXT_SIZE];
// OutputMove and OutputMoveICS return pointers into their own buffer, so a result lasts only until
// the same thread's next call of the same method.
thread_local char ics_buffer[TEXT_SIZE];

void SquareText(char *out, int square) {
  out[0] = (char)('a' + File(square));
  out[1] = (char)('1' + Rank(square));
  out[2] = 0;
}

// The candidate forms from short to long; the first the reader accepts wins.
bool ShortForm(TREE *tree, int move, int ply, int wtm, char *out) {
  const int piece = Piece(move), promote = Promote(move);
  char from[3], to[3], suffix[4] = "";
  SquareText(from, From(move));
  SquareText(to, To(move));
  if (promote) snprintf(suffix, sizeof(suffix), "=%c", letters[promote]);
  char forms[3][TEXT_SIZE];
  int n = 0;
  if (piece == pawn) {
    if (!Captured(move)) {
      snprintf(forms[n++], TEXT_SIZE, "%s%s", to, suffix);
      snprintf(forms[n++], TEXT_SIZE, "%c%s%s", from[0], to, suffix);
    } else {
      snprintf(forms[n++], TEXT_SIZE, "%cx%s%s", from[0], to, suffix);
    }
  } else {
    const char *x = Captured(move) ? "x" : "";
    // The origin file is tried before the rank: with knights on b1 and f3 both able to reach an
    // empty d2, Nd2 is ambiguous and Nbd2 is accepted. When neither hint is enough, OutputMove
    // falls back to the long form.
    snprintf(forms[n++], TEXT_SIZE, "%c%s%s", letters[piece], x, to);
    snprintf(forms[n++], TEXT_SIZE, "%c%c%s%s", letters[piece], from[0], x, to);
    snprintf(forms[n++], TEXT_SIZE, "%c%c%s%s", letters[piece], from[1], x, to);
  }
  for (int i = 0; i < n; i++)
    if (OutputGood(tree, forms[i], ply, wtm)) {
      strcpy(out, forms[i]);
      return true;
    }
  return false;
}

void LongForm(int move, char *out) {
  char from[3], to[3];
  SquareText(from, From(move));
  SquareText(to, To(move));
  char *p = out;
  if (Piece(move) != pawn) *p++ = letters[Piece(move)];
  p += snprintf(p, 8, "%s%s%s", from, Captured(move) ? "x" : "", to);
  if (Promote(move)) snprintf(p, 3, "=%c", letters[Promote(move)]);
}

// "+" for a check, "#" when the check leaves no evasion.
const char *CheckMark(TREE *tree, int move, int ply, int wtm) {
  const char *mark = "";
  tree->position[SCRATCH_PLY] = tree->position[ply];
  MakeMove(tree, SCRATCH_PLY, move, wtm);
  if (Attacked(tree, tree->pos.kingsq[!wtm], wtm)) {
    int evasions[MAX_MOVES];
    // The replies are generated one ply later and for the other side; an empty list while in check
    // is mate.
    int *end = GenerateCheckEvasions(tree, SCRATCH_PLY + 1, !wtm, evasions);
    mark = end == evasions ? "#" : "+";
  }
  UnmakeMove(tree, SCRATCH_PLY, move, wtm);
  return mark;
}

}  // namespace

// The reader cuts its text in place, so it is given a copy, and the silent flag keeps rejected
// forms from being reported. Returns the moving piece's kind, or 0 when the text is not exactly
// one legal move.
int OutputGood(TREE *tree, const char *text, int ply, int wtm) {
  char copy[128];
  if (strlen(text) >= sizeof(copy)) return 0;
  snprintf(copy, sizeof(copy), "%s", text);
  int move = InputMove(tree, copy, ply, wtm, 1, 0);
  return move ? Piece(move) : 0;
}

// Expects the position before the move, since both the short forms and the check mark are worked
// out by playing it at the scratch ply.
char *OutputMove(TREE *tree, int move, int ply, int wtm) {
  char *text = text_buffer;
  if (!move) {
    strcpy(text, "null");
    return text;
  }
  if (Piece(move) == king && (To(move) - From(move) == 2 || From(move) - To(move) == 2)) {
    strcpy(text, To(move) == OOOto[wtm] ? "O-O-O" : "O-O");
  } else {
    char long_form[TEXT_SIZE];
    LongForm(move, long_form);
    if (output_format > 0 || !ShortForm(tree, move, ply, wtm, text)) strcpy(text, long_form);
  }
  strcat(text, CheckMark(tree, move, ply, wtm));
  return text;
}

char *OutputMoveICS(int move) {
  char *text = ics_buffer;
  SquareText(text, From(move));
  // Overwrites the terminator that the first call left at text[2].
  SquareText(text + 2, To(move));
  if (Promote(move)) {
    text[4] = letters[Promote(move)];
    text[5] = 0;
  }
  return text;
}
