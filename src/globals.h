// Every shared global setting and table of the engine, declared once for all
// subsystems; the one definition of each, with its default, is in globals.cpp.
// Each subsystem keeps its declarations in its own section below.
#pragma once

#include <cstdio>

#include "chess.h"

constexpr const char *version = "1.0";

// ---- game state shared by all subsystems
extern TREE *block[MAX_BLOCKS];
extern int wtm;                       // side to move in the game
extern int move_number;
extern POSITION display;              // copy of the game position shown at the prompt
extern char initial_position[128];    // FEN of the game's start, empty for the normal start

// ---- board (subsystem 1)
// (end board)

// ---- evaluation (subsystem 2)
// (end evaluation)

// ---- search (subsystem 3)
// (end search)

// ---- interface (subsystem 4)
// (end interface)

// ---- book (subsystem 5)
// (end book)

// ---- tools (subsystem 6)
// (end tools)

// ---- tablebases (subsystems 7, 8)
// (end tablebases)
