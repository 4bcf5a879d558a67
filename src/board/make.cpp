// Moves made in the game at the root, with the game's repetition lists kept bounded.
#include <cstring>

#include "board/board.h"

namespace {

// Keys of the game kept per side; the rest of the list is room for the search
// and the scratch plies, which push at most one key per ply.
constexpr int GAME_REP_KEYS = REP_LIST_SIZE - SCRATCH_PLIES;

}  // namespace

void MakeMoveRoot(TREE *tree, int move, int wtm) {
  MakeMove(tree, 0, move, wtm);
  SEARCH_POSITION &after = tree->position[1];
  if (after.rule_50_moves == 0) tree->rep_index[0] = tree->rep_index[1] = 0;
  // Keep the game part of each repetition list bounded: the oldest keys go first.
  for (int side = black; side <= white; side++) {
    int excess = tree->rep_index[side] - GAME_REP_KEYS;
    if (excess > 0) {
      memmove(tree->rep_list[side], tree->rep_list[side] + excess,
              GAME_REP_KEYS * sizeof(BITBOARD));
      tree->rep_index[side] = GAME_REP_KEYS;
    }
  }
  for (int side = black; side <= white; side++)
    if (after.castle[side] < 0) after.castle[side] = 0;
  tree->position[0] = after;
}
