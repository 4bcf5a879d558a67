// The global allocation operators replaced by counting ones. They stay out of
// the test's own file: inlined there, next to gtest's new-expressions, the
// free inside delete looks to the compiler like the release of memory that
// operator new did not hand out.
#include "allocation_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

void CountAllocations(bool on) { counting = on; }
long AllocationsCounted() { return allocations.load(); }

void *operator new(size_t size) {
  if (counting.load(std::memory_order_relaxed)) allocations++;
  if (void *p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void *p) noexcept { std::free(p); }
void operator delete(void *p, size_t) noexcept { std::free(p); }
