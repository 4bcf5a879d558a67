// The Windows build's NUMA placement: memory taken on a thread's node and
// helper threads started on their nodes. What lies in the memory is the
// caller's affair (the search keeps its split blocks there). The layout is
// read once, by whichever of the two comes first.
#pragma once

// Reads the machine's node layout once per process and reports it.
void DiscoverNumaNodes();
// Zeroed memory of size bytes (page-aligned), taken while the calling thread
// runs on the node of search thread number thread. No memory ends the
// program (status 1).
void *NodeLocalAlloc(unsigned long long size, unsigned thread);
// Starts a helper running routine(thread), on the next node on a NUMA
// machine; returns its handle, null when it cannot be started.
void *StartHelperThread(void (*routine)(int), int thread);
// Waits for a helper started above to end and releases its handle.
void JoinHelperThread(void *handle);
