// Search state that the console, the command frame and start-up read, until
// the search's own declarations of it are in place.
#pragma once

#include "lock.h"

extern volatile int abort_search;
extern int thinking, pondering, analyze_mode, quit, max_threads, time_limit, tc_time_remaining;
extern volatile int smp_threads, initialized_threads;
extern lock_t lock_smp, lock_io, lock_root;
