// Helpers of the commands that name files: file names exactly as typed, and
// the guards that keep a write from truncating a file the engine reads.
#pragma once

#include <cstdio>
#include <string>

#include "chess.h"

// Word index of the command line in buffer, split at delimiters (blanks,
// tabs and "=" by default) and never cut; "" when absent. A file name or a
// path is used as the user typed it.
std::string LineWord(int index, const char *delimiters = " \t=");

// Opens name for reading as a command, position or game file. A directory or
// a device (endless) is refused; the error is printed and null returned.
// Other failures return null with errno set and nothing printed.
FILE *OpenInputFile(const char *name);

// 1, with the refusal printed, when name is the log or the game record this
// run writes. Read as lines, either would take in each line the engine logs
// in answer to the last and never end.
int RefusedAsRunRecord(const char *name);

// Opens name "w" unless it is a file the engine has open (a command file
// being read, the game-history, log or book files): then, or when it cannot
// be opened, "unable to open %s for write." is printed and null returned.
FILE *OpenOutputFile(const char *name);

// The FEN text of the root position of tree with the side wtm to move,
// without move counters: the text "savepos" writes and keeps.
std::string PositionText(const TREE *tree, int wtm);

// initial_position as the whole FEN text other programs read: its fields one
// blank apart, then the fifty-move count and the move number given.
std::string StartPositionFen(int rule_50_moves, int move);
