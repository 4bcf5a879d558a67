// The material trie and the registration state of table sides.
#include "egtb/registry.h"

#include <utility>

#include "egtb/enumerate.h"

namespace {

// A node: its count c, then c + 1 slots; slot j stands for counter value j.
// Inner slots point to children, leaf slots hold signed ids.
struct TrieNode {
  // Doubles as the number of men still allowed at this level, so it is also the largest valid slot
  // index.
  int count;
  union Slot {
    TrieNode *child;
    int id;
  } slots[1];
};

TrieNode *rgutbReference;

// Slot j uses up j men, so its child may hold only count - j more; no path through the trie
// exceeds the count given at the root. The struct already contains one slot, so adding count slots
// gives the count + 1 needed. Leaves start at 0, meaning no table.
TrieNode *PutbrCreateSubtable(int count, int levels) {
  const size_t bytes = sizeof(TrieNode) + count * sizeof(TrieNode::Slot);
  TrieNode *node = static_cast<TrieNode *>(PvMalloc(bytes));
  node->count = count;
  for (int j = 0; j <= count; j++) {
    if (levels > 0)
      node->slots[j].child = PutbrCreateSubtable(count - j, levels - 1);
    else
      node->slots[j].id = 0;
  }
  return node;
}

// The leaf slot the counters select, or null when a counter exceeds its node.
TrieNode::Slot *Leaf(const int counters[TB_COUNTERS]) {
  TrieNode *node = rgutbReference;
  if (!node) return nullptr;
  for (int level = 0;; level++) {
    const int c = counters[level];
    // The node's count is what earlier counters left over, so this also rejects totals above
    // TB_TRIE_MEN: after three men, a counter of 2 exceeds the remaining 1.
    if (c < 0 || c > node->count) return nullptr;
    // The last level must return before the descent, because its slots hold ids, not children.
    if (level == TB_COUNTERS - 1) return &node->slots[c];
    node = node->slots[c].child;
  }
}

}  // namespace

// Reads up to the next 'k' or the end and returns that position; letters other than n, b, r and q
// count as pawns.
const char *PchSetHalfCounters(int counters[5], const char *text) {
  for (int i = 0; i < 5; i++) counters[i] = 0;
  for (; *text && *text != 'k'; text++) {
    switch (*text) {
      case 'n': counters[1]++; break;
      case 'b': counters[2]++; break;
      case 'r': counters[3]++; break;
      case 'q': counters[4]++; break;
      default: counters[0]++; break;
    }
  }
  return text;
}

void VSetCounters(int counters[TB_COUNTERS], const char *name) {
  const char *black = PchSetHalfCounters(counters, name + 1);
  // For "kqkr" the first call stops at the second 'k' with counters[4] = 1, and this one reads "r"
  // into counters[8]. A name without a second king leaves black's counters at zero.
  PchSetHalfCounters(counters + 5, *black ? black + 1 : black);
}

void VCreateEmptyTbTable() {
  // The static initialiser runs once, even with concurrent callers, so later calls keep the ids
  // already registered. Until it has run, lookups find nothing.
  static const bool done = [] {
    rgutbReference = PutbrCreateSubtable(TB_TRIE_MEN, TB_COUNTERS - 1);
    return true;
  }();
  (void)done;
}

bool FRegisterHalf(int id, const int counters[TB_COUNTERS]) {
  TrieNode::Slot *leaf = Leaf(counters);
  if (!leaf) return false;
  leaf->id = id;
  return true;
}

bool FRegisterTb(const CTbDesc *table) {
  int counters[TB_COUNTERS];
  VSetCounters(counters, table->name);
  if (!FRegisterHalf(table->id, counters)) return false;
  // Swapping the halves of a symmetric table would reach the same leaf and replace id with -id.
  if (table->flags & TB_SYMMETRIC) return true;
  for (int i = 0; i < 5; i++) std::swap(counters[i], counters[i + 5]);
  return FRegisterHalf(-table->id, counters);
}

// Zero covers both a material the trie cannot hold and one without a table, so ids must be
// non-zero. Callers must remove the sign before indexing rgtbdDesc.
int IDescFindFromCounters(const int counters[TB_COUNTERS]) {
  const TrieNode::Slot *leaf = Leaf(counters);
  return leaf ? leaf->id : 0;
}

int IDescFindByName(const char *name) {
  int counters[TB_COUNTERS];
  VSetCounters(counters, name);
  return IDescFindFromCounters(counters);
}

bool FRegisteredExtent(int id, int side, int extent) {
  return rgtbdDesc[id].path[StoredSide(id, side)][extent].load(std::memory_order_relaxed) !=
         nullptr;
}

bool FRegistered(int id, int side) {
  const int extents = CExtents(id, side);
  for (int e = 0; e < extents; e++)
    if (FRegisteredExtent(id, side, e)) return true;
  // One extent with a path is enough for the side to count as registered.
  return false;
}
