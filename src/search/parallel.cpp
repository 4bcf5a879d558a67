// The parallel search: split points, the copies that search them, and the
// helper threads' life from start to join.
#include "search/parallel.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>

#include "board/board.h"
#include "globals.h"
#include "interface/console/console.h"
#include "search/helper_thread.h"
#include "search/interrupt.h"
#include "search/movepick.h"
#include "search/output.h"
#include "search/parallel_profile.h"
#include "search/search.h"
#include "search/split_blocks.h"
#include "search/timecontrol.h"

static std::atomic<int> smp_threads;

namespace {

constexpr auto acquire = std::memory_order_acquire;
constexpr auto release = std::memory_order_release;
constexpr auto relaxed = std::memory_order_relaxed;

// Markers in a work slot: the thread must end; the thread has been given a
// copy that its splitter is still filling.
TREE *const THREAD_END = reinterpret_cast<TREE *>(~uintptr_t{0});
TREE *const BEING_FILLED = reinterpret_cast<TREE *>(uintptr_t{1});
constexpr int REPORTED_BLOCK_FAILURES = 5;
// An idle main thread checks the clock and input every so many spins.
constexpr unsigned MAIN_POLL_SPINS = 1u << 14;
// A thread that has waited this many spins gives its processor away between
// looks, so that a busy machine still runs the threads that have work.
constexpr unsigned SPINS_BEFORE_YIELD = 1u << 10;
// A helper with nothing to do blocks after this many, until work or the end
// is handed to it.
constexpr unsigned SPINS_BEFORE_BLOCK = 1u << 13;

HelperThread helpers[MAX_THREADS];
int block_failures;
int blocks_in_use;  // split blocks holding a copy (lock_smp)
// 1 from the start of a search until its end (set by the main thread).
Relaxed<int> search_running;

bool Stopped(const TREE *tree) { return abort_search || tree->stop; }

void LockSmp() { PROFILED_LOCK(lock_smp, SMP_LOCK_SMP); }
void LockSplit(TREE *tree) { PROFILED_LOCK(tree->lock, SMP_LOCK_SPLIT); }

// ---- split blocks

TREE *FreeBlock(int first, int last) {
  for (int i = first; i <= last; i++)
    if (!block[i]->used) return block[i];
  return nullptr;
}

// The state a copy needs to search the split node's remaining moves: the
// position, the keys and the repetition list, the per-ply arrays up to the
// split ply, the killers. Move lists are not copied: moves come from the parent.
void CopySearchState(TREE *child, const TREE *parent) {
  int ply = parent->ply;
  child->pos = parent->pos;
  child->pv[ply - 1] = parent->pv[ply - 1];
  child->pv[ply] = parent->pv[ply];
  child->next_status[ply] = parent->next_status[ply];
  for (int i = 0; i <= ply; i++) {
    child->save_hash_key[i] = parent->save_hash_key[i];
    child->save_pawn_hash_key[i] = parent->save_pawn_hash_key[i];
  }
  for (int side = 0; side < 2; side++) {
    child->rep_index[side] = parent->rep_index[side];
    memcpy(child->rep_list[side], parent->rep_list[side],
           sizeof(BITBOARD) * std::clamp(parent->rep_index[side], 0, REP_LIST_SIZE));
  }
  child->hash_move[ply] = parent->hash_move[ply];
  for (int i = 0; i <= ply + 1 && i < MAXPLY; i++) {
    child->position[i] = parent->position[i];
    child->curmv[i] = parent->curmv[i];
    child->inchk[i] = parent->inchk[i];
    child->phase[i] = parent->phase[i];
  }
  memcpy(child->killers, parent->killers, sizeof(child->killers));
  child->alpha = parent->alpha;
  child->beta = parent->beta;
  child->value = parent->value;
  child->wtm = parent->wtm;
  child->ply = ply;
  child->depth = parent->depth;
  memcpy(child->root_move_text, parent->root_move_text, sizeof(child->root_move_text));
  memcpy(child->remaining_moves_text, parent->remaining_moves_text,
         sizeof(child->remaining_moves_text));
  child->last[ply] = child->move_list;
}

// The statistics counters of a tree: zeroed in a new copy, added into the
// split node when the copy ends.
constexpr uint32_t TREE::*kCounters[] = {&TREE::fail_high,
                                         &TREE::fail_high_first,
                                         &TREE::evaluations,
                                         &TREE::transposition_probes,
                                         &TREE::transposition_hits,
                                         &TREE::egtb_probes,
                                         &TREE::egtb_probes_successful,
                                         &TREE::check_extensions_done,
                                         &TREE::qsearch_check_extensions_done,
                                         &TREE::reductions_attempted,
                                         &TREE::reductions_done};

void ClearStatistics(TREE *tree) {
  tree->nodes_searched = 0;
  for (auto counter : kCounters) tree->*counter = 0;
}

void AddStatistics(TREE *to, const TREE *from) {
  to->nodes_searched += from->nodes_searched;
  for (auto counter : kCounters) to->*counter += from->*counter;
}

// Takes a free block for thread t, its own first, and readies it as a copy
// of the split node (lock_smp held). Null when every block is in use.
TREE *CopyToChild(TREE *parent, int t) {
  int own = t * BLOCKS_PER_THREAD;
  TREE *child = FreeBlock(own + 1, own + BLOCKS_PER_THREAD);
  if (!child) {
    if (++block_failures <= REPORTED_BLOCK_FAILURES)
      Print(DISPLAY_GENERAL, "WARNING.  optimal SMP block cannot be allocated, thread %d\n", t);
    child = FreeBlock(1, max_threads * BLOCKS_PER_THREAD);
    if (!child) {
      if (block_failures <= REPORTED_BLOCK_FAILURES)
        Print(DISPLAY_GENERAL, "ERROR.  no SMP block can be allocated\n");
      return nullptr;
    }
  }
  child->used = 1;
  blocks_in_use++;
  if (blocks_in_use > max_split_blocks) max_split_blocks = blocks_in_use;
  child->stop = 0;
  for (int i = 0; i < MAX_THREADS; i++) child->siblings[i] = nullptr;
  child->nprocs.store(0, relaxed);
  child->thread_id = t;
  child->parent = parent;
  return child;
}

// Fills a copy taken by CopyToChild from its split node. The splitter does it
// after releasing lock_smp: nobody reads the copy before it is handed over,
// and the split node does not change until the first copy starts.
void FillChild(TREE *child, const TREE *parent) {
  STATE_SCOPE(SMP_COPY);
  CopySearchState(child, parent);
  ClearStatistics(child);
  child->search_value = 0;
  PROFILE(if (my_profile) {
    int ply = parent->ply;
    my_profile->copies++;
    my_profile->copy_bytes += sizeof(POSITION) + 2 * sizeof(PATH) + sizeof(NEXT_MOVE) +
                              (ply + 1) * 16 + 8 * (parent->rep_index[0] + parent->rep_index[1]) +
                              8 + 4 + (ply + 2) * (sizeof(SEARCH_POSITION) + 6) +
                              sizeof(child->killers) + 6 * 4 + 32 + 8;
  });
}

// Merges a finished copy into its split node (lock_smp and the node's lock
// held). A stopped copy gives only its node counts.
void CopyFromChild(TREE *parent, TREE *child, int value) {
  STATE_SCOPE(SMP_COPY);
  PROFILE(if (my_profile && child->stop && !parent->stop) my_profile->stopped_nodes +=
          child->nodes_searched);
  int ply = parent->ply;
  if (child->nodes_searched && !child->stop && value > parent->search_value) {
    parent->pv[ply] = child->pv[ply];
    parent->search_value = value;
    // The move that gave the value: the table and the killers record it.
    parent->curmv[ply] = child->curmv[ply];
    memcpy(parent->killers, child->killers, sizeof(parent->killers));
  }
  AddStatistics(parent, child);
  child->used = 0;
  blocks_in_use--;
}

// ---- the copies' move loop

// Takes the next move of the split node for the copy (under the node's lock);
// 0 when none is left or the copy has been stopped.
int TakeMove(TREE *parent, TREE *tree, int wtm, int ply) {
  LockSplit(parent);
  PROFILE(uint64_t held = Tsc());
  int phase = 0;
  if (!tree->stop) {
    if (ply == 1)
      phase = NextRootMove(parent, tree, wtm);
    else
      phase = tree->inchk[ply] ? NextEvasion(parent, ply, wtm) : NextMove(parent, ply, wtm);
    tree->curmv[ply] = parent->curmv[ply];
  }
  PROFILE(if (my_profile) {
    my_profile->hand_out_cycles += Tsc() - held;
    my_profile->hand_outs++;
  });
  SpinUnlock(parent->lock);
  tree->phase[ply] = (signed char)phase;
  return phase;
}

// A cutoff in one copy makes the others' work useless.
void StopSiblings(TREE *parent, TREE *tree) {
  LockSmp();
  LockSplit(parent);
  if (!tree->stop)
    for (int t = 0; t < MAX_THREADS; t++)
      if (t != tree->thread_id && parent->siblings[t]) ThreadStop(parent->siblings[t]);
  SpinUnlock(parent->lock);
  SpinUnlock(lock_smp);
}

// The search of one move of the split point, as the interior search does it
// (pruning is allowed for every move, since the first has been searched).
// Returns false when the search was stopped.
bool SearchSplitMove(TREE *tree, int alpha, int beta, int wtm, int depth, int ply, int *value) {
  int ext = SearchExtensions(tree, wtm, ply, depth);
  int change = ext - 1;
  bool fprune = FutilityPrune(tree, wtm, ply, depth, alpha, ext, &change);
  int v;
  if (depth + change > 0 && !fprune) {
    v = -Search(tree, -alpha - 1, -alpha, !wtm, depth + change, ply + 1, 1);
    if (v > alpha && change < -1 && !Stopped(tree))
      v = -Search(tree, -alpha - 1, -alpha, !wtm, depth - 1, ply + 1, 1);
  } else {
    v = -QuiesceChecks(tree, -alpha - 1, -alpha, !wtm, ply + 1);
  }
  if (Stopped(tree)) return false;
  if (alpha < v && v < beta) {
    int d = depth + std::max(change, -1);
    v = d > 0 ? -Search(tree, -beta, -alpha, !wtm, d, ply + 1, 1)
              : -QuiesceChecks(tree, -beta, -alpha, !wtm, ply + 1);
    if (Stopped(tree)) return false;
  }
  *value = v;
  return true;
}

// ---- work slots and the idle loop

bool AnyThreadIdle() {
  for (int t = 0; t < max_threads && t < MAX_THREADS; t++)
    if (!thread[t].load(relaxed)) return true;
  return false;
}

void IdleStep(unsigned spins) {
  if (spins < SPINS_BEFORE_YIELD) {
    CpuRelax();
  } else {
    STATE_SCOPE(SMP_YIELD);
    std::this_thread::yield();
  }
}

// Gives thread t its work slot's new content and wakes it if it blocks.
void HandOver(int t, TREE *work) {
  thread[t].store(work, release);
  SlotNotify(thread[t]);
}

// While the main thread waits at a split point nothing else watches the
// clock or the input: it does so itself now and then.
void MainThreadPoll(TREE *waiting) {
  // After a stop the line that caused it stays in the buffer for its caller.
  if (abort_search) return;
  if (CheckInput()) Interrupt(waiting->ply);
  if (!abort_search && (TimeCheck(block[0], 0) || HardLimitPassed())) {
    time_abort = time_abort + 1;
    abort_search = 1;
  }
}

// Spins until the thread has work, its split point is done, or (for a thread
// that only serves) every helper must end.
void WaitForWork(int tid, TREE *waiting) {
  STATE_SCOPE(SMP_IDLE);
  for (unsigned spins = 0;; spins++) {
    if (thread[tid].load(acquire)) return;
    if (waiting ? waiting->nprocs.load(acquire) == 0 : quit.Load()) return;
    if (tid == 0 && waiting && spins % MAIN_POLL_SPINS == MAIN_POLL_SPINS - 1)
      MainThreadPoll(waiting);
    if (!waiting && spins >= SPINS_BEFORE_BLOCK) {
      STATE_SCOPE(SMP_BLOCKED);
      SlotWait<TREE>(thread[tid], nullptr);
    } else
      IdleStep(spins);
  }
}

// Work handed to the thread by a splitter, which has already counted it out
// of smp_idle (perhaps still BEING_FILLED); anything else in the slot makes
// the thread leave its idle loop.
bool HandedWork(const TREE *work, const TREE *waiting) {
  return work && work != THREAD_END && work != waiting;
}

// The copy in a slot once its splitter has filled it.
TREE *FilledWork(int tid, TREE *work) {
  while (work == BEING_FILLED) {
    CpuRelax();
    work = thread[tid].load(acquire);
  }
  return work;
}

// Searches the copy handed to thread tid and merges it into its split node;
// the thread is idle again (counted in smp_idle) when this returns.
void SearchCopy(int tid, TREE *work) {
  PROFILE(if (my_profile && tid != work->parent->thread_id) {
    my_profile->wakes++;
    my_profile->wake_cycles += Tsc() - handed_tsc[tid].load(relaxed);
  });
  PROFILE(int outer = EnterState(SMP_SEARCH));
  int value =
      SearchParallel(work, work->alpha, work->beta, work->value, work->wtm, work->depth, work->ply);
  PROFILE(if (my_profile && work->stop) my_profile->abort_cycles += Tsc() - work->stop_tsc);
  PROFILE(EnterState(outer));
  LockSmp();
  TREE *parent = work->parent;
  LockSplit(parent);
  CopyFromChild(parent, work, value);
  parent->siblings[tid] = nullptr;
  parent->nprocs.fetch_sub(1, release);
  SpinUnlock(parent->lock);
  // A marker set meanwhile stays: the thread is to end.
  if (thread[tid].load(relaxed) == work) thread[tid].store(nullptr, relaxed);
  smp_idle++;
  SpinUnlock(lock_smp);
}

// The idle loop of thread tid, entered with the thread counted in smp_idle.
// waiting is the split node whose end the thread awaits, or null for a helper
// that only serves; it returns when that split is done, or when the helper
// must end. A splitter counts the threads it hands work to out of smp_idle
// itself, so a woken thread starts searching without taking lock_smp.
void ThreadWait(int tid, TREE *waiting) {
  for (;;) {
    WaitForWork(tid, waiting);
    TREE *work = thread[tid].load(acquire);
    if (!HandedWork(work, waiting)) {
      LockSmp();
      work = thread[tid].load(acquire);
      bool leave = !HandedWork(work, waiting);
      if (leave) {
        if (!work && waiting) thread[tid].store(waiting, relaxed);
        smp_idle--;
      }
      SpinUnlock(lock_smp);
      if (leave) return;
    }
    SearchCopy(tid, FilledWork(tid, work));
  }
}

void WaitForAllThreadsInitialized() {
  for (unsigned spins = 0; initialized_threads.load(acquire) < max_threads; spins++)
    IdleStep(spins);
}

void ThreadInit(int tid) {
  PROFILE(ProfileThreadBegin(tid));
  if (HELPERS_ALLOCATE_OWN_BLOCKS) AllocateThreadBlocks(tid);
  for (int i = 1; i <= BLOCKS_PER_THREAD; i++) {
    TREE *b = block[tid * BLOCKS_PER_THREAD + i];
    b->parent = nullptr;
    b->used = 0;
    LockInit(b->lock);
  }
  LockSmp();
  initialized_threads++;
  smp_idle++;
  SpinUnlock(lock_smp);
  ThreadWait(tid, nullptr);
  PROFILE(ProfileThreadEnd());
}

// A search in progress keeps helpers inside the tree, where a join could wait
// for ever: the process then ends at once, its output flushed.
void JoinHelpersAtExit(int status) {
  if (search_running) {
    fflush(stdout);
    if (log_file) fflush(log_file);
    _Exit(status);
  }
  EndHelperThreads(1);
}

}  // namespace

int Thread(TREE *tree) {
  // A look without the lock first: most offers find no thread idle.
  if (!AnyThreadIdle()) return 0;
  LockSmp();
  if (tree->stop || !AnyThreadIdle()) {
    SpinUnlock(lock_smp);
    return 0;
  }
  int tid = tree->thread_id;
  parallel_splits++;
  PROFILE(if (my_profile) my_profile->splits++);
  thread[tid].store(nullptr, relaxed);
  tree->nprocs.store(0, relaxed);
  int group = std::clamp(max_thread_group.Load(), 1, MAX_THREADS), made = 0;
  for (int t = 0; t < MAX_THREADS; t++) {
    tree->siblings[t] = nullptr;
    if (t >= max_threads || made >= group || thread[t].load(relaxed)) continue;
    TREE *child = CopyToChild(tree, t);
    if (!child) continue;
    tree->siblings[t] = child;
    tree->nprocs.fetch_add(1, relaxed);
    made++;
  }
  tree->search_value = tree->value;
  if (!made) {
    // The slot is restored before the lock is released: an empty slot would
    // be taken for an idle thread and given work this thread never sees.
    thread[tid].store(tree, relaxed);
    SpinUnlock(lock_smp);
    return 0;
  }
  // The chosen threads are busy from here on; their copies are filled after
  // the lock is released, so that other splits and returns need not wait.
  TREE *handed[MAX_THREADS];
  for (int t = 0; t < MAX_THREADS; t++) {
    handed[t] = tree->siblings[t];
    if (handed[t]) {
      thread[t].store(BEING_FILLED, relaxed);
      if (t != tid) smp_idle--;
    }
  }
  // Without a copy of its own the splitter waits idle for the others.
  if (!handed[tid]) smp_idle++;
  SpinUnlock(lock_smp);
  // All are filled before any starts: a started copy takes moves from the
  // split node, changing what the others copy.
  for (int t = 0; t < MAX_THREADS; t++)
    if (handed[t]) FillChild(handed[t], tree);
  for (int t = 0; t < MAX_THREADS; t++) {
    if (!handed[t]) continue;
    PROFILE(handed_tsc[t].store(Tsc(), relaxed));
    thread[t].store(handed[t], release);
    if (t != tid) SlotNotify(thread[t]);
  }
  ThreadWait(tid, tree);
  return 1;
}

int SearchParallel(TREE *tree, int alpha, int beta, int, int wtm, int depth, int ply) {
  TREE *parent = tree->parent;
  bool interrupted = false;
  while (TakeMove(parent, tree, wtm, ply)) {
    int move = tree->curmv[ply];
    MakeMove(tree, ply, move, wtm);
    if (!tree->inchk[ply] && Attacked(tree, tree->pos.kingsq[wtm], !wtm)) {
      UnmakeMove(tree, ply, move, wtm);
      continue;
    }
    uint64_t begin_nodes = tree->nodes_searched;
    int value;
    if (!SearchSplitMove(tree, alpha, beta, wtm, depth, ply, &value)) {
      UnmakeMove(tree, ply, move, wtm);
      interrupted = true;
      break;
    }
    if (ply == 1) SetRootMoveNodes(move, tree->nodes_searched - begin_nodes);
    if (value > alpha) {
      alpha = value;
      if (ply == 1) RootMoveImproved(tree, value, beta);
      if (value >= beta) {
        parallel_aborts.Add(1);
        UnmakeMove(tree, ply, move, wtm);
        StopSiblings(parent, tree);
        return value;
      }
    }
    UnmakeMove(tree, ply, move, wtm);
    if (Stopped(tree)) break;
  }
  // A root move whose search was cut short counts as not yet searched.
  if (interrupted && tree->stop && ply == 1) RootMoveUntake(tree->curmv[1]);
  return alpha;
}

void ThreadStop(TREE *tree) {
  LockSplit(tree);
  PROFILE(if (!tree->stop) tree->stop_tsc = Tsc());
  tree->stop = 1;
  for (int t = 0; t < MAX_THREADS; t++)
    if (tree->siblings[t]) ThreadStop(tree->siblings[t]);
  SpinUnlock(tree->lock);
}

void InitializeSMP() {
  LockInit(lock_smp);
  LockInit(lock_io);
  LockInit(lock_root);
  LockInit(block[0]->lock);
}

void StartHelperThreads() {
  search_running = 1;
  int wanted = std::min(max_threads, MAX_THREADS);
  if (wanted <= 1) return;
  PROFILE(ProfileThreadBegin(0));
  end_helper_threads_hook = JoinHelpersAtExit;
  // The helpers alive have finished their set-up long ago; only new ones count.
  SpinLock(lock_smp);
  initialized_threads = 1 + smp_threads;
  SpinUnlock(lock_smp);
  if (!AllocateThreadBlocks(0)) {
    Print(DISPLAY_ALL, "ERROR.  no memory for split blocks; searching with 1 thread\n");
    max_threads = 1;
  }
  for (int t = 1; t < wanted && t < max_threads; t++) {
    if (helpers[t].joinable()) continue;
    Print(DISPLAY_GENERAL, "starting thread %d\n", t);
    HandOver(t, nullptr);
    try {
      if (!HELPERS_ALLOCATE_OWN_BLOCKS && !AllocateThreadBlocks(t)) throw std::bad_alloc();
      helpers[t].Start(ThreadInit, t);
    } catch (const std::exception &) {
      Print(DISPLAY_ALL, "ERROR.  unable to start thread %d; searching with %d threads\n", t, t);
      max_threads = t;
      break;
    }
    SpinLock(lock_smp);
    smp_threads++;
    SpinUnlock(lock_smp);
  }
  WaitForAllThreadsInitialized();
  PROFILE(EnterState(SMP_SEARCH));
}

void EndHelperThreads(int from) {
  for (int t = std::max(from, 1); t < MAX_THREADS; t++) {
    if (!helpers[t].joinable()) continue;
    SpinLock(lock_smp);
    HandOver(t, THREAD_END);
    SpinUnlock(lock_smp);
  }
  for (int t = std::max(from, 1); t < MAX_THREADS; t++) {
    if (!helpers[t].joinable()) continue;
    helpers[t].join();
    SpinLock(lock_smp);
    smp_threads--;
    SpinUnlock(lock_smp);
  }
}

void FinishParallelSearch() {
  search_running = 0;
  PROFILE(if (my_profile) {
    EnterState(SMP_START_END);
    my_profile->nodes += block[0]->nodes_searched;
  });
  if (smp_nice && !ponder && smp_threads.load(relaxed)) {
    Print(DISPLAY_GENERAL, "terminating SMP processes.");
    EndHelperThreads(1);
  }
  PROFILE(ProfileThreadEnd());
}

int HelperThreadsRunning() { return smp_threads.load(relaxed); }
