// Index functions of the five-man tables: the published examples.
#include "egtb/index_five.h"

#include <gtest/gtest.h>

#include "chess.h"
#include "egtb_fixture.h"

namespace {

// Compares the five-man index functions with known indices, with both sides to move. The cases
// cover en passant positions, which are numbered after all ordinary ones, probes with reversed
// colours, and like men given in either slot. Some expected values are written as products, which
// show how king class, pair and single man are combined. The fixture builds the enumeration tables
// before each test, since the index functions read them.
enum : int { PAWN = 1, KNIGHT = 2, BISHOP = 3, ROOK = 4, QUEEN = 5 };
using knpkp = T32<KNIGHT, PAWN, PAWN>;
using kppkp = T32<PAWN, PAWN, PAWN>;
using kbbnk = T41<BISHOP, BISHOP, KNIGHT>;
using kbnnk = T41<BISHOP, KNIGHT, KNIGHT>;
using kbnpk = T41<BISHOP, KNIGHT, PAWN>;
using krbnk = T41<ROOK, BISHOP, KNIGHT>;

class FiveMen : public testing::Test {
 protected:
  void SetUp() override { EnumerationTables(); }
};

TEST_F(FiveMen, KnpkpWhiteToMove) {
  const Probe p{SquareList(G1, {{KNIGHT, E4}, {PAWN, B5}}), SquareList(E8, {{PAWN, C5}}), C6};
  EXPECT_EQ(p.Call(knpkp::IndCalcW), 218573136u);
  // Without the target square the same men fall back into the ordinary region, far below the en
  // passant number.
  Probe without = p;
  without.ep = XX;
  EXPECT_EQ(without.Call(knpkp::IndCalcW), 13815961u);
  // The mirror position, black to move, probed with the colours reversed.
  Probe reversed{SquareList(G8, {{KNIGHT, E5}, {PAWN, B4}}), SquareList(E1, {{PAWN, C4}}), C3, 1};
  EXPECT_EQ(reversed.Call(knpkp::IndCalcW), 218573136u);
  reversed.ep = XX;
  EXPECT_EQ(reversed.Call(knpkp::IndCalcW), 13815961u);
}

TEST_F(FiveMen, KnpkpBlackToMove) {
  Probe p{SquareList(G1, {{KNIGHT, C3}, {PAWN, D4}}), SquareList(E8, {{PAWN, E4}}), D3};
  EXPECT_EQ(p.Call(knpkp::IndCalcB), 231712930u);
  p.ep = XX;
  EXPECT_EQ(p.Call(knpkp::IndCalcB), 29382539u);
}

TEST_F(FiveMen, KppkpPawnsInEitherSlotAndRegionBounds) {
  // White to move: 1806671 numbers for kings and pawn pair, times 48 - 2 = 46 squares for the
  // black pawn. Black to move: 81664 for kings and black pawn, times 47 * 46 / 2 = 1081 pairs on
  // the remaining squares. An index from these bounds on is an en passant one.
  const INDEX ordinaryW = 1806671ull * 46, ordinaryB = 81664ull * 1081;
  Probe a{SquareList(B1, {{PAWN, C5}, {PAWN, E5}}), SquareList(H8, {{PAWN, D5}}), D6};
  Probe b{SquareList(B1, {{PAWN, E5}, {PAWN, C5}}), SquareList(H8, {{PAWN, D5}}), D6};
  EXPECT_EQ(a.Call(kppkp::IndCalcW), b.Call(kppkp::IndCalcW));
  EXPECT_GE(a.Call(kppkp::IndCalcW), ordinaryW);
  EXPECT_LT(a.Call(kppkp::IndCalcW), 84219362u);
  a.ep = b.ep = XX;
  EXPECT_EQ(a.Call(kppkp::IndCalcW), b.Call(kppkp::IndCalcW));
  EXPECT_LT(a.Call(kppkp::IndCalcW), ordinaryW);
  Probe c{SquareList(B1, {{PAWN, D4}, {PAWN, A2}}), SquareList(H8, {{PAWN, E4}}), D3};
  Probe d{SquareList(B1, {{PAWN, A2}, {PAWN, D4}}), SquareList(H8, {{PAWN, E4}}), D3};
  EXPECT_EQ(c.Call(kppkp::IndCalcB), d.Call(kppkp::IndCalcB));
  EXPECT_GE(c.Call(kppkp::IndCalcB), ordinaryB);
  EXPECT_LT(c.Call(kppkp::IndCalcB), 89391280u);
}

TEST_F(FiveMen, KbbnkPairFirstBlackToMove) {
  const Probe p{SquareList(C3, {{BISHOP, D5}, {BISHOP, E5}, {KNIGHT, B6}}), SquareList(G7, {})};
  // The pair leads here: 231 * 113460 + 350 * 62 + 21 = 26230981, with the same 231, 350 and 21 as
  // in the kbnnk case below.
  EXPECT_EQ(p.Call(kbbnk::IndCalcB), 26230981u);
  const Probe swapped{SquareList(C3, {{BISHOP, E5}, {BISHOP, D5}, {KNIGHT, B6}}),
                      SquareList(G7, {})};
  EXPECT_EQ(swapped.Call(kbbnk::IndCalcB), 26230981u);
  // kbnnk numbers the same range the other way: the single piece (g3 once
  // normalised, 21) leads, the knights' pair (e4 26, d4 25: 350) follows.
  const Probe q{SquareList(C3, {{BISHOP, B6}, {KNIGHT, D5}, {KNIGHT, E5}}), SquareList(G7, {})};
  // Each king class holds 62 * 1830 = 113460 numbers, where 1830 = 61 * 60 / 2 counts the pairs on
  // the 61 squares left by the kings and the bishop. The knights' pair is 26 * 25 / 2 + 25 = 350.
  EXPECT_EQ(q.Call(kbnnk::IndCalcB), 231ull * 113460 + 21 * 1830 + 350);
}

TEST_F(FiveMen, KbnpkAndKrbnkExamples) {
  const Probe kbnp{SquareList(D1, {{BISHOP, F1}, {KNIGHT, C6}, {PAWN, E5}}), SquareList(H6, {})};
  EXPECT_EQ(kbnp.Call(kbnpk::IndCalcB), 87386321u);
  const Probe krbn{SquareList(E1, {{ROOK, A1}, {BISHOP, C4}, {KNIGHT, F3}}), SquareList(D6, {})};
  EXPECT_EQ(krbn.Call(krbnk::IndCalcW), 36494377u);
  // Class 187 is the kings after the file mirror, d1 and e6. Its total is the base of the index
  // above; the three men add the remaining 20321.
  EXPECT_EQ(rgprgulTriplePawnless[ROOK][BISHOP][KNIGHT][187], 36474056u);
}

}  // namespace
