// The parallel-search settings: the number of search threads ("smpmt", "mt")
// and the split tuning ("smpgroup", "smpmin", "smpnice", "smproot").
#include <cstdio>
#include <cstdlib>

#include "globals.h"
#include "interface/commands.h"
#include "interface/console/console.h"
#include "search/parallel.h"

namespace {

// The whole-number argument in low..high; otherwise says so and is false.
bool Argument(const char *what, long low, long high, long *value) {
  char *end = nullptr;
  long v = strtol(args[1], &end, 10);
  if (end != args[1] && *end == 0 && v >= low && v <= high) {
    *value = v;
    return true;
  }
  Print(DISPLAY_ALL, "ERROR, %s must be >= %ld and <= %ld\n", what, low, high);
  return false;
}

// A 0-or-1 switch; prints on or off and returns the new value, or -1.
int Switch(const char *usage, const char *on, const char *off) {
  long value;
  if (nargs < 2) {
    printf("usage:  %s 0|1\n", usage);
    return -1;
  }
  if (!Argument(usage, 0, 1, &value)) return -1;
  Print(DISPLAY_GENERAL, "%s", value ? on : off);
  return (int)value;
}

int SetThreads() {
  if (nargs < 2) {
    printf("usage:  smpmt=<threads>\n");
    return COMMAND_DONE;
  }
  // The thread set changes only between searches.
  if (Searching()) return COMMAND_STOP_SEARCH;
  char *end = nullptr;
  long threads = strtol(args[1], &end, 10);
  if (end == args[1] || *end || threads < 0) {
    Print(DISPLAY_ALL, "ERROR, mt must be >= 0 and <= %d\n", MAX_THREADS);
    return COMMAND_DONE;
  }
  if (threads > MAX_THREADS) {
    Print(DISPLAY_ALL, "ERROR - Varkel was compiled with CPUS=%d.", MAX_THREADS);
    Print(DISPLAY_ALL, "  mt can not exceed this value.\n");
    threads = MAX_THREADS;
  }
  max_threads = (int)threads;
  if (max_threads)
    Print(DISPLAY_GENERAL, "max threads set to %d\n", max_threads);
  else
    Print(DISPLAY_GENERAL, "parallel threads disabled.\n");
  // Threads beyond the new count end now; missing ones start with the next search.
  EndHelperThreads(max_threads);
  return COMMAND_DONE;
}

}  // namespace

int CmdSmpmt(TREE *) { return SetThreads(); }

int CmdMt(TREE *) { return SetThreads(); }

int CmdSmpgroup(TREE *) {
  long value;
  if (nargs < 2) {
    printf("usage:  smpgroup <threads>\n");
  } else if (Argument("smpgroup", 1, MAX_THREADS, &value)) {
    max_thread_group = (int)value;
    Print(DISPLAY_GENERAL, "maximum thread group size set to %d\n", max_thread_group.Load());
  }
  return COMMAND_DONE;
}

int CmdSmpmin(TREE *) {
  long value;
  if (nargs < 2) {
    printf("usage:  smpmin <percent>\n");
  } else if (Argument("smpmin", 0, 100, &value)) {
    min_thread_depth = (int)value;
    Print(DISPLAY_GENERAL, "minimum thread depth set to %d%%\n", min_thread_depth.Load());
  }
  return COMMAND_DONE;
}

int CmdSmpnice(TREE *) {
  int value = Switch("smpnice", "SMP terminate extra processes when idle\n",
                     "SMP keep extra processes when idle\n");
  if (value >= 0) smp_nice = value;
  return COMMAND_DONE;
}

int CmdSmproot(TREE *) {
  int value = Switch("smproot", "SMP search split at ply >= 1\n", "SMP search split at ply > 1\n");
  if (value >= 0) split_at_root = value;
  return COMMAND_DONE;
}
