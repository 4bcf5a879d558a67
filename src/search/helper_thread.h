// A helper search thread as the parallel search starts and joins it: a
// std::thread, or in the Windows build a thread that the platform layer
// starts on a NUMA node. Start throws std::system_error when no thread can be
// had.
#pragma once

#include <system_error>
#include <thread>

#ifdef _WIN32
#include "platform/windows/numa.h"

class HelperThread {
 public:
  bool joinable() const { return handle_ != nullptr; }
  void Start(void (*routine)(int), int thread) {
    handle_ = StartHelperThread(routine, thread);
    if (!handle_) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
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
class HelperThread {
 public:
  bool joinable() const { return thread_.joinable(); }
  void Start(void (*routine)(int), int thread) { thread_ = std::thread(routine, thread); }
  void join() { thread_.join(); }

 private:
  std::thread thread_;
};
constexpr bool HELPERS_ALLOCATE_OWN_BLOCKS = false;
#endif
