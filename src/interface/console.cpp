// Printing with the verbosity mask, the clock and the exit routine.
#include "interface/console.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "globals.h"

void Print(int vb, const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  vprintf(fmt, ap);
  va_end(ap);
  fflush(stdout);
  (void)vb;
}

[[noreturn]] void VarkelExit(int status) {
  fflush(stdout);
  exit(status);
}

unsigned int ReadClock() {
  using namespace std::chrono;
  return (unsigned int)(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() / 10);
}
