// Reading the node layout and the round-robin placement rules.
#include "platform/windows/numa_layout.h"

namespace {

void ReportNodes(NUMA_LAYOUT *layout, const NUMA_QUERY &query, FILE *out) {
  for (unsigned node = 0; node <= layout->highest; node++) {
    uint64_t mask = 0;
    // A node whose query fails is treated as one without processors.
    if (!query.node_mask(node, &mask)) mask = 0;
    layout->masks[node] = mask;
    fprintf(out, "Node %u CPUs: ", node);
    for (unsigned cpu = 0; cpu < 64; cpu++)
      if (mask >> cpu & 1) fprintf(out, "%u ", cpu);
    // One empty node makes the whole machine count as SMP, yet the loop goes on so that the
    // remaining nodes are still reported.
    if (!mask) layout->numa = 0;
    fprintf(out, "\n");
  }
}

// Makes node 0 the node of the main thread's ideal processor. A processor
// that no node's 64-bit mask holds (processor groups) leaves the order alone.
void PutIdealNodeFirst(NUMA_LAYOUT *layout, unsigned ideal, FILE *out) {
  // The range test must come first, since shifting a 64-bit mask by 64 or more is undefined.
  if (ideal >= 64 || layout->masks[0] >> ideal & 1) return;
  for (unsigned node = 1; node <= layout->highest; node++) {
    // With masks 0x0F and 0xF0 and ideal processor 5, bit 5 is found in node 1, and the swap
    // leaves 0xF0 as node 0.
    if (!(layout->masks[node] >> ideal & 1)) continue;
    fprintf(out, "Exchanging nodes 0 and %u\n", node);
    uint64_t mask = layout->masks[0];
    layout->masks[0] = layout->masks[node];
    layout->masks[node] = mask;
    return;
  }
}

}  // namespace

void ReadNumaLayout(NUMA_LAYOUT *layout, const NUMA_QUERY &query, FILE *out) {
  *layout = NUMA_LAYOUT{};
  unsigned long highest = 0;
  if (!query.highest_node || !query.node_mask || !query.highest_node(&highest) || highest == 0) {
    fprintf(out, "System is SMP, not NUMA.\n");
    return;
  }
  layout->numa = 1;
  // Keeps every node number inside masks: a reported highest of 300 becomes 255.
  layout->highest = highest < MAX_NUMA_NODES ? (unsigned)highest : MAX_NUMA_NODES - 1;
  fprintf(out, "System is NUMA. %u nodes reported by Windows\n", layout->highest + 1);
  ReportNodes(layout, query, out);
  unsigned ideal = query.ideal_processor ? query.ideal_processor() : NO_IDEAL_PROCESSOR;
  fprintf(out, "Current ideal CPU is %u\n", ideal);
  if (ideal != NO_IDEAL_PROCESSOR && ideal != REPORT_IDEAL_PROCESSOR)
    PutIdealNodeFirst(layout, ideal, out);
}

unsigned BlockNode(const NUMA_LAYOUT &layout, unsigned thread) {
  // With highest 1, threads 0, 1, 2, 3 go to nodes 0, 1, 0, 1.
  return thread % (layout.highest + 1);
}

unsigned NextHelperNode(NUMA_LAYOUT *layout) {
  // next_node starts at 0, so the first helper gets node 1. With highest 2 the order is 1, 2, 0,
  // 1, which matches BlockNode when helpers are numbered from 1 in starting order.
  layout->next_node = layout->next_node + 1 > layout->highest ? 0 : layout->next_node + 1;
  return layout->next_node;
}
