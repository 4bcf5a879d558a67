// Split points of the parallel search. This build searches on one thread:
// no thread is ever idle, so no node is offered for splitting and Thread
// answers that no split happened. The calls stand where the parallel search
// will hook in.
#pragma once

#include "chess.h"

// Offers the node stored in tree's split fields to idle threads; 0 when no split happened.
int Thread(TREE *tree);
