// Printing with the verbosity mask, the clock, the exit routine, the child
// reaper and reverse video.
#include "interface/console/console.h"

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "globals.h"

OPTION_HOOK option_hook;

// A message is shown when its class meets display_options. It reaches an open
// log whenever a time limit is set, which the search always does, so in
// practice every message is logged whether or not it was shown.
void Print(int vb, const char *fmt, ...) {
  va_list ap;
  if (vb & display_options) {
    va_start(ap, fmt);
    vprintf(fmt, ap);
    va_end(ap);
  }
  fflush(stdout);
  if (log_file && (time_limit > -99 || tc_time_remaining > 6000 || vb == DISPLAY_ALL)) {
    va_start(ap, fmt);
    vfprintf(log_file, fmt, ap);
    va_end(ap);
    fflush(log_file);
  }
}

void (*end_helper_threads_hook)(int status);

[[noreturn]] void VarkelExit(int status) {
  abort_search = 1;
  quit = 1;
  if (end_helper_threads_hook) end_helper_threads_hook(status);
  fflush(stdout);
  exit(status);
}

unsigned int ReadClock() {
  using namespace std::chrono;
  return (
      unsigned int)(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() /
                    10);
}

// The Windows build has no signal handlers and sets console colours itself
// (src/platform/windows/console_colors.cpp).
#ifndef _WIN32
void SignalInterrupt(int) {
  // The interrupted code may be about to read errno, which waitpid sets.
  const int saved_errno = errno;
  signal(SIGCHLD, SignalInterrupt);
  while (waitpid(-1, nullptr, WNOHANG) > 0) {
  }
  errno = saved_errno;
}

const char *Reverse() { return ansi ? "\033[7m" : ""; }

const char *Normal() { return ansi ? "\033[0m" : ""; }
#endif
