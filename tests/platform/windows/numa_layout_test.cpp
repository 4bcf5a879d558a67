// The NUMA placement rules of the Windows build on made-up machines. Pure
// logic: these run in the native tests and under wine alike.
#include "platform/windows/numa_layout.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The machine the query functions report.
struct MACHINE {
  bool has_functions = true;
  unsigned long highest = 0;
  std::vector<uint64_t> masks;
  unsigned ideal = NO_IDEAL_PROCESSOR;
};
MACHINE machine;

bool Highest(unsigned long *highest) {
  *highest = machine.highest;
  return true;
}
bool Mask(unsigned node, uint64_t *mask) {
  *mask = node < machine.masks.size() ? machine.masks[node] : 0;
  return true;
}
unsigned Ideal() { return machine.ideal; }

// Reads the layout of machine; the report goes to *report.
NUMA_LAYOUT Read(std::string *report = nullptr) {
  NUMA_QUERY query{machine.has_functions ? Highest : nullptr, Mask, Ideal};
  static NUMA_LAYOUT layout;
  FILE *out = tmpfile();
  ReadNumaLayout(&layout, query, out);
  rewind(out);
  std::string text;
  for (int c; (c = fgetc(out)) != EOF;) text += (char)c;
  fclose(out);
  if (report) *report = text;
  return layout;
}

MACHINE TwoNodes() {
  MACHINE m;
  m.highest = 1;
  m.masks = {0x0f, 0xf0};
  return m;
}

TEST(NumaLayout, OneNodeOrNoFunctionsIsSmp) {
  for (bool functions : {true, false}) {
    machine = TwoNodes();
    machine.has_functions = functions;
    if (functions) machine.highest = 0;
    std::string report;
    NUMA_LAYOUT layout = Read(&report);
    EXPECT_EQ(layout.numa, 0);
    EXPECT_EQ(report, "System is SMP, not NUMA.\n");
  }
}

TEST(NumaLayout, ReportsEveryNodeAndTheIdealProcessor) {
  machine = TwoNodes();
  machine.ideal = 2;
  std::string report;
  NUMA_LAYOUT layout = Read(&report);
  EXPECT_EQ(layout.numa, 1);
  EXPECT_EQ(layout.highest, 1u);
  EXPECT_EQ(report,
            "System is NUMA. 2 nodes reported by Windows\n"
            "Node 0 CPUs: 0 1 2 3 \n"
            "Node 1 CPUs: 4 5 6 7 \n"
            "Current ideal CPU is 2\n");
}

TEST(NumaLayout, NodeWithoutProcessorsMeansSmp) {
  machine = TwoNodes();
  machine.masks[1] = 0;
  EXPECT_EQ(Read().numa, 0);
}

TEST(NumaLayout, ThreeHundredNodesAreClampedTo256) {
  machine = MACHINE{};
  machine.highest = 299;
  machine.masks.assign(300, 1);
  NUMA_LAYOUT layout = Read();
  EXPECT_EQ(layout.highest, 255u);
  EXPECT_EQ(layout.numa, 1);
}

// The main thread's node becomes node 0; an ideal processor that no node
// holds, or that only reports, leaves the order alone.
TEST(NumaLayout, IdealProcessorsNodeBecomesNodeZero) {
  struct CASE {
    unsigned ideal;
    uint64_t node0, node2;
    bool exchanged;
  } cases[] = {
      {9, 0x300, 0x003, true},    // in node 2 only
      {1, 0x003, 0x300, false},   // already in node 0
      {40, 0x003, 0x300, false},  // in no node: nothing to exchange with
      {REPORT_IDEAL_PROCESSOR, 0x003, 0x300, false},
      {NO_IDEAL_PROCESSOR, 0x003, 0x300, false},
  };
  for (const CASE &c : cases) {
    machine = MACHINE{};
    machine.highest = 2;
    machine.masks = {0x003, 0x0c0, 0x300};
    machine.ideal = c.ideal;
    std::string report;
    NUMA_LAYOUT layout = Read(&report);
    EXPECT_EQ(layout.masks[0], c.node0) << c.ideal;
    EXPECT_EQ(layout.masks[2], c.node2) << c.ideal;
    EXPECT_EQ(layout.masks[1], 0x0c0u) << c.ideal;
    EXPECT_EQ(report.find("Exchanging nodes 0 and 2\n") != std::string::npos, c.exchanged);
  }
}

TEST(NumaLayout, HelpersGoRoundRobinFromNodeOne) {
  machine = TwoNodes();
  NUMA_LAYOUT layout = Read();
  std::vector<unsigned> nodes;
  for (int i = 0; i < 4; i++) nodes.push_back(NextHelperNode(&layout));
  EXPECT_EQ(nodes, (std::vector<unsigned>{1, 0, 1, 0}));
}

TEST(NumaLayout, BlocksOfAThreadLieOnItsNode) {
  machine = TwoNodes();
  NUMA_LAYOUT layout = Read();
  EXPECT_EQ(BlockNode(layout, 0), 0u);
  EXPECT_EQ(BlockNode(layout, 3), 1u);
  EXPECT_EQ(BlockNode(layout, 4), 0u);
}

}  // namespace
