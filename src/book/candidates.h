// The candidate list of the book move choice: the root moves found in the
// books, with their marks, counts, learned values and sort values. Rebuilt on
// every call of Book; internal to the book code.
#pragma once

#include <cstdint>

#include "chess.h"

struct CANDIDATE {
  int move;
  BITBOARD key;
  int status;      // book status byte, the percentage book's, and screening marks
  int played;      // times played (plus 1 while puzzling)
  int learn;       // learned value, centipawns from the mover's side
  int evaluation;  // positional evaluation after the move, mover's side
  int percent;     // suggested percentage, 0 without one
  float value;     // sort value, later the weight of the draw
};

struct CANDIDATES {
  CANDIDATE list[MAX_ROOT_MOVES];
  int count;
  int64_t total_played;  // the sum of played over all candidates found
};

// ---- choosing (candidates.cpp), in the order Book applies them
// Looks the root moves up in the percentage book and book.bin; 0 when none is
// found, or when a root move would repeat a position or reach the fifty-move
// limit (the book is then not used in this position).
int BookCandidates(TREE *tree, int wtm, CANDIDATES *c);
// Marks doubtful moves "?" and good ones "!", and computes the sort values.
void BookScreen(CANDIDATES *c, int wtm);
// Orders by percentage, then by sort value, best first; ties keep their order.
void BookOrder(CANDIDATES *c);
// Keeps the moves with a percentage when there are any, else the unmarked
// and "!" moves; their values are truncated to whole numbers.
void BookFirstSelection(CANDIDATES *c);
// Narrows to the first tier of the accept mask that has moves ("!!", "!",
// "=", any accepted bit); 1 when the tier was "!!" or "!" (play the first).
int BookTiers(CANDIDATES *c);
// The number of leading candidates that take part in the choice (at least 1).
int BookWidth(const CANDIDATES *c);
// Gives the first n candidates with a percentage their share of the weight.
void BookPercentages(CANDIDATES *c, int n);
// The index of the candidate drawn at random among the first n by weight.
int BookDraw(const CANDIDATES *c, int n);

// ---- printing (book_show.cpp)
const char *BookMarkText(int status);  // "??", "?", "=", "!", "!!" or ""
int BookPlayedPercent(const CANDIDATES *c, int played);
void BookShowFirstTable(TREE *tree, int wtm, const CANDIDATES *c);
void BookShowSecondTable(TREE *tree, int wtm, const CANDIDATES *c, int n);
// Prints title and the move texts of the first n candidates, then "}".
void BookShowMoves(TREE *tree, int wtm, const char *title, const CANDIDATES *c, int n);
// kibitz_text := "book moves (e4 60%, d4 40%)\n" for the candidates.
void BookKibitzText(TREE *tree, int wtm, const CANDIDATES *c);
