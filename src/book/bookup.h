// The book command: switching the book files, the selection settings, and
// building a book from PGN ("<binfile> create <pgn-file> maxply [minplay]
// [win/lose %]").
#pragma once

#include "chess.h"

// Runs the book sub-command in args[1]; the builder replays games on tree.
void BookUp(TREE *tree, int nargs, char *args[]);
// The status bits of the annotation marks in flags ("?!" gives 0x0a).
int BookMask(const char *flags);

// The builder (book_build.cpp): builds args[0] (".bin" appended) from the
// PGN file args[2], keeping moves up to ply args[3] played at least args[4]
// times and not lost more than args[5] percent as often as won.
void BookCreate(TREE *tree, int nargs, char *args[]);
