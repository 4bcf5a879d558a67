// The opening book at the root of a search.
#pragma once

#include "chess.h"

// 1 when the move to play stands in tree->pv[1]; 0 when the book has no move.
int Book(TREE *tree, int wtm, int root_list_done);
// The most played book reply for wtm in the tree's position, 0 none.
int BookPonderMove(TREE *tree, int wtm);
