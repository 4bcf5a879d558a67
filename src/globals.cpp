// The one definition of every shared global, with its default.
#include "globals.h"

// ---- game state shared by all subsystems
TREE *block[MAX_BLOCKS];
int wtm = 1;
int move_number = 1;
POSITION display;
char initial_position[128];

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
