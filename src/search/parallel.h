// Split points of the parallel search: a node is offered to idle threads.
#pragma once

#include "chess.h"

// Offers the node stored in tree's split fields to idle threads; 0 when no split happened.
int Thread(TREE *tree);
