// Formatting of times, counts, sizes, scores, moves and boards into the fixed
// texts the engine prints, and the clock-text reader. Each text routine returns
// a buffer of its own, per thread, overwritten by its next call on that thread.
#pragma once

#include <cstdio>

#include "chess.h"

// "White" or "Black".
inline const char *Side(int side) { return side ? "White" : "Black"; }

char *DisplayTime(unsigned int time);
char *DisplayTimeKibitz(unsigned int time);
char *DisplayHHMM(unsigned int time);
char *DisplayKM(unsigned int value);
char *PrintKM(size_t size, int realK);
char *DisplayEvaluation(int value, int wtm);
char *DisplayEvaluationKibitz(int value, int wtm);
// Nothing in the program calls it (a debugging aid).
void DisplayChessMove(const char *title, int move);
void DisplayChessBoard(FILE *display_file, POSITION pos);
// Nothing in the program calls it (a debugging aid).
void DisplayBitBoard(BITBOARD board);
void Display2BitBoards(BITBOARD board1, BITBOARD board2);
// The older personality printers. Nothing in the program calls them.
void DisplayArray(const int *array, int size);
void DisplayArrayX2(const int *array, const int *array2, int size);
// Minutes:seconds, hours:minutes:seconds or a bare number; a stray character is
// complained about and skipped; the value saturates instead of overflowing.
int ParseTime(const char *text);
