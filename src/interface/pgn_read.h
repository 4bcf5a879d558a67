// Reading games from PGN text, for the "read" command, the book builder and
// the annotator.
//
// ReadPGN is a token reader: each call returns the next item of interest of
// the file and leaves its text in buffer. It keeps the standard tag values in
// the pgn_* globals, sets up the position of a FEN tag as the game's start
// (directly, never through the command interpreter), and skips move numbers,
// comments, variations, NAGs and "*". File text never reaches the
// interpreter.
#pragma once

#include <cstdio>

#include "chess.h"

// ReadPGN results.
constexpr int PGN_END = -1;       // end of the file
constexpr int PGN_MOVE = 0;       // a move token (or a result such as "-0") in buffer
constexpr int PGN_TAG = 1;        // a tag line, whole, in buffer
constexpr int PGN_SIDE_MOVE = 2;  // option 1: the first move-like word of a comment or variation
// ReadPGN options.
constexpr int PGN_LINE_NUMBER = -2;  // returns the number of the current line; reads nothing
constexpr int PGN_SKIP_LINE = -1;    // drops the rest of the current line, then reads on
constexpr int PGN_MAIN_LINE = 0;
constexpr int PGN_WITH_COMMENTS = 1;

// input null resets the reader (line count, the rest of the line); callers
// reset before each new file. input stdin reads lines through the console,
// so lines typed ahead are kept in order.
int ReadPGN(FILE *input, int option);
// Sets up the position of a FEN tag: the game's start (SetUpGame) unless a
// reader of its own games (the book builder) puts its own in place.
extern void (*pgn_fen_setup)(TREE *tree, const char *fen);

// The legal move named by text in the position of tree at ply for side wtm:
// leading move-number characters are skipped ("0-0" and "0-0-0" are kept);
// 0 when text names no legal move, -1 when text is "exit". Silent.
int ReadNextMove(TREE *tree, const char *text, int ply, int wtm);

// Reads words from a plain move list until one is a legal move at the root
// of tree (with one_move, the first word decides). 0 when it is no move, -1
// at the end of input or at "exit". Nothing in the program calls it.
int ReadChessMove(TREE *tree, FILE *input, int wtm, int one_move);

// Replays the game-history file into the main tree from the game's start;
// move_number is left as it is. Nothing in the program calls it.
void RestoreGame();

// 1 when text is a game result as the reader returns it ("-0", "-1",
// "/2-1/2", or the whole "1-0", "0-1", "1/2-1/2", "*").
int PGNResultToken(const char *text);

// The result a written game states in its Result tag and at the end of its
// moves: text when it is one of "1-0", "0-1", "1/2-1/2" and "*", else "*"
// (a game read with a result of its own making, "abc" or "1-0 (time)").
const char *PGNGameResult(const char *text);
