// Stand-in definitions of the search state declared in console_pending.h;
// the search's definitions replace them (these are weak).
#include "interface/console_pending.h"

__attribute__((weak)) volatile int abort_search;
__attribute__((weak)) int thinking, pondering, analyze_mode, quit, max_threads;
__attribute__((weak)) int time_limit = 100, tc_time_remaining = 180000;
__attribute__((weak)) volatile int smp_threads, initialized_threads;
__attribute__((weak)) lock_t lock_smp, lock_io, lock_root;
