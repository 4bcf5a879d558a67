// Game control between moves: starting a new game, the engine's resign and
// draw-offer policy, passed turns, and the game-history records they keep.
#pragma once

#include "chess.h"
#include "interface/console/history.h"

// save non-zero (start-up only): take the snapshot of the settings a game may
// change. save 0: start a new game and put the snapshot back.
void NewGame(int save);

// After each of the engine's searches: may resign or offer a draw.
void ResignOrDraw(TREE *tree, int value);

// Hands the turn to the other side, recording "pass" (or taking back a pass).
void Pass();

// Sends a result line to the front end and the log, and keeps the result
// ("1-0", "0-1", "1/2-1/2") for the game record.
void AnnounceResult(const char *result, const char *line);
