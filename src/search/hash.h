// The transposition table, shared by all search threads without locks.
// Each slot holds word1 (packed score, depth, move, bound, age) and
// word2 = key ^ word1: a slot torn by two writers no longer validates and
// reads as a miss, never as another position's data.
#pragma once

#include "chess.h"
#include "globals.h"

// Probe results.
enum { TT_MISS = 0, TT_LOWER = 1, TT_UPPER = 2, TT_EXACT = 3, TT_NO_NULL = 4, TT_EXACT_TB = 5 };

constexpr int TB_DRAFT = 256;                 // stored depth of a tablebase score
constexpr uint64_t EMPTY_WORD1 = 7ULL << 61;  // age 7, nothing else
constexpr size_t HASH_ENTRY_BYTES = 48;

// Starts loading the bucket of the position now in tree for wtm to move, so
// that the probe one node down finds it in the cache.
inline void HashPrefetch(const TREE *tree, int wtm) {
  if (!trans_ref) return;
  uint64_t key = wtm ? tree->pos.hash_key : ~tree->pos.hash_key;
  __builtin_prefetch(trans_ref + ((uint32_t)key & (uint32_t)hash_mask));
}

int HashProbe(TREE *tree, int ply, int depth, int wtm, int *alpha, int beta);
void HashStore(TREE *tree, int ply, int depth, int wtm, int type, int value);
void HashStorePV(TREE *tree, int ply, int wtm);
void ClearHashTableScores();
void InitializeHashTables();

// Start-up: allocates the table of hash_table_size buckets. When that fails,
// prints the memory message and runs without a table; returns 0 then.
int AllocateHashTable();
// Resizes the table from a byte count (the hash command); returns 0 on failure.
int ResizeHashTable(uint64_t bytes);
