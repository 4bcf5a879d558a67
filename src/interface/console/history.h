// The game-history file: record i (0 = White's first move) is "%9s\n" at byte
// 10*i. Writing record i ends the recorded game there (history_length = i+1),
// so records of an abandoned line are never replayed.
#pragma once

void HistoryWrite(int index, const char *text);
// Reads record i into text (size bytes); 0 when it is beyond the recorded game.
int HistoryRead(int index, char *text, int size);
