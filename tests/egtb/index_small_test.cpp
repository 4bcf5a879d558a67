// Index functions of the three- and four-man tables: the published examples,
// largest indices and symmetries.
#include "egtb/index_small.h"

#include <gtest/gtest.h>

#include "chess.h"
#include "egtb_fixture.h"

namespace {

// Compares the index functions of the three- and four-man tables with worked numbers and with each
// other. Known examples and the largest indices come first, followed by pairs of probes that must
// share an index: mirror images, reversed colours, exchanged sides and pawns in either slot. The
// square lists are passed directly or through Probe, which also carries the en passant square and
// the invert flag. The fixture builds the enumeration tables first.
enum : int { PAWN = 1, KNIGHT = 2, BISHOP = 3, ROOK = 4, QUEEN = 5 };

using kpkp = T22<PAWN, PAWN>;
using krkr = T22<ROOK, ROOK>;
using kppk = T31<PAWN, PAWN>;

class SmallTables : public testing::Test {
 protected:
  void SetUp() override { EnumerationTables(); }
};

TEST_F(SmallTables, WorkedExamples) {
  const SquareList wk_f6_n_b1(F6, {{KNIGHT, B1}}), bk_h8(H8, {});
  // Turned by 180 degrees the kings stand on a1 and c3, class 12, and the knight on g8 has rank 62
  // - 2 = 60, so 12 * 62 + 60 = 804.
  EXPECT_EQ(T21<KNIGHT>::IndCalcB(wk_f6_n_b1, bk_h8, XX, 0), 804u);
  EXPECT_EQ(T21<KNIGHT>::IndCalcW(wk_f6_n_b1, bk_h8, XX, 0), 19756u);

  const SquareList w(G1, {{PAWN, E4}}), b(A8, {{PAWN, D7}});
  // After the file mirror the white pawn's number is 5377, and the black pawn on e7 has rank 52 -
  // 8 - 1 = 43, so 5377 * 47 + 43 = 252762.
  EXPECT_EQ(kpkp::IndCalcW(w, b, XX, 0), 252762u);
  const SquareList w_ep(G1, {{PAWN, E5}}), b_ep(A8, {{PAWN, D5}});
  // The region starts at 81664 * 47 = 3838208 and holds 14 captures per king class: 117 * 14 + 10
  // = 1648 is added.
  EXPECT_EQ(kpkp::IndCalcW(w_ep, b_ep, D6, 0), 3839856u);
}

TEST_F(SmallTables, LargestIndices) {
  // kpk, black to move: the last class (d8, h8 once turned) and the pawn on h7 once turned.
  EXPECT_EQ(T21<PAWN>::IndCalcB(SquareList(H1, {{PAWN, H2}}), SquareList(D1, {}), XX, 0), 84011u);
  // kpkp: class 1805 with the capture g5xh6.
  EXPECT_EQ(kpkp::IndCalcW(SquareList(D8, {{PAWN, G5}}), SquareList(H8, {{PAWN, H5}}), H6, 0),
            3863491u);
  EXPECT_EQ(kpkp::IndCalcB(SquareList(H8, {{PAWN, H4}}), SquareList(D8, {{PAWN, G4}}), H3, 0),
            3863491u);
}

// A position's mirror images, as square lists.
Probe Mirror(const Probe &p, squaret mask) {
  Probe m = p;
  for (int i = 0; i < SQUARE_LIST_SIZE; i++) m.white.sq[i] ^= mask, m.black.sq[i] ^= mask;
  if (p.ep != XX) m.ep ^= mask;
  return m;
}

TEST_F(SmallTables, MirrorImagesShareTheIndex) {
  const Probe kbpk{SquareList(C2, {{BISHOP, F5}, {PAWN, B4}}), SquareList(G7, {})};
  // With a pawn only the file mirror is allowed; kqkr below has none, so the masks 56 and 63 are
  // tried as well.
  for (PfnCalcIndex f : {&T31<BISHOP, PAWN>::IndCalcW, &T31<BISHOP, PAWN>::IndCalcB})
    EXPECT_EQ(kbpk.Call(f), Mirror(kbpk, 7).Call(f));
  const Probe kqkr{SquareList(C2, {{QUEEN, F5}}), SquareList(G7, {{ROOK, A1}})};
  for (PfnCalcIndex f : {&T22<QUEEN, ROOK>::IndCalcW, &T22<QUEEN, ROOK>::IndCalcB})
    for (squaret mask : {7u, 56u, 63u}) EXPECT_EQ(kqkr.Call(f), Mirror(kqkr, mask).Call(f));
}

TEST_F(SmallTables, ColourReversedProbeIsTheTurnedPosition) {
  // kqkp with the colours exchanged: the real black men in the white list.
  const Probe reversed{SquareList(G8, {{QUEEN, B3}}), SquareList(C4, {{PAWN, E2}}), XX, 1};
  const Probe turned{SquareList(G1, {{QUEEN, B6}}), SquareList(C5, {{PAWN, E7}})};
  for (PfnCalcIndex f : {&T22<QUEEN, PAWN>::IndCalcW, &T22<QUEEN, PAWN>::IndCalcB})
    EXPECT_EQ(reversed.Call(f), turned.Call(f));
}

TEST_F(SmallTables, ColourSymmetricBlackSideIsTheExchangedWhiteSide) {
  const SquareList a(B2, {{ROOK, H7}}), b(F6, {{ROOK, C1}});
  // Both functions get the same lists in opposite order, so the side to move comes first in each
  // normalisation.
  EXPECT_EQ(krkr::IndCalcB(a, b, XX, 0), krkr::IndCalcW(b, a, XX, 0));
}

TEST_F(SmallTables, PawnlessTablesIgnoreInvertAndEnPassant) {
  const Probe kbnk{SquareList(E4, {{BISHOP, C6}, {KNIGHT, G5}}), SquareList(A2, {})};
  Probe other = kbnk;
  other.ep = D6, other.invert = 1;
  for (PfnCalcIndex f : {&T31<BISHOP, KNIGHT>::IndCalcW, &T31<BISHOP, KNIGHT>::IndCalcB})
    EXPECT_EQ(kbnk.Call(f), other.Call(f));
}

TEST_F(SmallTables, PawnsInEitherSlot) {
  const SquareList a(B1, {{PAWN, C4}, {PAWN, F6}}), b(B1, {{PAWN, F6}, {PAWN, C4}}), k(H8, {});
  EXPECT_EQ(kppk::IndCalcW(a, k, XX, 0), kppk::IndCalcW(b, k, XX, 0));
  EXPECT_EQ(kppk::IndCalcB(a, k, XX, 0), kppk::IndCalcB(b, k, XX, 0));
}

}  // namespace
