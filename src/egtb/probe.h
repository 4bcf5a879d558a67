// The endgame tablebase probe as the search sees it, and the registration of
// the tablebase files and their block cache.
#pragma once

#include <cstddef>

#include "chess.h"

// 1 and the score (side to move's view) in *score when the position is found.
int EGTBProbe(TREE *tree, int ply, int wtm, int *score);
// (Re)registers the tables in the directories of paths; the largest number of men found, 0 none.
// Runs only while no thread probes.
int IInitializeTb(const char *paths);
// Closes the table files and makes buffer an empty block cache; 0 (no cache)
// when it is too small for one entry. Runs only while no thread probes.
int FTbSetCacheSize(void *buffer, size_t bytes);
