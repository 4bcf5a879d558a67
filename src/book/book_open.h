// The open book files: book.bin (the main book, learned into when it could be
// opened for update), books.bin (the percentage book) and bookc.bin (the
// percentage book against computers), all under book_path. Every file is
// checked when it is opened; one that is not sound is not used.
#pragma once

#include <cstdio>

// Start-up: opens the three files with their messages and tests book.bin's
// version; an older book.bin takes books.bin out of use with it.
void BookOpenAtStartUp();
// "book on": opens book.bin and books.bin when book.bin is not open. 1 when
// book.bin is open afterwards.
int BookOn();
// "book off": closes every book file, a special player's included.
void BookOff();
// Makes file, a newly built book under name, the main book in place of the
// old one. 0 (the old book kept) when it is not sound.
int BookReplaceMain(FILE *file, const char *name);
// 1 when book_file is the book.bin that was opened for update.
int BookLearnable();
// Forgets the book moves recorded for learning: their offsets belong to the
// file that was the main book.
void BookFileChanged();
