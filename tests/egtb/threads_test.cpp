// Search threads number positions at once without locks: the tables are only
// read once built (a ThreadSanitizer build vouches for it).
#include <gtest/gtest.h>

#include <random>
#include <thread>
#include <vector>

#include "all_tables.h"
#include "table_scan.h"

namespace {

TEST(IndexThreads, ConcurrentCallsAgreeWithOneThread) {
  // Must come before any thread starts, because the threads are only meant to read the tables.
  EnumerationTables();
  const std::vector<TableFunctions> tables = TablesOfMen(6);
  std::mt19937 random(7);
  struct Call {
    PfnCalcIndex f;
    Probe probe;
  };
  std::vector<Call> calls;
  for (const TableFunctions &t : tables) {
    const Material m(t.name.c_str());
    for (int side = 0; side < 2; side++)
      calls.push_back({t.side[side], ProbeOf(m, RandomLegalPosition(m, side == 0, random))});
  }
  std::vector<INDEX> expected;
  for (const Call &c : calls) expected.push_back(c.probe.Call(c.f));
  constexpr int THREADS = 8;
  // Sized before the threads start, so the outer vector never moves and each thread writes only to
  // its own element.
  std::vector<std::vector<INDEX>> seen(THREADS);
  std::vector<std::thread> threads;
  for (int t = 0; t < THREADS; t++)
    threads.emplace_back([&, t] {
      // Round 0 stores each index. Later rounds xor in the difference from the expected one: with
      // 5 expected, a result of 5 adds 0, while a result of 7 adds 2 and turns the stored 5 into
      // 7.
      for (int round = 0; round < 20; round++)
        for (size_t i = 0; i < calls.size(); i++)
          if (round == 0)
            seen[t].push_back(calls[i].probe.Call(calls[i].f));
          else
            seen[t][i] ^= calls[i].probe.Call(calls[i].f) ^ expected[i];
    });
  for (std::thread &thread : threads) thread.join();
  for (int t = 0; t < THREADS; t++) EXPECT_EQ(seen[t], expected) << "thread " << t;
}

}  // namespace
