// Spin locks on an atomic exchange, shared by the search and the tablebase cache.
#pragma once

#include <atomic>

typedef std::atomic<int> lock_t;

inline void SpinLock(lock_t &lock) {
  while (lock.exchange(1, std::memory_order_acquire))
    while (lock.load(std::memory_order_relaxed)) {
    }
}

inline void SpinUnlock(lock_t &lock) { lock.store(0, std::memory_order_release); }

inline void LockInit(lock_t &lock) { lock.store(0, std::memory_order_relaxed); }
