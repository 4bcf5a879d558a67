// The search's links to the world while it waits or runs: pondering on the
// opponent's time, the analysis loop, and the speech program.
#pragma once

#include "chess.h"

// Thinks on the opponent's time (wtm is the opponent). 0 nothing pondered,
// 1 the predicted move arrived and its search finished, 2 the ponder search
// ended without a move, 3 other input is waiting in buffer.
int Ponder(int wtm);

// The analysis loop: searches the game position again and again, taking moves
// and commands between searches, until "exit" or end of input.
void Analyze();

// Runs the speech program "./speak" with one word or move, waits for it.
// No shell is involved: the text is one argument.
void Speak(const char *text);
