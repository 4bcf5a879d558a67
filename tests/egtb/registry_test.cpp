// The descriptor table and the material trie.
#include "egtb/registry.h"

#include <gtest/gtest.h>

#include <cstring>

#include "all_tables.h"
#include "egtb/descriptors.h"
#include "egtb_fixture.h"

namespace {

// The descriptors must be filled in before they are registered. A failed ASSERT leaves this helper
// only, so the calling test still runs on.
void RegisterEveryTable() {
  EnumerationTables();
  VInitDescriptors();
  VCreateEmptyTbTable();
  // Id 0 is kk, which is not registered; a lookup uses 0 for "no table".
  for (int id = 1; id < TB_TABLES; id++) ASSERT_TRUE(FRegisterTb(&rgtbdDesc[id])) << id;
}

// The flags add up: 1 for a colour-symmetric table, 2 for 16-bit entries, 4 for a side split into
// several files. So krnkbn has 2 + 4 = 6 and kqpkqp has 1 + 2 + 4 = 7.
TEST(Descriptors, IdsNameTheTablesInTheirOrder) {
  VInitDescriptors();
  struct Row {
    int id;
    const char *name;
    int flags;
  };
  // clang-format off
  const Row rows[] = {
    {0, "kk", 1}, {1, "kpk", 0}, {5, "kqk", 0}, {6, "kpkp", 0}, {8, "knkn", 1}, {20, "kqkq", 1},
    {21, "kppk", 0}, {35, "kqqk", 0}, {36, "kppkp", 0}, {41, "knpkp", 0}, {110, "kqqkq", 0},
    {111, "kpppk", 0}, {116, "kbnpk", 0}, {145, "kqqqk", 0}, {146, "knnknn", 1},
    {151, "krnknn", 2}, {186, "krnkbn", 6}, {201, "kppkpp", 3}, {203, "knpknp", 5},
    {245, "kqpkqp", 7}, {265, "kqqkqp", 4}, {266, "knnnkn", 0}, {330, "krbnkn", 0},
    {345, "kqrbkq", 0}, {346, "kpppkp", 2}, {347, "knppkp", 6}, {379, "kqqrkp", 4},
    {381, "kpppkn", 0}, {400, "kbnpkb", 4}, {440, "kqqpkq", 4},
  };
  // clang-format on
  for (const Row &r : rows) {
    EXPECT_STREQ(rgtbdDesc[r.id].name, r.name) << r.id;
    EXPECT_EQ(rgtbdDesc[r.id].id, r.id);
    EXPECT_EQ(rgtbdDesc[r.id].flags, r.flags) << r.name;
  }
  // These totals also cover the tables not listed in rows. As ids start at 1 here, first_split can
  // use 0 for "none yet".
  int symmetric = 0, wide = 0, split = 0, first_split = 0;
  for (int id = 1; id < TB_TABLES; id++) {
    symmetric += FSymmetric(id), wide += F16Bit(id), split += FSplit(id);
    if (FSplit(id) && !first_split) first_split = id;
  }
  // Four four-man tables (knkn, kbkb, krkr, kqkq) and fifteen six-man ones with the same pair on
  // both sides. Although its sides are alike, kpkp does not carry the flag.
  EXPECT_EQ(symmetric, 19);
  EXPECT_EQ(wide, 64);
  EXPECT_EQ(split, 153);
  EXPECT_EQ(first_split, 186);
}

TEST(Descriptors, EveryTableHasItsFamilysIndexFunctions) {
  VInitDescriptors();
  int checked = 0;
  for (int men = 3; men <= 6; men++)
    for (const TableFunctions &t : TablesOfMen(men)) {
      for (int i = 1; i < TB_TABLES; i++) {
        if (t.name != rgtbdDesc[i].name) continue;
        EXPECT_EQ(rgtbdDesc[i].index_fn[0], t.side[0]) << t.name;
        EXPECT_EQ(rgtbdDesc[i].index_fn[1], t.side[1]) << t.name;
        EXPECT_EQ(FSymmetric(i), t.colourSymmetric) << t.name;
        checked++;
      }
    }
  // A name without a match is passed over silently above, so the count has to prove that each was
  // found: 5 + 30 + 110 + 295 tables of three to six men.
  EXPECT_EQ(checked, 440);
}

TEST(Descriptors, SplitSidesHaveAnExtentPerTwoGigabytes) {
  VInitDescriptors();
  EXPECT_EQ(CExtents(5, 0), 1);                 // kqk
  // An extent is 2^31 bytes and the division rounds up: 7.54 gives 8 here, and 8.43 gives 9 for
  // the other side.
  EXPECT_EQ(CExtents(400, 0), 8);               // kbnpkb: 16186823401 bytes
  EXPECT_EQ(CExtents(400, 1), 9);               // 18096480000 bytes
  EXPECT_EQ(CExtents(186, 0), 6);               // krnkbn, 16-bit: 10892431320 bytes
  // By size alone this side of 2 * 2723107830 bytes would need three extents; the split flag
  // decides, and krnknn lacks it.
  EXPECT_EQ(CExtents(151, 0), 1);               // krnknn, 16-bit but one file
  EXPECT_EQ(CExtents(347, 0), TB_MAX_EXTENTS);  // knppkp: length not built in
}

// A positive result is the table as named, a negative one the table with colours exchanged: kbnkrn
// is krnkbn, id 186, seen from the other side.
TEST(MaterialTrie, LookupsFindTheTableAndTheColourOrder) {
  RegisterEveryTable();
  struct Lookup {
    const char *material;
    int id;
  };
  const Lookup lookups[] = {
      {"kpkp", -6},   {"kpkpp", -36}, {"kkq", -5},     {"kqk", 5},       {"knkn", 8},
      {"kbkb", 11},   {"knkb", -10},  {"kppkpp", 201}, {"krnkbn", 186},  {"kbnkrn", -186},
      {"kpppppk", 0}, {"krrrrk", 0},  {"kqrbnk", 0},   {"kkqrbn", 0},    {"kppkppp", 0},
      {"kxk", 1},     {"k", 0},       {"kqqqkq", 329}, {"kqkqqq", -329},
  };
  for (const Lookup &l : lookups) EXPECT_EQ(IDescFindByName(l.material), l.id) << l.material;
}

TEST(MaterialTrie, EveryMaterialOfUpToSixMenHasATable) {
  RegisterEveryTable();
  int counters[TB_COUNTERS] = {};
  int materials = 0;
  // Chooses a count for each of the ten counters in turn, white's five first, with left men still
  // to give out. A lambda cannot name itself, so it is passed in as self.
  auto visit = [&](auto &self, int level, int left) -> void {
    if (level == TB_COUNTERS) {
      const int white = counters[0] + counters[1] + counters[2] + counters[3] + counters[4];
      const int total = TB_TRIE_MEN - left;
      // Skips bare kings and four men on one side, for which no table exists.
      if (total == 0 || white == 4 || (white == 0 && total == 4)) return;
      materials++;
      const int id = IDescFindFromCounters(counters);
      EXPECT_NE(id, 0) << "men " << total;
      // The registered table holds exactly this material, one way or the other.
      int found[TB_COUNTERS];
      VSetCounters(found, rgtbdDesc[id > 0 ? id : -id].name);
      // For a negative id the halves change places: white's counter 0 is compared with black's
      // counter 5, and 5 with 0.
      for (int i = 0; i < TB_COUNTERS; i++)
        EXPECT_EQ(found[i], counters[id > 0 ? i : (i + 5) % 10]) << rgtbdDesc[abs(id)].name;
      return;
    }
    for (int c = 0; c <= left; c++) {
      counters[level] = c;
      self(self, level + 1, left - c);
    }
    counters[level] = 0;
  };
  visit(visit, 0, TB_TRIE_MEN);
  // Guards against a recursion that stops early and would pass having checked little.
  EXPECT_GT(materials, 600);
}

}  // namespace
