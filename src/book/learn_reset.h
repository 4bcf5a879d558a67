// The learn command's reset of every learned value in a book file.
#pragma once

#include <cstdio>

// Sets the learned value of every record of the open book file to 0.0 and
// writes each cluster back in place. A cluster whose record count is negative
// or above the cluster limit is corrupt and is skipped.
void BookClearLearnedValues(FILE *book);
