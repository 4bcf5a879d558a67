// The transposition table: buckets of one depth-preferred and two
// replace-always slots, probed and stored lock-free.
#include "search/hash.h"

#include <cstdio>
#include <new>

#include "eval/evaluate.h"
#include "eval/pawnhash.h"
#include "globals.h"
#include "interface/console/console.h"

namespace {

// Relaxed order is enough because the two words of a slot check each other; a mixed pair simply
// fails to validate.
constexpr auto relaxed = std::memory_order_relaxed;
// In word1 the score takes bits 0-16, the draft 17-31, the move starts at 32, the bound type is at
// 59-60 and the age at 61-63. HashStore packs this layout and the readers below unpack it.
constexpr uint64_t AGE_MASK = 7ULL << 61;
constexpr uint64_t MOVE_MASK = (uint64_t)MOVE_FIELDS << 32;

// The key of an entry: the side to move is part of it.
inline uint64_t EntryKey(const TREE *tree, int wtm) {
  // Complementing the key for one side keeps the same board with the other side to move from
  // matching.
  return wtm ? tree->pos.hash_key : ~tree->pos.hash_key;
}

inline HASH_ENTRY *Bucket(uint64_t key) {
  return trans_ref + ((uint32_t)key & (uint32_t)hash_mask);
}

// Picks the key bit just above the bucket index. With log_hash 20, bits 0-19 choose the bucket and
// bit 20 the slot, so keys sharing a bucket can still use different slots.
inline int AlwaysSlot(uint64_t key) { return (int)((key >> log_hash) & 1); }

// Scores are stored with 65536 added so that the field is never negative: -300 is held as 65236.
inline int Score(uint64_t w1) { return (int)(w1 & 0x1FFFF) - 65536; }
inline int Draft(uint64_t w1) { return (int)((w1 >> 17) & 0x7FFF); }
inline int Move(uint64_t w1) { return (int)((w1 >> 32) & MOVE_FIELDS); }
inline int Type(uint64_t w1) { return (int)((w1 >> 59) & 3); }
inline int Age(uint64_t w1) { return (int)(w1 >> 61); }

inline void WriteSlot(TABLE_ENTRY &slot, uint64_t word1, uint64_t key) {
  slot.word1.store(word1, relaxed);
  slot.word2.store(key ^ word1, relaxed);
}

// Reads a slot; true when it validates against key.
inline bool ReadSlot(TABLE_ENTRY &slot, uint64_t key, uint64_t &word1) {
  word1 = slot.word1.load(relaxed);
  return (word1 ^ slot.word2.load(relaxed)) == key;
}

// Mate scores are kept relative to the node that stores them.
inline int ScoreFromTable(int score, int ply) {
  if (score > MATE_THRESHOLD) return score - ply + 1;
  if (score < -MATE_THRESHOLD) return score + ply - 1;
  return score;
}

// A mate score S stored at ply 5 goes in as S + 4; read back at ply 3 it comes out as S + 2.
// ScoreFromTable must remain the exact inverse.
inline int ScoreToTable(int score, int ply) {
  if (score > MATE_THRESHOLD) return score + ply - 1;
  if (score < -MATE_THRESHOLD) return score - ply + 1;
  return score;
}

// Marks a matching slot as used by the current search (both words rewritten).
inline uint64_t Refresh(TABLE_ENTRY &slot, uint64_t word1, uint64_t key) {
  uint64_t fresh = (word1 & ~AGE_MASK) | ((uint64_t)transposition_id << 61);
  // An entry already of the current age is not written again, which spares the other threads'
  // caches.
  if (fresh != word1) WriteSlot(slot, fresh, key);
  return fresh;
}

// The cutoff part of a probe, for a slot of sufficient draft.
inline int Cutoff(uint64_t w1, int ply, int *alpha, int beta) {
  int score = ScoreFromTable(Score(w1), ply);
  switch (Type(w1)) {
    // An exact score is handed back through alpha, while the two bound cases leave alpha alone.
    case TT_EXACT: *alpha = score; return Draft(w1) == TB_DRAFT ? TT_EXACT_TB : TT_EXACT;
    case TT_LOWER:
      if (score >= beta) return TT_LOWER;
      break;
    case TT_UPPER:
      if (*alpha >= score) return TT_UPPER;
      break;
  }
  return TT_MISS;
}

inline bool AvoidNull(uint64_t w1, int depth, int beta) {
  // Bit 2 is set in both TT_UPPER and TT_EXACT, so the score is known to be no higher than stored.
  // With depth 10 and null_depth 3, a draft of 6 or more below beta advises against a null move.
  return (Type(w1) & 2) && Score(w1) < beta && Draft(w1) >= depth - null_depth - 1;
}

void EmptyAll() {
  for (uint64_t i = 0; i < hash_table_size; i++) {
    // Key 0 marks a slot as empty; HashStore relies on it to tell that nothing needs keeping.
    WriteSlot(trans_ref[i].prefer, EMPTY_WORD1, 0);
    WriteSlot(trans_ref[i].always[0], EMPTY_WORD1, 0);
    WriteSlot(trans_ref[i].always[1], EMPTY_WORD1, 0);
  }
}

void DropTable() {
  delete[] trans_ref;
  trans_ref = nullptr;
  hash_table_size = 0;
  log_hash = 0;
  hash_mask = 0;
}

bool NewTable(int log_size) {
  uint64_t size = 1ULL << log_size;
  trans_ref = new (std::nothrow) HASH_ENTRY[size];
  if (!trans_ref) return false;
  log_hash = log_size;
  hash_table_size = size;
  hash_mask = (int)(size - 1);
  return true;
}

}  // namespace

int HashProbe(TREE *tree, int ply, int depth, int wtm, int *alpha, int beta) {
  tree->hash_move[ply] = 0;
  if (!trans_ref) return TT_MISS;
  uint64_t key = EntryKey(tree, wtm);
  HASH_ENTRY *bucket = Bucket(key);
  int pending = TT_MISS;
  uint64_t w1;
  if (ReadSlot(bucket->prefer, key, w1)) {
    w1 = Refresh(bucket->prefer, w1, key);
    // The move is taken even when the draft is too small for a cutoff. The preferred slot's move
    // wins over that of the always slot.
    tree->hash_move[ply] = Move(w1);
    if (AvoidNull(w1, depth, beta)) pending = TT_NO_NULL;
    if (Draft(w1) >= depth) {
      int result = Cutoff(w1, ply, alpha, beta);
      if (result != TT_MISS) return result;
    }
  }
  TABLE_ENTRY &always = bucket->always[AlwaysSlot(key)];
  if (!ReadSlot(always, key, w1)) return pending;
  w1 = Refresh(always, w1, key);
  if (!tree->hash_move[ply]) tree->hash_move[ply] = Move(w1);
  if (AvoidNull(w1, depth, beta)) pending = TT_NO_NULL;
  if (Draft(w1) < depth) return pending;
  int result = Cutoff(w1, ply, alpha, beta);
  // A cutoff outranks the null-move advice, which is returned only when neither slot gives one.
  return result != TT_MISS ? result : pending;
}

void HashStore(TREE *tree, int ply, int depth, int wtm, int type, int value) {
  if (!trans_ref) return;
  value = ScoreToTable(value, ply);
  int move = 0;
  if (type == TT_EXACT) {
    // The path is read only if it reaches this ply; otherwise no move is stored. An upper bound
    // stores none either.
    if (tree->pv[ply].pathl >= ply) move = tree->pv[ply].path[ply];
  } else if (type == TT_LOWER) {
    move = tree->curmv[ply];
  }
  uint64_t word1 = ((uint64_t)type << 59) | ((uint64_t)transposition_id << 61) |
                   ((uint64_t)(move & MOVE_FIELDS) << 32) | ((uint64_t)(depth & 0x7FFF) << 17) |
                   (uint64_t)(value + 65536);
  uint64_t key = EntryKey(tree, wtm);
  HASH_ENTRY *bucket = Bucket(key);
  uint64_t old1 = bucket->prefer.word1.load(relaxed);
  uint64_t old_key = old1 ^ bucket->prefer.word2.load(relaxed);
  // An entry from another search gives way at any depth, one from this search only to an equal or
  // greater depth: draft 9 yields to depth 9, but depth 7 goes to the always slot.
  if (Age(old1) != transposition_id || depth >= Draft(old1)) {
    // The displaced entry keeps a place in its own always slot; an empty
    // preferred slot has nothing worth keeping.
    if (old_key != key && old_key != 0)
      WriteSlot(bucket->always[AlwaysSlot(old_key)], old1, old_key);
    WriteSlot(bucket->prefer, word1, key);
  } else {
    WriteSlot(bucket->always[AlwaysSlot(key)], word1, key);
  }
}

void HashStorePV(TREE *tree, int ply, int wtm) {
  if (!trans_ref) return;
  uint64_t key = EntryKey(tree, wtm);
  HASH_ENTRY *bucket = Bucket(key);
  uint64_t move = (uint64_t)(tree->pv[ply].path[ply] & MOVE_FIELDS) << 32;
  uint64_t w1;
  if (ReadSlot(bucket->prefer, key, w1) && Age(w1) != 0) {
    // Only the move is replaced; score, draft, bound and age stay as they were.
    WriteSlot(bucket->prefer, (w1 & ~MOVE_MASK) | move, key);
    return;
  }
  TABLE_ENTRY &always = bucket->always[AlwaysSlot(key)];
  if (ReadSlot(always, key, w1)) {
    WriteSlot(always, (w1 & ~MOVE_MASK) | move, key);
    return;
  }
  // The new entry has type 0, draft 0 and score 0, so it supplies a move but can cause neither a
  // cutoff nor null-move advice.
  WriteSlot(always, ((uint64_t)transposition_id << 61) | move | 65536, key);
}

void ClearHashTableScores() {
  if (!trans_ref) return;
  for (uint64_t i = 0; i < hash_table_size; i++) {
    TABLE_ENTRY *slots[3] = {&trans_ref[i].prefer, &trans_ref[i].always[0],
                             &trans_ref[i].always[1]};
    for (TABLE_ENTRY *slot : slots) {
      uint64_t w1 = slot->word1.load(relaxed);
      // The key is recovered before word1 changes, so the rewritten slot still validates for its
      // position. The 65536 is a score of 0 in stored form.
      uint64_t key = w1 ^ slot->word2.load(relaxed);
      WriteSlot(*slot, (w1 & mask_clear_entry) | 65536, key);
    }
  }
}

void InitializeHashTables() {
  transposition_id = 0;
  if (trans_ref) EmptyAll();
  ClearPawnHashTable();
}

// Once a table exists, PreEvaluate clears its scores through the hook.
int AllocateHashTable() {
  clear_hash_scores_hook = ClearHashTableScores;
  int log_size = 0;
  while ((1ULL << (log_size + 1)) <= hash_table_size) log_size++;
  delete[] trans_ref;
  trans_ref = nullptr;
  // Size 0 is tested apart, since log_size 0 would otherwise allocate one bucket. Any other size
  // is rounded down to a power of two: 1000 gives 512.
  if (hash_table_size == 0 || !NewTable(log_size)) {
    Print(DISPLAY_GENERAL, "malloc() failed, not enough memory.\n");
    DropTable();
    return 0;
  }
  return 1;
}

int ResizeHashTable(uint64_t bytes) {
  // The old table goes first, so both are never held at once; a failed resize therefore leaves no
  // table at all.
  DropTable();
  uint64_t entries = bytes / HASH_ENTRY_BYTES;
  // 100000 bytes make 2083 entries and so 2048 buckets. The limit of 31 keeps size - 1 within the
  // int hash_mask.
  int log_size = 0;
  while (log_size < 31 && (1ULL << (log_size + 1)) <= entries) log_size++;
  if (entries == 0 || !NewTable(log_size)) {
    printf("malloc() failed, not enough memory.\n");
    DropTable();
    return 0;
  }
  EmptyAll();
  return 1;
}
