// The main game loop: reads lines and runs them as commands or moves.
#pragma once

#include "chess.h"

// Runs for the rest of the program; it ends through the end command.
[[noreturn]] void GameLoop(TREE *tree);
