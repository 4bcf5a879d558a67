// Index functions of the six-man tables: the published examples, indices above
// 2^32 included.
#include <gtest/gtest.h>

#include "chess.h"
#include "egtb/index.h"
#include "egtb_fixture.h"

namespace {

// Compares the six-man index functions with known indices, several of them above 2^32, so a
// calculation cut to 32 bits would fail. The tests probe one position in several forms: with and
// without the en passant square, with like men exchanged, and with colours reversed. The forms
// that describe the same position must agree. The enumeration tables are built by the fixture
// before each test.
enum : int { PAWN = 1, KNIGHT = 2, BISHOP = 3, ROOK = 4, QUEEN = 5 };
using krpkbp = T33<ROOK, PAWN, BISHOP, PAWN>;
using kbnkpp = T33<BISHOP, KNIGHT, PAWN, PAWN>;
using kbpkbp = T33<BISHOP, PAWN, BISHOP, PAWN>;
using knppkp = T42<KNIGHT, PAWN, PAWN, PAWN>;
using kqqbkn = T42<QUEEN, QUEEN, BISHOP, KNIGHT>;
using kqqbkp = T42<QUEEN, QUEEN, BISHOP, PAWN>;

class SixMen : public testing::Test {
 protected:
  void SetUp() override { EnumerationTables(); }
};

TEST_F(SixMen, KrpkbpWhiteToMove) {
  const Probe a{SquareList(F2, {{ROOK, D1}, {PAWN, C4}}),
                SquareList(C7, {{BISHOP, B6}, {PAWN, E5}})};
  EXPECT_EQ(a.Call(krpkbp::IndCalcW), 2878977317ull);
  // The pawn on e5 can take the d5 pawn on d6, so the index lies in the en passant region;
  // clearing ep below brings it back among the ordinary ones.
  Probe b{SquareList(F2, {{ROOK, D1}, {PAWN, E5}}), SquareList(C7, {{BISHOP, B6}, {PAWN, D5}}), D6};
  EXPECT_EQ(b.Call(krpkbp::IndCalcW), 13272145004ull);
  b.ep = XX;
  EXPECT_EQ(b.Call(krpkbp::IndCalcW), 2878994014ull);
}

TEST_F(SixMen, KbnkppBlackToMoveTheKnightLeads) {
  const Probe d{SquareList(E2, {{BISHOP, B3}, {KNIGHT, F6}}),
                SquareList(C6, {{PAWN, A5}, {PAWN, H4}})};
  EXPECT_EQ(d.Call(kbnkpp::IndCalcB), 2173042055ull);
  const Probe swapped{SquareList(E2, {{BISHOP, B3}, {KNIGHT, F6}}),
                      SquareList(C6, {{PAWN, H4}, {PAWN, A5}})};
  EXPECT_EQ(swapped.Call(kbnkpp::IndCalcB), 2173042055ull);
}

TEST_F(SixMen, ColourSymmetricWithPawnsReadsTheReversedPosition) {
  const Probe e{SquareList(C1, {{BISHOP, D3}, {PAWN, E4}}),
                SquareList(G8, {{BISHOP, F6}, {PAWN, B5}})};
  EXPECT_EQ(e.Call(kbpkbp::IndCalcBF), 861725189u);
  // The colours are exchanged and each square mirrored top to bottom: c1 becomes c8, d3 d6, e4 e5.
  // IndCalcBF must reach the number that IndCalcW gives for this position, because the table is
  // read from its white side.
  const Probe reversed{SquareList(G1, {{BISHOP, F3}, {PAWN, B4}}),
                       SquareList(C8, {{BISHOP, D6}, {PAWN, E5}})};
  EXPECT_EQ(reversed.Call(kbpkbp::IndCalcW), 861725189u);
}

TEST_F(SixMen, KnppkpWhiteToMove) {
  Probe p{SquareList(G1, {{KNIGHT, E4}, {PAWN, B5}, {PAWN, H2}}), SquareList(E8, {{PAWN, C5}}), C6};
  // Cut to 32 bits this would become 4737290207 - 4294967296 = 442322911.
  EXPECT_EQ(p.Call(knppkp::IndCalcW), 4737290207ull);
  p.ep = XX;
  EXPECT_EQ(p.Call(knppkp::IndCalcW), 303011044u);
  Probe mirror{SquareList(G8, {{KNIGHT, E5}, {PAWN, B4}, {PAWN, H7}}), SquareList(E1, {{PAWN, C4}}),
               C3, 1};
  EXPECT_EQ(mirror.Call(knppkp::IndCalcW), 4737290207ull);
  mirror.ep = XX;
  EXPECT_EQ(mirror.Call(knppkp::IndCalcW), 303011044u);
}

TEST_F(SixMen, KnppkpBlackToMove) {
  Probe p{SquareList(G1, {{KNIGHT, C3}, {PAWN, D4}, {PAWN, A3}}), SquareList(E8, {{PAWN, E4}}), D3};
  EXPECT_EQ(p.Call(knppkp::IndCalcB), 5269870424ull);
  Probe swapped{SquareList(G1, {{KNIGHT, C3}, {PAWN, A3}, {PAWN, D4}}),
                SquareList(E8, {{PAWN, E4}}), D3};
  // The pawn that double-stepped is now in the second slot, and the capture has to be found there
  // too.
  EXPECT_EQ(swapped.Call(knppkp::IndCalcB), 5269870424ull);
  p.ep = XX;
  EXPECT_EQ(p.Call(knppkp::IndCalcB), 664535207u);
}

TEST_F(SixMen, TwoQueensAndABishopAgainstAKnightOrAPawn) {
  const Probe n{SquareList(E4, {{QUEEN, C6}, {QUEEN, G3}, {BISHOP, H1}}),
                SquareList(A2, {{KNIGHT, F7}})};
  // Black to move, so the black king and knight lead: 3541 * 107970 + 1101 * 61 + 53. The queens'
  // pair is 1101, the bishop 53, and 1770 * 61 = 107970 numbers belong to each knight position.
  EXPECT_EQ(n.Call(kqqbkn::IndCalcB), 382388984u);
  // The diagonal image takes kings a2 and e4 to b1 and d5 and the knight from f7 to g6, which
  // gives the arguments used here. Rank 38 of g6 is added to the base: 3503 + 38 = 3541.
  EXPECT_EQ(rgprgulSinglePawnless[KNIGHT][rgsTriKings[B1][D5]], 3503u);
  EXPECT_EQ((TEnumerate1<KNIGHT, false, false>::Index(B1, G6, D5)), 3541u);
  Probe other = n;
  // Neither argument may change the index of a table without pawns.
  other.invert = 1, other.ep = E3;
  EXPECT_EQ(other.Call(kqqbkn::IndCalcB), 382388984u);
  const Probe p{SquareList(B1, {{QUEEN, A7}, {QUEEN, H4}, {BISHOP, E2}}),
                SquareList(E8, {{PAWN, C4}})};
  EXPECT_EQ(p.Call(kqqbkp::IndCalcB), 1150071139u);
  const Probe swapped{SquareList(B1, {{QUEEN, H4}, {QUEEN, A7}, {BISHOP, E2}}),
                      SquareList(E8, {{PAWN, C4}})};
  EXPECT_EQ(swapped.Call(kqqbkp::IndCalcB), 1150071139u);
}

}  // namespace
