// The Windows build's NUMA-aware split blocks and helper-thread start. The
// layout is read once, by whichever of the two comes first.
#pragma once

// Reads the machine's node layout once per process and reports it.
void DiscoverNumaNodes();
// Zeroed memory of size bytes, taken while the calling thread runs on the
// node of thread's blocks. No memory ends the program (status 1).
void *NodeLocalAlloc(unsigned long long size, unsigned thread);
// Thread's 64 split blocks, allocated on its node by its first call and
// reused by every later one (their state is reset by ThreadInit).
bool AllocateThreadBlocks(int thread);
// Starts a helper running routine(thread), on the next node on a NUMA
// machine; returns its handle, null when it cannot be started.
void *StartHelperThread(void (*routine)(int), int thread);
// Waits for a helper started above to end and releases its handle.
void JoinHelperThread(void *handle);
