// The book command: switching the book files, the selection settings, and
// building a book from PGN ("<binfile> create <pgn-file> maxply [minplay]
// [win/lose %]").
#pragma once

#include "chess.h"

// Runs the book sub-command in words[1]; the builder replays games on tree.
void BookUp(TREE *tree, int nwords, char *words[]);
// The status bits of the annotation marks in flags ("?!" gives 0x0a).
int BookMask(const char *flags);

// The builder (book_build.cpp): builds words[0] (".bin" appended) from the
// PGN file words[2], keeping moves up to ply words[3] played at least words[4]
// times and not lost more than words[5] percent as often as won.
void BookCreate(TREE *tree, int nwords, char *words[]);
