// Console services every layer prints and polls through.
#pragma once

#include <cstdint>

// Prints when vb meets display_options; copies to the open log.
void Print(int vb, const char *fmt, ...) __attribute__((format(printf, 2, 3)));

// Ends the program with status, after stopping the search threads.
[[noreturn]] void VarkelExit(int status);

// Monotonic clock in centiseconds.
unsigned int ReadClock();
