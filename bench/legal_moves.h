// The legal moves of a position, for the benchmark programs that walk games.
#pragma once

#include "board/board.h"

// The legal moves of side at the root of tree (ply 0) into moves; their number.
inline int LegalMoves(TREE *tree, int side, int *moves) {
  int list[MAX_MOVES];
  int *end = GenerateNoncaptures(tree, 0, side, GenerateCaptures(tree, 0, side, list));
  int n = 0;
  for (int *m = list; m < end; m++) {
    MakeMove(tree, 0, *m, side);
    if (!Attacked(tree, tree->pos.kingsq[side], !side)) moves[n++] = *m;
    UnmakeMove(tree, 0, *m, side);
  }
  return n;
}
