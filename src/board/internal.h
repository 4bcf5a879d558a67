// Helpers shared by the board's own files only.
#pragma once

#include "chess.h"

// Installs the normal start position (White to move, all rights).
void InstallNormalStart(TREE *tree);
