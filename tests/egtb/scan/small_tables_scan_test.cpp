// Every legal position of the three-man tables and of several four-man tables:
// indices stay below the side's range, only symmetry images share an index, and
// en passant positions keep to their region.
#include <gtest/gtest.h>

#include <vector>

#include "../table_scan.h"
#include "egtb/index_small.h"

namespace {

// The three numbers satisfy ordinary <= range and length <= range. A table without en passant
// positions has ordinary equal to range; kpkp keeps 3863492 - 3838208 = 25284 indices for them.
struct ScannedSide {
  const char *name;
  int side;  // 0 white to move, 1 black to move
  PfnCalcIndex function;
  INDEX range, ordinary;  // ordinary: where the en passant region starts
  // May fall short of range when the top indices belong to no legal position: krk with white to
  // move has range 27036 but length 27030.
  INDEX length;           // the stored length of the table files
};

class ExhaustiveScan : public testing::TestWithParam<ScannedSide> {};

// Unlike a scan of chosen king squares, this visits the whole table and remembers who holds each
// index, at eight bytes an entry. That is about 41 MB for the largest side listed, 5124732
// entries.
TEST_P(ExhaustiveScan, IndicesAreInRangeAndDistinctUpToSymmetry) {
  const ScannedSide &t = GetParam();
  EnumerationTables();
  const Material m(t.name);
  const bool pawns = HasPawns(m);
  std::vector<uint64_t> owner(t.range, 0);
  INDEX largest = 0;
  uint64_t positions = 0, clashes = 0, misplaced = 0;
  // Negative king squares let both kings stand anywhere.
  ForEachLegalPosition(m, t.side == 0, -1, -1, [&](const TablePosition &p) {
    const INDEX index = ProbeOf(m, p).Call(t.function);
    positions++;
    // The check must come before owner is indexed. On failure ASSERT returns from this lambda
    // only, so the bad position is skipped and the scan goes on.
    ASSERT_LT(index, t.range) << t.name;
    // Counts both errors: an en passant position below the boundary and an ordinary one at or
    // above it.
    if ((p.ep != XX) != (index >= t.ordinary)) misplaced++;
    // The added 1 keeps 0 free to mean that no position has claimed the index yet.
    const uint64_t code = CanonicalCode(m, p, pawns) + 1;
    // Symmetry images have the same canonical code, so meeting an index again is a clash only if
    // the codes differ.
    if (owner[index] && owner[index] != code) clashes++;
    owner[index] = code;
    if (index > largest) largest = index;
  });
  EXPECT_GT(positions, 0u);
  EXPECT_EQ(clashes, 0u) << t.name << " side " << t.side;
  EXPECT_EQ(misplaced, 0u) << t.name << " side " << t.side;
  // Compares with length, not range, so unused indices at the top are allowed but must be exactly
  // as many as stated.
  EXPECT_EQ(largest + 1, t.length) << t.name << " side " << t.side;
}

// clang-format off
const ScannedSide scanned[] = {
  {"kpk", 0, T21<1>::IndCalcW, 81664, 81664, 81664},
  {"kpk", 1, T21<1>::IndCalcB, 84012, 84012, 84012},
  {"knk", 0, T21<2>::IndCalcW, 26282, 26282, 26282},
  {"knk", 1, T21<2>::IndCalcB, 28644, 28644, 28644},
  {"kbk", 0, T21<3>::IndCalcW, 27243, 27243, 27243},
  {"kbk", 1, T21<3>::IndCalcB, 28644, 28644, 28644},
  {"krk", 0, T21<4>::IndCalcW, 27036, 27036, 27030},
  {"krk", 1, T21<4>::IndCalcB, 28644, 28644, 28644},
  {"kqk", 0, T21<5>::IndCalcW, 25635, 25635, 25629},
  {"kqk", 1, T21<5>::IndCalcB, 28644, 28644, 28644},
  {"kpkp", 0, T22<1, 1>::IndCalcW, 3863492, 3838208, 3863492},
  {"kpkp", 1, T22<1, 1>::IndCalcB, 3863492, 3838208, 3863492},
  {"krkp", 0, T22<4, 1>::IndCalcW, 5072832, 5072832, 5072736},
  {"krkp", 1, T22<4, 1>::IndCalcB, 4981504, 4981504, 4981504},
  {"kbkn", 0, T22<3, 2>::IndCalcW, 1661823, 1661823, 1661823},
  {"kbkn", 1, T22<3, 2>::IndCalcB, 1603202, 1603202, 1603202},
  {"kqkq", 0, T22<5, 5>::IndCalcW, 1563735, 1563735, 1563735},
  {"kqkq", 1, T22<5, 5>::IndCalcB, 1563735, 1563735, 1563735},
  {"kppk", 0, T31<1, 1>::IndCalcW, 1806671, 1806671, 1806671},
  {"kppk", 1, T31<1, 1>::IndCalcB, 1912372, 1912372, 1912372},
  {"kbpk", 0, T31<3, 1>::IndCalcW, 4817128, 4817128, 4817128},
  {"kbpk", 1, T31<3, 1>::IndCalcB, 5124732, 5124732, 5124732},
  {"kbnk", 0, T31<3, 2>::IndCalcW, 1550621, 1550621, 1550620},
  {"kbnk", 1, T31<3, 2>::IndCalcB, 1747284, 1747284, 1747284},
  {"krrk", 0, T31<4, 4>::IndCalcW, 777639, 777639, 777300},
  {"krrk", 1, T31<4, 4>::IndCalcB, 873642, 873642, 873642},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Tables, ExhaustiveScan, testing::ValuesIn(scanned),
                         [](const testing::TestParamInfo<ScannedSide> &info) {
                           return std::string(info.param.name) + "_side" +
                                  std::to_string(info.param.side);
                         });

}  // namespace
