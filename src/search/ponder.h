// The search's links to the world while it waits or runs: pondering on the
// opponent's time, the analysis loop, and the speech program.
#pragma once

#include "chess.h"

// What thinking on the opponent's time came to.
enum PONDER_RESULT {
  PONDER_NONE = 0,           // nothing was pondered
  PONDER_PREDICTED = 1,      // the predicted move arrived and its search finished
  PONDER_ENDED = 2,          // the ponder search ended without a move arriving
  PONDER_INPUT_PENDING = 3,  // other input arrived and waits in buffer
};

// Thinks on the opponent's time (wtm is the opponent).
PONDER_RESULT Ponder(int wtm);

// The analysis loop: searches the game position again and again, taking moves
// and commands between searches, until "exit" or end of input.
void Analyze();

// Runs the speech program "./speak" with one word or move, waits for it.
// No shell is involved: the text is one argument.
void Speak(const char *text);
