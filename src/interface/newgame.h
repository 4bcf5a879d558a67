// Game control between moves: starting a new game, the engine's resign and
// draw-offer policy, passed turns, and the game-history records they keep.
#pragma once

#include "chess.h"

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

// Game-history records: record i (0 = White's first move) is "%9s\n" at byte
// 10*i. Writing record i ends the recorded game there (history_length = i+1),
// so records of an abandoned line are never replayed.
void HistoryWrite(int index, const char *text);
// Reads record i into text (size bytes); 0 when it is beyond the recorded game.
int HistoryRead(int index, char *text, int size);

// Closes the book stream opened for a special player, if one is open.
void CloseSpecialPlayerBook();
