// The parallel search: up to MAX_THREADS threads search one tree over split
// points. A node that has searched its first move hands copies of itself to
// idle threads; every copy takes the remaining moves from the split node's
// move picker, and the results flow back into the split node. The main thread
// is thread 0 and searches in block[0]; the helpers are started by Iterate
// and always joined when they end.
//
// Locks, outermost first: lock_smp (the work slots, the counters, handing out
// and returning blocks), then split-block locks top down, then lock_root (the
// root move list and root_value), then lock_io (printing).
#pragma once

#include "chess.h"

// Offers the node stored in tree's split fields to idle threads; 0 when no
// split happened, else 1 with the result in tree->search_value and tree->pv[ply].
int Thread(TREE *tree);
// Searches the moves of a split point on one copy; the best value or alpha.
int SearchParallel(TREE *tree, int alpha, int beta, int value, int wtm, int depth, int ply);
// Sets stop in a block and in every copy below it (lock_smp held).
void ThreadStop(TREE *tree);

// Start-up: frees the locks. The split blocks of a thread are allocated when
// it first takes part in a search.
void InitializeSMP();
// At the start of a search: starts the helper threads that max_threads asks
// for and are not running, and waits until every thread is ready. A thread
// that cannot be started (no thread, or no memory for its split blocks)
// lowers max_threads to the threads that run.
void StartHelperThreads();
// At the end of a search: with smp_nice set and pondering off the helpers end.
void FinishParallelSearch();
// Ends helper threads from..MAX_THREADS-1 and joins them; no search may run.
void EndHelperThreads(int from);
// Helper threads running now. Nothing in the program calls it.
int HelperThreadsRunning();
