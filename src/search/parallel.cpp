// Single-thread form of the split-point entry.
#include "search/parallel.h"

int Thread(TREE *) { return 0; }
