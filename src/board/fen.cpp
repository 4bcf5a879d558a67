// Position set-up from FEN text. Faults are reported one message each, and a
// faulty text leaves the game's start position installed.
#include <cstdio>
#include <cstring>

#include "board/board.h"
#include "board/internal.h"
#include "interface/console/console.h"
#include "interface/console/display.h"

namespace {

// A character's index in this table is its code. Index less 6 is the signed man, so k is -6, * is
// 0 for an empty square and K is 6. Digits start at index 14, so index less 13 is the number of
// squares to skip.
constexpr const char *placement_table = "kqrbnp*PNBRQK*12345678/";
// The first four letters set rights; the file letters and the space pass without a message but set
// nothing.
constexpr const char *castle_table = "KQkqabcdefgh ";
constexpr int rank_starts[8] = {A8, A7, A6, A5, A4, A3, A2, A1};
constexpr int SETUP_WORDS = 6;

void Message(const char *text) {
  printf("%s\n", text);
  fflush(stdout);
}

// Step 1: the placement into board; a fault ends the reading.
int ReadPlacement(const char *text, signed char *board) {
  int error = 0, rank = 0, square = rank_starts[0], count = 0;
  for (const char *c = text; *c; c++) {
    // The loop condition has already ruled out the terminating zero, which strchr would otherwise
    // find at the end of the table.
    const char *hit = strchr(placement_table, *c);
    if (!hit) break;
    int code = (int)(hit - placement_table);
    if (*c == '/') {
      count = 0;
      // A slash after the eighth rank ends the reading before rank_starts is indexed past its end.
      if (rank == 7) break;
      square = rank_starts[++rank];
    } else if (code >= 14) {
      count += code - 13;
      square += code - 13;
      if (count > 8) {
        Message("more than 8 squares on one rank");
        error = 1;
        break;
      }
    } else {
      // Counting before the write keeps square inside its rank. In 5k2 the 5 moves square to the
      // f-file with count 5, k is stored there as -6 with count 6, and the 2 brings count to 8.
      if (++count > 8) {
        Message("more than 8 squares on one rank");
        error = 1;
        break;
      }
      board[square++] = (signed char)(code - 6);
    }
  }
  return error;
}

// Step 3: castling letters; repeats do not add up.
int ReadCastling(const char *word, int castle[2]) {
  int error = 0;
  castle[white] = castle[black] = 0;
  if (!*word || !strcmp(word, "-")) return 0;
  for (const char *c = word; *c; c++) {
    const char *hit = strchr(castle_table, *c);
    if (!hit) {
      if (word[0] != '-') {
        Message("castling status is bad.");
        error = 1;
      }
      continue;
    }
    // Bit 1 is the king side and bit 2 the queen side, so KQ gives 3; the OR keeps a repeated K at
    // 1.
    switch (hit - castle_table) {
      case 0: castle[white] |= 1; break;
      case 1: castle[white] |= 2; break;
      case 2: castle[black] |= 1; break;
      case 3: castle[black] |= 2; break;
      default: break;
    }
  }
  return error;
}

// Step 4: the en passant word gives a square, or 0 for none.
int ReadEnpassant(const char *word, int *target) {
  *target = 0;
  if (!*word || !strcmp(word, "-")) return 0;
  // The tests run left to right, so word[1] is read only after a valid file letter. The word e3
  // becomes 4 + 8 * 2 = 20.
  if (word[0] >= 'a' && word[0] <= 'h' && word[1] >= '1' && word[1] <= '8') {
    *target = (word[0] - 'a') + 8 * (word[1] - '1');
    return 0;
  }
  if (word[0] == '-') return 0;
  Message("enpassant status is bad.");
  return 1;
}

// Step 6: a target belongs to the side to move's capture: on the sixth rank with
// White to move (third with Black), itself and the double step's start empty,
// the enemy pawn that just double-stepped in front of it.
int CheckEnpassant(const signed char *board, int side, int target) {
  // This test comes first because it keeps both squares computed below on the board. With White to
  // move and target e6 (44), the black pawn must stand on e5 (36) and e7 (52) must be empty.
  if (Rank(target) != (side == white ? RANK6 : RANK3)) {
    Message("enpassant status is bad (must be on 3rd/6th rank only.");
    return 1;
  }
  const int pawn_square = target + epsq[side], start = target - epsq[side];
  if (board[target] || board[start] || board[pawn_square] != pieces[!side][pawn]) {
    Message("enpassant status is bad.");
    return 1;
  }
  return 0;
}

// Step 8: each right needs its king at home and its rook in the corner.
int CheckCastling(const signed char *board, int castle[2]) {
  int error = 0;
  for (int side = white; side >= black; side--) {
    const bool king_home = board[esq[side]] == pieces[side][king];
    // A right that fails is removed from the caller's array, so SetBoard can copy back the rights
    // that remain.
    if ((castle[side] & 2) && !(king_home && board[rook_A[side]] == pieces[side][rook])) {
      castle[side] &= ~2;
      error = 1;
    }
    if ((castle[side] & 1) && !(king_home && board[rook_H[side]] == pieces[side][rook])) {
      castle[side] &= ~1;
      error = 1;
    }
  }
  if (error) Message("ERROR-- castling status does not match board position");
  return error;
}

}  // namespace

void ClearGameState(TREE *tree) {
  last_mate_score = 0;
  for (int ply = 0; ply < MAXPLY; ply++) tree->killers[ply].move1 = tree->killers[ply].move2 = 0;
  for (int side = black; side <= white; side++)
    for (int i = 0; i < REP_LIST_SIZE; i++) tree->rep_list[side][i] = 0;
  last_pv.pathl = last_pv.pathd = 0;
  tree->pv[0].pathl = tree->pv[0].pathd = 0;
  moves_out_of_book = 0;
}

// Both other set-up functions end here with their words turned into pointers. Faults are gathered
// in error rather than returned at once, so several can be reported before the fallback is chosen
// at the end.
void SetBoard(TREE *tree, int nfields, const char *const fields[], int special) {
  // Missing and null words read as empty text, so the code below can look at a first character
  // without further tests.
  auto word = [&](int i) { return i < nfields && fields[i] ? fields[i] : ""; };
  signed char board[64] = {0};
  int error = ReadPlacement(word(0), board);

  int side = black;
  if (word(1)[0] == 'w')
    side = white;
  else if (word(1)[0] != 'b') {
    Message("side to move is bad");
    error = 1;
  }
  int castle[2] = {0, 0}, target = 0;
  if (nfields > 2) error |= ReadCastling(word(2), castle);
  if (nfields > 3) error |= ReadEnpassant(word(3), &target);

  // The live position is overwritten before the text has passed its checks, so the failure branch
  // below must install a complete position again.
  memcpy(tree->pos.board, board, sizeof(board));
  SEARCH_POSITION &state = tree->position[0];
  state.castle[white] = (signed char)castle[white];
  state.castle[black] = (signed char)castle[black];
  state.enpassant_target = 0;
  if (target && CheckEnpassant(board, side, target)) {
    error = 1;
    target = 0;
  }
  state.rule_50_moves = 0;
  if (CheckCastling(board, castle)) {
    error = 1;
    state.castle[white] = (signed char)castle[white];
    state.castle[black] = (signed char)castle[black];
  }
  // A target no pawn of the side to move can take on carries no key.
  if (target) {
    const int pawn_square = target + epsq[side];
    BITBOARD capturers = 0;
    // The bitboards are not rebuilt until SetChessBitBoards runs below, so the pawns are gathered
    // from the local array. MakeMoveFor applies the same mask before it sets a target, so text and
    // played moves agree on when one exists.
    for (int s = 0; s < 64; s++)
      if (board[s] == pieces[side][pawn]) capturers |= set_mask[s];
    if (!(mask_eptest[pawn_square] & capturers)) target = 0;
  }
  state.enpassant_target = (unsigned char)target;

  SetChessBitBoards(tree);
  wtm = side;
  error += InvalidPosition(tree);

  if (error) {
    Print(DISPLAY_ALL, "bad string = \"%s\"\n", special ? initial_position : word(0));
    if (special)
      InstallNormalStart(tree);
    else
      InitializeChessBoard(tree);
    Print(DISPLAY_ALL, "Illegal position, using normal initial chess position\n");
    return;
  }
  if (log_file) DisplayChessBoard(log_file, tree->pos);
  tree->rep_index[0] = tree->rep_index[1] = 0;
  state.rule_50_moves = 0;
  if (!special) ClearGameState(tree);
}

void SetBoard(TREE *tree, int nfields, char fields[][ARG_SIZE], int special) {
  char words[SETUP_WORDS][ARG_SIZE];
  const char *pointers[SETUP_WORDS];
  int n = nfields < SETUP_WORDS ? nfields : SETUP_WORDS;
  for (int i = 0; i < n; i++) {
    memcpy(words[i], fields[i], ARG_SIZE);
    // Ends a field that fills its whole row without a zero; the cut is made in the copy, so the
    // caller's array stays as it was.
    words[i][ARG_SIZE - 1] = 0;
    pointers[i] = words[i];
  }
  SetBoard(tree, n < 0 ? 0 : n, pointers, special);
}

void SetBoardFromText(TREE *tree, const char *text, int special) {
  char words[SETUP_WORDS][ARG_SIZE];
  const char *pointers[SETUP_WORDS];
  int n = 0;
  const char *c = text;
  while (n < SETUP_WORDS) {
    while (*c == ' ' || *c == ';' || *c == '\t' || *c == '\n' || *c == '\r') c++;
    if (!*c) break;
    int len = 0;
    while (*c && *c != ' ' && *c != ';' && *c != '\t' && *c != '\n' && *c != '\r') {
      // Characters past the limit are dropped while c still advances, so the tail of a long word
      // does not become the next word.
      if (len < ARG_SIZE - 1) words[n][len++] = *c;
      c++;
    }
    words[n][len] = 0;
    pointers[n] = words[n];
    n++;
  }
  SetBoard(tree, n, pointers, special);
}
