// The NUMA node layout of the machine and the rules that place split blocks
// and helper threads on its nodes. Pure logic over what the system reports,
// so that made-up machines can test it; the Windows calls are in numa.cpp.
#pragma once

#include <cstdint>
#include <cstdio>

constexpr unsigned MAX_NUMA_NODES = 256;
// Asked as the ideal processor, this value only reports the current one.
constexpr unsigned REPORT_IDEAL_PROCESSOR = 64;
constexpr unsigned NO_IDEAL_PROCESSOR = ~0u;

struct NUMA_LAYOUT {
  int numa;                        // 1 when read and every node has processors
  unsigned highest;                // highest node number, at most 255
  uint64_t masks[MAX_NUMA_NODES];  // processors of each node; node 0 holds the main thread
  unsigned next_node;              // node of the last helper started
};

// What the system tells of its nodes. A null function is one it lacks.
struct NUMA_QUERY {
  bool (*highest_node)(unsigned long *highest);
  bool (*node_mask)(unsigned node, uint64_t *mask);
  // The calling thread's ideal processor, NO_IDEAL_PROCESSOR when unknown.
  unsigned (*ideal_processor)();
};

// Reads the layout once, reporting it on out. Without the functions, with one
// node or with a node that has no processors the machine counts as SMP.
void ReadNumaLayout(NUMA_LAYOUT *layout, const NUMA_QUERY &query, FILE *out);
// The node whose memory holds the split blocks of thread.
unsigned BlockNode(const NUMA_LAYOUT &layout, unsigned thread);
// The node of the next helper thread, round-robin from node 1.
unsigned NextHelperNode(NUMA_LAYOUT *layout);
