// Book and result learning: the verdict on the book line the engine played,
// written into the learned values of its book.bin records.
#pragma once

#include <cstdio>

// occasion 0: one step during the game (records the first ten scores out of
// book, learns at the eleventh); 1: learn now (new game, end of program);
// 2: result learning. lv 0 derives the value from the recorded scores,
// otherwise search_value (centipawns, White's side) is the value.
void LearnBook(int search_value, int depth, int lv, int occasion);
// The learned value in centipawns (engine's side) of a score sv reached at
// depth against an opponent rating_difference points weaker.
int LearnFunction(int sv, int depth, int rating_difference, int trusted_value);
// Records the book move just played (its cluster, key and number of choices)
// for learning; at most 63 per game.
void LearnRecordBookMove();
// The learn command's reset: sets every learned value of the open book to
// 0.0. Returns the number of records cleared, -1 when a write failed.
int BookClearLearnedValues(FILE *book);
