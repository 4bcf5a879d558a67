// Spin locks on an atomic exchange, shared by the search and the tablebase cache.
#pragma once

#include <atomic>
#include <thread>

typedef std::atomic<int> lock_t;

// One step of a busy wait: tells the processor that the thread spins.
inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// Spins for the lock; after a while it lets other threads run between looks,
// since a holder that lost its processor cannot release it.
inline void SpinLock(lock_t &lock) {
  while (lock.exchange(1, std::memory_order_acquire))
    for (unsigned spins = 0; lock.load(std::memory_order_relaxed); spins++)
      if (spins < 1024)
        CpuRelax();
      else
        std::this_thread::yield();
}

inline void SpinUnlock(lock_t &lock) { lock.store(0, std::memory_order_release); }

inline void LockInit(lock_t &lock) { lock.store(0, std::memory_order_relaxed); }

// A word on a cache line of its own: the threads that write it do not take
// the line away from the readers of the words that would share it.
template <typename T>
struct alignas(64) OwnLine : T {
  using T::T;
  using T::operator=;
};

// A word that several threads share without a lock: every access is a relaxed
// atomic load or store. Increments load and then store, so a Relaxed word has
// one writer at a time (its owner, or whoever holds the lock that guards it);
// Add is the form for words that several threads change at once.
template <typename T>
class Relaxed {
 public:
  constexpr Relaxed(T value = T()) : word_(value) {}
  Relaxed(const Relaxed &) = delete;
  operator T() const { return word_.load(std::memory_order_relaxed); }
  T Load() const { return word_.load(std::memory_order_relaxed); }
  Relaxed &operator=(T value) {
    word_.store(value, std::memory_order_relaxed);
    return *this;
  }
  Relaxed &operator=(const Relaxed &other) { return *this = other.Load(); }
  Relaxed &operator+=(T delta) { return *this = Load() + delta; }
  Relaxed &operator-=(T delta) { return *this = Load() - delta; }
  Relaxed &operator&=(T mask) { return *this = Load() & mask; }
  Relaxed &operator|=(T mask) { return *this = Load() | mask; }
  Relaxed &operator^=(T mask) { return *this = Load() ^ mask; }
  T operator++(int) {
    T old = Load();
    *this = old + 1;
    return old;
  }
  Relaxed &operator++() { return *this += 1; }
  T Add(T delta) { return word_.fetch_add(delta, std::memory_order_relaxed); }

 private:
  std::atomic<T> word_;
};
