// The stored length of a table side is 1 + the largest index of its legal
// positions. The largest index lies in the last king class, so only positions
// whose kings normalise to that class are scanned.
#include <gtest/gtest.h>

#include "../table_scan.h"
#include "chess.h"
#include "egtb/index.h"

namespace {

// One side of a table with the function that numbers it. The function has to fit the side,
// IndCalcW for 0 and a black-to-move function for 1, since nothing derives one from the other.
struct StoredSide {
  const char *name;
  int side;
  PfnCalcIndex function;
  // Counted in entries, not bytes: white's side of krnkbn has 5446215660 entries, which at 16 bits
  // each fill 10892431320 bytes.
  INDEX length;
};

class LastKingClass : public testing::TestWithParam<StoredSide> {};

// Fixing both kings lets the test reach six-man tables: only the other men run over the board, at
// most four of them instead of six. The price is that it checks just the top of the range; an
// index that is too large in an earlier king class would go unnoticed here.
TEST_P(LastKingClass, LargestLegalIndexEndsTheStoredSide) {
  const StoredSide &t = GetParam();
  // The index functions read these tables, so they are set up before the first call.
  EnumerationTables();
  const Material m(t.name);
  const bool whiteToMove = t.side == 0;
  // The reference king first: the last class is (d8, h8) with pawns, in the
  // board turned over (d1, h1) where an enumerator flips it, and (d4, h8)
  // without pawns.
  std::vector<std::pair<int, int>> kings = {{D4, H8}};
  // This replaces the pawnless pair. Pawns allow only the mirror between the d- and e-files, so
  // the reference king can be brought to files a to d but not to a lower rank, and d8 is the last
  // square. Without pawns all eight reflections apply and the king can be brought into the
  // triangle a1, d1, d4.
  if (HasPawns(m)) kings = {{D8, H8}, {D1, H1}};
  // Shared by both king pairs, because only one of the two orientations need contain the largest
  // index.
  INDEX largest = 0;
  uint64_t positions = 0;
  for (auto [reference, other] : kings) {
    // The reference king belongs to the side to move. For knk with black to move that puts the
    // black king on d4 and the white king on h8.
    const int wk = whiteToMove ? reference : other, bk = whiteToMove ? other : reference;
    // The visitor is also called for each en passant capture, which matters for the length: the
    // ordinary indices of kpkp end below 3838208, but its files hold 3863492 entries.
    ForEachLegalPosition(m, whiteToMove, wk, bk, [&](const TablePosition &p) {
      // ProbeOf sorts the men into the slots of the two square lists, which is the form the index
      // function takes.
      const INDEX index = ProbeOf(m, p).Call(t.function);
      positions++;
      if (index > largest) largest = index;
    });
  }
  // With no position visited, largest would stay 0 and look like a genuine index.
  EXPECT_GT(positions, 0u);
  // Indices start at 0, so the length is one more: the largest index of knk with white to move is
  // 26281 and the side holds 26282 entries.
  EXPECT_EQ(largest + 1, t.length) << t.name << " side " << t.side;
}

// clang-format off
const StoredSide stored[] = {
  {"kpk", 0, T21<1>::IndCalcW, 81664}, {"kpk", 1, T21<1>::IndCalcB, 84012},
  {"knk", 0, T21<2>::IndCalcW, 26282}, {"knk", 1, T21<2>::IndCalcB, 28644},
  {"kbk", 0, T21<3>::IndCalcW, 27243}, {"kbk", 1, T21<3>::IndCalcB, 28644},
  {"krk", 0, T21<4>::IndCalcW, 27030}, {"krk", 1, T21<4>::IndCalcB, 28644},
  {"kqk", 0, T21<5>::IndCalcW, 25629}, {"kqk", 1, T21<5>::IndCalcB, 28644},
  {"kpkp", 0, T22<1, 1>::IndCalcW, 3863492}, {"kpkp", 1, T22<1, 1>::IndCalcB, 3863492},
  {"knkp", 0, T22<2, 1>::IndCalcW, 4931904}, {"knkp", 1, T22<2, 1>::IndCalcB, 4981504},
  {"knkn", 0, T22<2, 2>::IndCalcW, 1603202}, {"knkn", 1, T22<2, 2>::IndCalcB, 1603202},
  {"kbkp", 0, T22<3, 1>::IndCalcW, 5112000}, {"kbkp", 1, T22<3, 1>::IndCalcB, 4981504},
  {"kbkn", 0, T22<3, 2>::IndCalcW, 1661823}, {"kbkn", 1, T22<3, 2>::IndCalcB, 1603202},
  {"kbkb", 0, T22<3, 3>::IndCalcW, 1661823}, {"kbkb", 1, T22<3, 3>::IndCalcB, 1661823},
  {"krkp", 0, T22<4, 1>::IndCalcW, 5072736}, {"krkp", 1, T22<4, 1>::IndCalcB, 4981504},
  {"krkn", 0, T22<4, 2>::IndCalcW, 1649196}, {"krkn", 1, T22<4, 2>::IndCalcB, 1603202},
  {"krkb", 0, T22<4, 3>::IndCalcW, 1649196}, {"krkb", 1, T22<4, 3>::IndCalcB, 1661823},
  {"krkr", 0, T22<4, 4>::IndCalcW, 1649196}, {"krkr", 1, T22<4, 4>::IndCalcB, 1649196},
  {"kqkp", 0, T22<5, 1>::IndCalcW, 4810080}, {"kqkp", 1, T22<5, 1>::IndCalcB, 4981504},
  {"kqkn", 0, T22<5, 2>::IndCalcW, 1563735}, {"kqkn", 1, T22<5, 2>::IndCalcB, 1603202},
  {"kqkb", 0, T22<5, 3>::IndCalcW, 1563735}, {"kqkb", 1, T22<5, 3>::IndCalcB, 1661823},
  {"kqkr", 0, T22<5, 4>::IndCalcW, 1563735}, {"kqkr", 1, T22<5, 4>::IndCalcB, 1649196},
  {"kqkq", 0, T22<5, 5>::IndCalcW, 1563735}, {"kqkq", 1, T22<5, 5>::IndCalcB, 1563735},
  {"kppk", 0, T31<1, 1>::IndCalcW, 1806671}, {"kppk", 1, T31<1, 1>::IndCalcB, 1912372},
  {"knpk", 0, T31<2, 1>::IndCalcW, 4648581}, {"knpk", 1, T31<2, 1>::IndCalcB, 5124732},
  {"knnk", 0, T31<2, 2>::IndCalcW, 735304}, {"knnk", 1, T31<2, 2>::IndCalcB, 873642},
  {"kbpk", 0, T31<3, 1>::IndCalcW, 4817128}, {"kbpk", 1, T31<3, 1>::IndCalcB, 5124732},
  {"kbnk", 0, T31<3, 2>::IndCalcW, 1550620}, {"kbnk", 1, T31<3, 2>::IndCalcB, 1747284},
  {"kbbk", 0, T31<3, 3>::IndCalcW, 789885}, {"kbbk", 1, T31<3, 3>::IndCalcB, 873642},
  {"krpk", 0, T31<4, 1>::IndCalcW, 4779530}, {"krpk", 1, T31<4, 1>::IndCalcB, 5124732},
  {"krnk", 0, T31<4, 2>::IndCalcW, 1538479}, {"krnk", 1, T31<4, 2>::IndCalcB, 1747284},
  {"krbk", 0, T31<4, 3>::IndCalcW, 1594560}, {"krbk", 1, T31<4, 3>::IndCalcB, 1747284},
  {"krrk", 0, T31<4, 4>::IndCalcW, 777300}, {"krrk", 1, T31<4, 4>::IndCalcB, 873642},
  {"kqpk", 0, T31<5, 1>::IndCalcW, 4533490}, {"kqpk", 1, T31<5, 1>::IndCalcB, 5124732},
  {"kqnk", 0, T31<5, 2>::IndCalcW, 1459616}, {"kqnk", 1, T31<5, 2>::IndCalcB, 1747284},
  {"kqbk", 0, T31<5, 3>::IndCalcW, 1512507}, {"kqbk", 1, T31<5, 3>::IndCalcB, 1747284},
  {"kqrk", 0, T31<5, 4>::IndCalcW, 1500276}, {"kqrk", 1, T31<5, 4>::IndCalcB, 1747284},
  {"kqqk", 0, T31<5, 5>::IndCalcW, 698739}, {"kqqk", 1, T31<5, 5>::IndCalcB, 873642},
  {"kppkp", 0, T32<1, 1, 1>::IndCalcW, 84219361}, {"kppkp", 1, T32<1, 1, 1>::IndCalcB, 89391280},
  {"knpkp", 0, T32<2, 1, 1>::IndCalcW, 219921779}, {"knpkp", 1, T32<2, 1, 1>::IndCalcB, 231758952},
  {"kbnpk", 0, T41<3, 2, 1>::IndCalcW, 274352939}, {"kbnpk", 1, T41<3, 2, 1>::IndCalcB, 307483920},
  {"kqqqk", 0, T41<5, 5, 5>::IndCalcW, 12479974}, {"kqqqk", 1, T41<5, 5, 5>::IndCalcB, 17472840},
  {"krnknn", 0, T33<4, 2, 2, 2>::IndCalcW, 2723107830}, {"krnknn", 1, T33<4, 2, 2, 2>::IndCalcB, 2602976160},
  {"krnkbn", 0, T33<4, 2, 3, 2>::IndCalcW, 5446215660}, {"krnkbn", 1, T33<4, 2, 3, 2>::IndCalcB, 5489194800},
  {"kppkpp", 0, T33<1, 1, 1, 1>::IndCalcW, 1917741812}, {"kppkpp", 1, T33<1, 1, 1, 1>::IndCalcBF, 1917741812},
  {"knpknp", 0, T33<2, 1, 2, 1>::IndCalcW, 12972508017}, {"knpknp", 1, T33<2, 1, 2, 1>::IndCalcBF, 12972508017},
  {"kqpkqp", 0, T33<5, 1, 5, 1>::IndCalcW, 12651597608}, {"kqpkqp", 1, T33<5, 1, 5, 1>::IndCalcBF, 12651597608},
  {"kpppkp", 0, T42<1, 1, 1, 1>::IndCalcW, 1196695343}, {"kpppkp", 1, T42<1, 1, 1, 1>::IndCalcB, 1348100424},
  {"kqqrkp", 0, T42<5, 5, 4, 1>::IndCalcW, 7680886080}, {"kqqrkp", 1, T42<5, 5, 4, 1>::IndCalcB, 8817262080},
  {"kbnpkb", 0, T42<3, 2, 1, 3>::IndCalcW, 16186823401}, {"kbnpkb", 1, T42<3, 2, 1, 3>::IndCalcB, 18096480000},
  {"kqqpkq", 0, T42<5, 5, 1, 5>::IndCalcW, 7297961576}, {"kqqpkq", 1, T42<5, 5, 1, 5>::IndCalcB, 8514011520},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Tables, LastKingClass, testing::ValuesIn(stored),
                         [](const testing::TestParamInfo<StoredSide> &info) {
                           // Test names must be unique and made of letters, digits and
                           // underscores; name and side together give that, as in kpk_side0. A
                           // second row for the same side would clash.
                           return std::string(info.param.name) + "_side" +
                                  std::to_string(info.param.side);
                         });

}  // namespace
