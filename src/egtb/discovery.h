// Table discovery: the steps of IInitializeTb (egtb/probe.h) for one table
// side, one extent and one size check.
#pragma once

#include "egtb/index_types.h"

// Looks for every extent of a table side in one directory.
bool FCheckExistance(const char *dir, int id, int side);
// Looks for one extent in one directory and registers it.
bool FCheckExtentExistance(const char *dir, int id, int side, int extent);
// Returns when an extent holds size entries as it must, else ends the program.
void VCheckSize(int id, int side, int extent, INDEX size, const char *path);
