// The book is not built yet: it never has a move.
#include "book/book.h"

int Book(TREE *, int, int) { return 0; }

int BookPonderMove(TREE *, int) { return 0; }
