// Where the threads of the parallel search spend their time: a scratch build
// only (cmake -DCMAKE_CXX_FLAGS=-DVARKEL_SMP_PROFILE); the shipped build
// compiles none of it. Each thread is in one state at a time and the cycles
// between two changes go to the state that ended. The table goes to standard
// error when the program ends. Included by parallel.cpp alone.
#pragma once

#include <cstdint>

enum SmpState {
  SMP_SEARCH,
  SMP_IDLE,
  SMP_YIELD,
  SMP_BLOCKED,
  SMP_LOCK_SMP,
  SMP_LOCK_SPLIT,
  SMP_COPY,
  SMP_START_END,
  SMP_COUNT
};

#ifdef VARKEL_SMP_PROFILE
#include <x86intrin.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "chess.h"

struct alignas(64) SmpProfile {
  uint64_t cycles[SMP_COUNT];
  uint64_t abort_cycles;   // from a copy's stop to its return
  uint64_t stopped_nodes;  // nodes of copies whose work was thrown away
  uint64_t splits, copies, copy_bytes;
  uint64_t smp_locks, smp_contended, split_locks, split_contended;
  uint64_t hand_out_cycles, hand_outs;  // split lock held to hand out one move
  uint64_t wakes, wake_cycles;          // from a hand-over to the thread seeing it
  uint64_t cpu_ns, cpu_start, search_cpu_ns;
  uint64_t nodes;  // thread 0: nodes of all searches
};

inline SmpProfile smp_profile[MAX_THREADS];
inline std::atomic<uint64_t> handed_tsc[MAX_THREADS];
inline thread_local SmpProfile *my_profile;
inline thread_local int my_state = SMP_START_END;
inline thread_local uint64_t my_since, my_cpu_since;
inline uint64_t profile_tsc_start, profile_ns_start;

inline uint64_t Tsc() { return __rdtsc(); }

inline uint64_t ClockNs(clockid_t clock) {
  timespec ts;
  clock_gettime(clock, &ts);
  return ts.tv_sec * 1000000000ull + ts.tv_nsec;
}

inline int EnterState(int state) {
  uint64_t now = Tsc();
  int old = my_state;
  if (!my_profile) return old;
  my_profile->cycles[old] += now - my_since;
  if (old != state && (old == SMP_SEARCH || state == SMP_SEARCH)) {
    uint64_t cpu = ClockNs(CLOCK_THREAD_CPUTIME_ID);
    if (old == SMP_SEARCH) my_profile->search_cpu_ns += cpu - my_cpu_since;
    my_cpu_since = cpu;
  }
  my_since = now;
  my_state = state;
  return old;
}

struct StateScope {
  int old;
  explicit StateScope(int state) : old(EnterState(state)) {}
  ~StateScope() { EnterState(old); }
};

inline void PrintProfile() {
  double ns_per_cycle =
      double(ClockNs(CLOCK_MONOTONIC) - profile_ns_start) / double(Tsc() - profile_tsc_start);
  fprintf(
      stderr,
      "| thread | search | idle spin | idle yield | idle blocked | lock_smp spin | split lock spin"
      " | copy | start/end | aborting | on cpu | on cpu searching | splits | bytes/split"
      " | lock_smp contended | split lock contended | hand-out hold | wake-up |\n"
      "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  uint64_t splits = 0, wall = 0, stopped = 0, search_cpu = 0;
  for (int t = 0; t < MAX_THREADS; t++) {
    SmpProfile &p = smp_profile[t];
    uint64_t total = 0;
    for (auto c : p.cycles) total += c;
    if (!total) continue;
    splits += p.splits;
    stopped += p.stopped_nodes;
    search_cpu += p.search_cpu_ns;
    wall = std::max(wall, total);
    fprintf(stderr, "| %d |", t);
    for (auto c : p.cycles) fprintf(stderr, " %.1f%% |", 100.0 * c / total);
    fprintf(
        stderr, " %.1f%% | %.0f%% | %.0f%% | %llu | %.0f | %.1f%% | %.1f%% | %.0f ns | %.1f us |\n",
        100.0 * p.abort_cycles / total, 100.0 * p.cpu_ns / (total * ns_per_cycle),
        p.cycles[SMP_SEARCH] ? 100.0 * p.search_cpu_ns / (p.cycles[SMP_SEARCH] * ns_per_cycle) : 0,
        (unsigned long long)p.splits, p.copies ? double(p.copy_bytes) / p.copies : 0.0,
        p.smp_locks ? 100.0 * p.smp_contended / p.smp_locks : 0.0,
        p.split_locks ? 100.0 * p.split_contended / p.split_locks : 0.0,
        p.hand_outs ? p.hand_out_cycles * ns_per_cycle / p.hand_outs : 0.0,
        p.wakes ? p.wake_cycles * ns_per_cycle * 1e-3 / p.wakes : 0.0);
  }
  uint64_t nodes = smp_profile[0].nodes;
  fprintf(stderr,
          "splits per second %.0f; nodes of stopped copies %.1f%%; nodes per second of"
          " searching processor time %.0f\n",
          wall ? splits / (wall * ns_per_cycle * 1e-9) : 0.0, nodes ? 100.0 * stopped / nodes : 0.0,
          search_cpu ? nodes / (search_cpu * 1e-9) : 0.0);
}

inline void ProfileThreadBegin(int tid) {
  if (!profile_tsc_start) {
    profile_tsc_start = Tsc();
    profile_ns_start = ClockNs(CLOCK_MONOTONIC);
    atexit(PrintProfile);
  }
  my_profile = &smp_profile[tid];
  my_since = Tsc();
  my_state = SMP_START_END;
  my_profile->cpu_start = ClockNs(CLOCK_THREAD_CPUTIME_ID);
}

inline void ProfileThreadEnd() {
  if (!my_profile) return;
  EnterState(SMP_START_END);
  my_profile->cpu_ns += ClockNs(CLOCK_THREAD_CPUTIME_ID) - my_profile->cpu_start;
  my_profile = nullptr;
}

// Takes a lock; the time spent spinning for it is a state of its own.
inline void ProfiledLock(lock_t &lock, int state) {
  if (!my_profile) return SpinLock(lock);
  bool smp = state == SMP_LOCK_SMP;
  (smp ? my_profile->smp_locks : my_profile->split_locks)++;
  if (!lock.exchange(1, std::memory_order_acquire)) return;
  (smp ? my_profile->smp_contended : my_profile->split_contended)++;
  int old = EnterState(state);
  SpinLock(lock);
  EnterState(old);
}

#define PROFILE(statement) statement
#define STATE_SCOPE(state) StateScope state_scope(state)
#define PROFILED_LOCK(lock, state) ProfiledLock(lock, state)
#else
#define PROFILE(statement)
#define STATE_SCOPE(state)
#define PROFILED_LOCK(lock, state) SpinLock(lock)
#endif
