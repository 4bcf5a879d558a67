// NUMA discovery through kernel32, node-local memory and helper threads
// started on their nodes.
#include "platform/windows/numa.h"

#include <process.h>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <new>

#include "globals.h"
#include "interface/console/console.h"
#include "lock.h"
#include "platform/windows/numa_layout.h"

namespace {

// Filled under discovery_lock before discovered is set, so code that has passed through
// DiscoverNumaNodes reads the masks without the lock. Afterwards only next_node changes, as
// helpers are started.
NUMA_LAYOUT layout;
std::atomic<int> discovered;
lock_t discovery_lock;

using HighestNodeFunction = BOOL(WINAPI *)(PULONG);
using NodeMaskFunction = BOOL(WINAPI *)(UCHAR, PULONGLONG);
using IdealProcessorFunction = DWORD(WINAPI *)(HANDLE, DWORD);
// These three are looked up at run time and stay null where kernel32 lacks them. HighestNode and
// NodeMask call through them untested, because the query offers those two only when the lookup
// succeeded.
HighestNodeFunction get_highest_node;
NodeMaskFunction get_node_mask;
IdealProcessorFunction set_ideal_processor;

bool HighestNode(unsigned long *highest) {
  ULONG value = 0;
  if (!get_highest_node(&value)) return false;
  *highest = value;
  return true;
}

bool NodeMask(unsigned node, uint64_t *mask) {
  ULONGLONG value = 0;
  if (!get_node_mask((UCHAR)node, &value)) return false;
  *mask = value;
  return true;
}

// Asking for the report value changes nothing lasting: the processor read
// is set back at once.
unsigned IdealProcessor() {
  if (!set_ideal_processor) return NO_IDEAL_PROCESSOR;
  DWORD ideal = set_ideal_processor(GetCurrentThread(), REPORT_IDEAL_PROCESSOR);
  // A result of -1 means the call failed, so there is nothing to set back. As an unsigned it
  // equals NO_IDEAL_PROCESSOR, so the caller reads it as unknown.
  if (ideal != (DWORD)-1) set_ideal_processor(GetCurrentThread(), ideal);
  return ideal;
}

template <typename FUNCTION>
FUNCTION Lookup(HMODULE module, const char *name) {
  return module ? reinterpret_cast<FUNCTION>(reinterpret_cast<void *>(GetProcAddress(module, name)))
                : nullptr;
}

// A new thread is handed a single pointer, so routine and number travel in a heap block. It
// belongs to the helper once the thread exists: HelperEntry copies and frees it before the routine
// runs.
struct HELPER_START {
  void (*routine)(int);
  int thread;
};

unsigned __stdcall HelperEntry(void *argument) {
  HELPER_START start = *static_cast<HELPER_START *>(argument);
  delete static_cast<HELPER_START *>(argument);
  start.routine(start.thread);
  return 0;
}

HANDLE BeginThread(HELPER_START *start, unsigned flags) {
  uintptr_t handle = _beginthreadex(nullptr, 0, HelperEntry, start, flags, nullptr);
  // Without a thread HelperEntry never runs, so the block is freed here. Either way the caller
  // must not touch start after this call.
  if (!handle) delete start;
  return reinterpret_cast<HANDLE>(handle);
}

}  // namespace

void DiscoverNumaNodes() {
  if (discovered.load(std::memory_order_acquire)) return;
  SpinLock(discovery_lock);
  // Tested again under the lock: a thread that waited here while another read the layout must not
  // read it a second time.
  if (!discovered.load(std::memory_order_relaxed)) {
    printf("\nInitializing multiple threads.\n");
    HMODULE kernel = GetModuleHandleA("kernel32");
    get_highest_node = Lookup<HighestNodeFunction>(kernel, "GetNumaHighestNodeNumber");
    get_node_mask = Lookup<NodeMaskFunction>(kernel, "GetNumaNodeProcessorMask");
    set_ideal_processor = Lookup<IdealProcessorFunction>(kernel, "SetThreadIdealProcessor");
    NUMA_QUERY query{get_highest_node ? HighestNode : nullptr, get_node_mask ? NodeMask : nullptr,
                     IdealProcessor};
    ReadNumaLayout(&layout, query, stdout);
    fflush(stdout);
    // Set last: the release pairs with the acquire load at the top, so whoever sees 1 also sees
    // the finished layout.
    discovered.store(1, std::memory_order_release);
  }
  SpinUnlock(discovery_lock);
}

void *NodeLocalAlloc(unsigned long long size, unsigned thread) {
  DiscoverNumaNodes();
  HANDLE self = GetCurrentThread();
  DWORD_PTR former = 0;
  // The former mask comes back, or 0 when the move failed. It also stays 0 on an SMP machine, and
  // then no affinity is restored below.
  if (layout.numa) former = SetThreadAffinityMask(self, layout.masks[BlockNode(layout, thread)]);
  void *memory = VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  // Zeroing touches every page while the thread runs on the node.
  if (memory) memset(memory, 0, size);
  if (former) SetThreadAffinityMask(self, former);
  if (!memory) {
    Print(DISPLAY_ALL, "ERROR.  no memory for the split blocks of thread %u (error %lu), exiting\n",
          thread, (unsigned long)GetLastError());
    VarkelExit(1);
  }
  return memory;
}

void *StartHelperThread(void (*routine)(int), int thread) {
  DiscoverNumaNodes();
  HELPER_START *start = new (std::nothrow) HELPER_START{routine, thread};
  if (!start) return nullptr;
  if (!layout.numa) return BeginThread(start, 0);
  unsigned node = NextHelperNode(&layout);
  uint64_t mask = layout.masks[node];
  printf("Starting thread on node %u CPU mask %lld\n", node, (long long)mask);
  HANDLE self = GetCurrentThread();
  SetThreadAffinityMask(self, mask);
  // Created suspended so that its affinity is set before its first instruction. Running at once,
  // it could touch memory from another node first.
  HANDLE helper = BeginThread(start, CREATE_SUSPENDED);
  if (helper) {
    SetThreadAffinityMask(helper, mask);
    ResumeThread(helper);
  }
  // The calling thread ends up bound to node 0, whatever affinity it had before.
  SetThreadAffinityMask(self, layout.masks[0]);
  return helper;
}

void JoinHelperThread(void *handle) {
  WaitForSingleObject(handle, INFINITE);
  // A thread begun with _beginthreadex leaves its handle open when it ends, so it is closed here,
  // and a helper can be joined only once.
  CloseHandle(handle);
}
