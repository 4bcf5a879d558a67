// Allocation of the split blocks, in the Windows build on the NUMA node of
// the thread that searches in them.
#include "search/split_blocks.h"

#include <cstdint>
#include <new>

#include "globals.h"
#ifdef _WIN32
#include "platform/windows/numa.h"
#endif

#ifdef _WIN32
// Each block in a page run of its own from the thread's node, aligned to 128
// bytes. No memory ends the program there, so the answer is always true.
bool AllocateThreadBlocks(int t) {
  TREE **own = &block[t * BLOCKS_PER_THREAD + 1];
  if (own[0]) return true;
  for (int i = 0; i < BLOCKS_PER_THREAD; i++) {
    void *memory = NodeLocalAlloc(sizeof(TREE) + 127, (unsigned)t);
    uintptr_t aligned = (reinterpret_cast<uintptr_t>(memory) + 127) & ~uintptr_t{127};
    own[i] = new (reinterpret_cast<void *>(aligned)) TREE();
  }
  return true;
}
#else
bool AllocateThreadBlocks(int t) {
  TREE **own = &block[t * BLOCKS_PER_THREAD + 1];
  if (own[0]) return true;
  TREE *blocks = new (std::nothrow) TREE[BLOCKS_PER_THREAD]();
  if (!blocks) return false;
  for (int i = 0; i < BLOCKS_PER_THREAD; i++) own[i] = &blocks[i];
  return true;
}
#endif
