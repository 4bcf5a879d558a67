// The shared pawn hash table: direct-mapped, read and written by every search
// thread without a lock. A slot is four atomic words: the key XOR-ed with the
// three data words, and the data words. A reader copies the words and accepts
// the copy only when the XOR checks, so a slot torn by two writers is a miss.
#pragma once

#include <atomic>

#include "chess.h"

struct PAWN_HASH_SLOT {
  std::atomic<uint64_t> check;  // key ^ data[0] ^ data[1] ^ data[2]
  std::atomic<uint64_t> data[3];
};
static_assert(sizeof(PAWN_HASH_SLOT) == 32);

// Allocates a table of entries slots (rounded down to a power of two, at least
// one when entries > 0) and clears it; sets the size globals. 0 entries or a
// failed allocation leave no table (the evaluation then uses only the thread's
// cache). Returns 1 when a table is present.
int AllocatePawnHashTable(size_t entries);
void FreePawnHashTable();
// Zeroes every slot.
void ClearPawnHashTable();
// 1 and the entry in *entry when the slot for key holds that pawn structure.
int PawnHashProbe(uint64_t key, PAWN_HASH_ENTRY *entry);
void PawnHashStore(const PAWN_HASH_ENTRY *entry);
