// Move ordering: the staged move picker, the evasion picker, killer moves,
// and the repetition and fifty-move tests.
#pragma once

#include "chess.h"

// Picker phases; the code that produced a move is returned and kept in phase[ply].
enum {
  PHASE_HASH_MOVE = 1,
  PHASE_GEN_CAPTURES = 2,
  PHASE_CAPTURES = 3,
  PHASE_KILLER_1 = 4,
  PHASE_KILLER_2 = 5,
  PHASE_GEN_QUIETS = 6,
  PHASE_SORT_EVASIONS = 7,
  PHASE_REMAINING = 8
};

// Capture-ordering values by PIECE.
constexpr int pc_values[7] = {0, 100, 300, 300, 500, 900, 9900};

int NextMove(TREE *tree, int ply, int wtm);
int NextEvasion(TREE *tree, int ply, int wtm);
void Killer(TREE *tree, int ply, int move);
void InitializeKillers();

// 1 when the position at ply is a draw by repetition (one earlier occurrence
// inside the fifty-move window) or by the fifty-move rule.
inline int RepetitionCheck(TREE *tree, int ply, int wtm) {
  int r50 = tree->position[ply].rule_50_moves;
  if (r50 > 99) return 1;
  BITBOARD key = tree->pos.hash_key;
  int n = (r50 + 1) / 2;
  for (int i = tree->rep_index[wtm] - 1; i >= 0 && n > 0; i--, n--)
    if (tree->rep_list[wtm][i] == key) return 1;
  return 0;
}

// Game-level draw: 2 by the fifty-move rule, 1 when the position occurred at
// least twice before with the same side to move, else 0.
int RepetitionDraw(TREE *tree, int ply, int wtm);
