// The opening book at the root of a search.
#pragma once

#include "chess.h"

// 1 when the move to play stands in tree->pv[1] (path[2] the move to ponder
// when pathl is 2); 0 when the book has no move and the search follows.
int Book(TREE *tree, int wtm, int root_list_done);
// The most played legal book reply for wtm in the tree's position (its moves
// are generated at ply 2), 0 none.
int BookPonderMove(TREE *tree, int wtm);
// 1 when the position at ply, wtm to move, repeats one of wtm's earlier
// positions or has reached the fifty-move limit.
int RepetitionCheckBook(TREE *tree, int ply, int wtm);
