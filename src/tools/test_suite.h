// The test-suite runner: sets up each position of a suite file, searches it
// as if the engine were to move and judges the move chosen against the
// position's solution moves. Two formats: the line format (a command script
// whose first line holds "title") and EPD records with a bm or am operation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chess.h"

// Runs the suite in filename; prints a verdict per position and a summary.
void Test(const char *filename);
// Runs a file of EPD records (called by Test for a file that is not in the
// line format).
void TestEPD(const char *filename);

// One EPD record of a suite, as read from its text.
struct SUITE_RECORD {
  std::vector<std::string> fen;    // placement, side, castling, en passant (2 to 4 words)
  std::vector<std::string> moves;  // the solution words as written
  int type = 0;                    // 0 best moves (bm), 1 moves to avoid (am)
  bool has_id = false;             // the record has an id operation
  std::string title;               // its quoted text
};

// Searches the main tree's game position as the engine's own move, from
// empty hash tables and depth 1, with thinking set during the search.
void SearchTestPosition();

// Reads one EPD line (newline already removed). Returns nullptr when the
// record is usable, else the reason it must be skipped. Nothing of the line
// is ever run as a command: the position part must be FEN text.
const char *ParseEPDRecord(const char *line, SUITE_RECORD *record);

// The board of a FEN placement field (a8 first in the text, board[0] = a1),
// or false when the text is not a placement of 8 ranks of 8 squares.
bool ParseFenPlacement(const char *text, signed char board[64]);

// Splits text into words at any of the delimiter characters.
std::vector<std::string> SplitWords(const std::string &text, const char *delimiters);

// Line format: strips the "?" (avoid) and "!" (best) marks from the solution
// words; the last marked word decides the type of the whole line.
int SolutionMarks(std::vector<std::string> *words);

// Totals of one run.
struct SUITE_TOTALS {
  int right = 0;
  int wrong = 0;
  unsigned int time = 0;  // centiseconds, summed search durations
  uint64_t nodes = 0;
  float depth_sum = 0;
};

// The closing summary (nothing when no position was judged).
void SuiteSummary(const SUITE_TOTALS &totals);
// The banner above a position: a row of "=", the title words between "! " and
// "!" on a line 70 characters wide, and the row of "=" again.
void SuiteBanner(const std::vector<std::string> &words);
