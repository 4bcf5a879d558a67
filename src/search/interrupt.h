// Input that arrives while a search runs.
#pragma once

#include "chess.h"

// Reads and handles every complete input line that is waiting; main thread only.
void Interrupt(int ply);
