// Helpers shared by the game-control, clock and protocol commands.
#pragma once

#include "chess.h"

// Builds a command line in buffer (printf-style) and runs it through the
// interpreter; args and nargs are overwritten. Returns the interpreter's code.
int RunLine(TREE *tree, const char *fmt, ...) __attribute__((format(printf, 2, 3)));

// A whole number argument, bounded far beyond any setting so that scaling it
// to centiseconds cannot overflow.
long long Number(const char *text);
// True when value lies in low .. high; otherwise says so and is false. NaN, which
// stands for a word that is no number, never lies in the range.
bool InRange(const char *what, double value, long long low, long long high);

// Closes the book stream opened for a special player, if one is open.
void CloseSpecialPlayerBook();

// Forgets the expected reply and the kept variation after the game changed.
void ForgetVariation();

// The game record starts again at move 1 with the side to move (a game that
// begins with Black to move begins with White's pass).
void RestartGameRecord();

// Makes the current position the start of a new game record (after a set-up,
// the editor or a mirror of the board): history and move number restart.
void StartFromPosition(TREE *tree);

// Sets up the FEN text as the start of a new game record, as "setboard" does.
void SetUpGame(TREE *tree, const char *fen);

// Replays the recorded game from its start up to half-move h (records
// 0 .. h-1); wtm and move_number follow the replay.
void ReplayGame(TREE *tree, int h);

// Counts the moves to the next time control from move_number and says so.
void CountMovesToControl();

// "savepos *": the position of tree becomes the game's start (initial_position).
void SavePositionAsStart(const TREE *tree);
