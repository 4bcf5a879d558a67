// The opening book as the search asks it at the root.
#include "book/book.h"

int Book(TREE *, int, int) { return 0; }

int BookPonderMove(TREE *, int) { return 0; }
