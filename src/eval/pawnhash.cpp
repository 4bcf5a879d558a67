// The shared pawn hash table: allocation, clearing, and the validated
// lock-free probe and store.
#include "eval/pawnhash.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "globals.h"

static int log_pawn_hash = 15;
// Kept at table size - 1, which works as an index mask because the size is a power of two; 32767
// is 2^15 - 1.
static uint32_t pawn_hash_mask = 32767;
static size_t cb_pawn_hash_table;

namespace {

constexpr size_t DATA_BYTES = 3 * sizeof(uint64_t);
// Entries are copied as raw words, so the key must come first with exactly 24 bytes behind it.
static_assert(sizeof(PAWN_HASH_ENTRY) == sizeof(uint64_t) + DATA_BYTES);

// The key comes from the caller, since a slot holds it only XOR-ed with the data.
void Unpack(const uint64_t data[3], uint64_t key, PAWN_HASH_ENTRY *entry) {
  entry->key = key;
  std::memcpy(reinterpret_cast<char *>(entry) + sizeof(uint64_t), data, DATA_BYTES);
}

void Pack(const PAWN_HASH_ENTRY *entry, uint64_t data[3]) {
  std::memcpy(data, reinterpret_cast<const char *>(entry) + sizeof(uint64_t), DATA_BYTES);
}

}  // namespace

// No thread may probe or store while this runs, as they read the table pointer without a lock.
void FreePawnHashTable() {
  if (pawn_hash_table) {
    pawn_hash_table->~PAWN_HASH_SLOT();
    ::operator delete (pawn_hash_table, std::align_val_t{64});
  }
  pawn_hash_table = nullptr;
  pawn_hash_table_size = 0;
  log_pawn_hash = 0;
  pawn_hash_mask = 0;
  cb_pawn_hash_table = 0;
}

int AllocatePawnHashTable(size_t entries) {
  // The old table goes first, so a failed allocation leaves none.
  FreePawnHashTable();
  if (entries == 0) return 0;
  // Finds the largest power of two not above entries: 100000 gives log = 16, that is 65536 slots.
  // The cap of 31 keeps the mask within 32 bits.
  int log = 0;
  while (log < 31 && ((size_t)2 << log) <= entries) log++;
  size_t size = (size_t)1 << log;
  size_t bytes = size * sizeof(PAWN_HASH_SLOT);
  // The aligned operator new, which every platform's library has.
  void *memory = ::operator new (bytes, std::align_val_t{64}, std::nothrow);
  if (!memory) return 0;
  pawn_hash_table = static_cast<PAWN_HASH_SLOT *>(memory);
  // Raw memory holds no atomics yet; this constructs each slot zeroed.
  for (size_t i = 0; i < size; i++) new (&pawn_hash_table[i]) PAWN_HASH_SLOT{};
  pawn_hash_table_size = size;
  log_pawn_hash = log;
  pawn_hash_mask = (uint32_t)(size - 1);
  cb_pawn_hash_table = bytes;
  return 1;
}

void ClearPawnHashTable() {
  for (size_t i = 0; pawn_hash_table && i < pawn_hash_table_size; i++) {
    PAWN_HASH_SLOT &slot = pawn_hash_table[i];
    slot.check.store(0, std::memory_order_relaxed);
    for (auto &word : slot.data) word.store(0, std::memory_order_relaxed);
  }
}

int PawnHashProbe(uint64_t key, PAWN_HASH_ENTRY *entry) {
  if (!pawn_hash_table) return 0;
  const PAWN_HASH_SLOT &slot = pawn_hash_table[(uint32_t)key & pawn_hash_mask];
  uint64_t data[3];
  uint64_t check = slot.check.load(std::memory_order_relaxed);
  for (int i = 0; i < 3; i++) data[i] = slot.data[i].load(std::memory_order_relaxed);
  // Relaxed loads suffice because the words vouch for each other: a mix of two entries, or another
  // structure in the same slot, fails here and *entry stays untouched.
  if ((check ^ data[0] ^ data[1] ^ data[2]) != key) return 0;
  Unpack(data, key, entry);
  return 1;
}

void PawnHashStore(const PAWN_HASH_ENTRY *entry) {
  if (!pawn_hash_table) return;
  // The new entry replaces whatever the slot held, with no test of age or value.
  PAWN_HASH_SLOT &slot = pawn_hash_table[(uint32_t)entry->key & pawn_hash_mask];
  uint64_t data[3];
  Pack(entry, data);
  slot.check.store(entry->key ^ data[0] ^ data[1] ^ data[2], std::memory_order_relaxed);
  for (int i = 0; i < 3; i++) slot.data[i].store(data[i], std::memory_order_relaxed);
}
