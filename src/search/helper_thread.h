// A helper search thread as the parallel search starts and joins it: a
// std::thread, or in the Windows build a thread that the platform layer
// starts on a NUMA node. Start throws std::system_error when no thread can be
// had. With it, the block of an idle helper until its work slot is filled.
#pragma once

#include <atomic>
#include <system_error>
#include <thread>

#ifdef _WIN32
#include <windows.h>

#include "platform/windows/numa.h"

// The runtime's atomic wait can miss a wake-up there (it tests the word
// before it takes its lock), so the slot is waited on with the system's own
// address wait, which compares and sleeps as one step.
template <typename T>
void SlotWait(std::atomic<T *> &slot, T *empty) {
  static_assert(sizeof(slot) == sizeof(T *) && std::atomic<T *>::is_always_lock_free);
  while (slot.load(std::memory_order_acquire) == empty)
    WaitOnAddress(&slot, &empty, sizeof(empty), INFINITE);
}
template <typename T>
void SlotNotify(std::atomic<T *> &slot) {
  WakeByAddressSingle(&slot);
}

class HelperThread {
 public:
  bool joinable() const { return handle_ != nullptr; }
  void Start(void (*routine)(int), int thread) {
    handle_ = StartHelperThread(routine, thread);
    if (!handle_)
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
  }
  void join() {
    JoinHelperThread(handle_);
    handle_ = nullptr;
  }

 private:
  void *handle_ = nullptr;
};
// Each helper allocates its own split blocks, on its node, as it starts.
constexpr bool HELPERS_ALLOCATE_OWN_BLOCKS = true;
#else
template <typename T>
void SlotWait(std::atomic<T *> &slot, T *empty) {
  slot.wait(empty, std::memory_order_acquire);
}
template <typename T>
void SlotNotify(std::atomic<T *> &slot) {
  slot.notify_one();
}

class HelperThread {
 public:
  bool joinable() const { return thread_.joinable(); }
  void Start(void (*routine)(int), int id) { thread_ = std::thread(routine, id); }
  void join() { thread_.join(); }

 private:
  std::thread thread_;
};
constexpr bool HELPERS_ALLOCATE_OWN_BLOCKS = false;
#endif
