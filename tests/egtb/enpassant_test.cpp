// En passant numbers and the en passant region of kpkp.
#include "egtb/enpassant.h"

#include <gtest/gtest.h>

#include "chess.h"
#include "egtb/index_small.h"
#include "egtb_fixture.h"

namespace {

enum : int { PAWN = 1, KNIGHT = 2 };
using kpkp = T22<PAWN, PAWN>;

TEST(EnPassantNumber, PublishedExamples) {
  EXPECT_EQ(IndEnPassant11W(E5, D5, D6), 3u);
  EXPECT_EQ(IndEnPassant11B(D4, E4, D3), 3u);
  EXPECT_EQ(IndEnPassant21W(C5, E5, D5, D6), 373u);
  EXPECT_EQ(IndEnPassant21W(E5, C5, D5, D6), 373u);
  EXPECT_EQ(IndEnPassant12B(D4, C4, E4, D3), 233u);
  EXPECT_EQ(IndEnPassant12B(D4, E4, C4, D3), 233u);
  EXPECT_EQ(IndEnPassant22W(C5, H2, D5, A7, D6), 22283u);
  EXPECT_EQ(IndEnPassant22W(H2, C5, A7, D5, D6), 22283u);
  EXPECT_EQ(IndEnPassant31W(E5, A2, B2, D5, D6), 3u);
  EXPECT_EQ(IndEnPassant31W(B2, E5, A2, D5, D6), 3u);
}

TEST(EnPassantNumber, CaptureNumbersCoverBothDirectionsAtTheEdges) {
  EXPECT_EQ(IndEnPassant11W(B5, A5, A6), 0u);   // b-pawn towards the a-file
  EXPECT_EQ(IndEnPassant11W(H5, G5, G6), 6u);   // h-pawn towards the a-file
  EXPECT_EQ(IndEnPassant11W(A5, B5, B6), 7u);   // a-pawn towards the h-file
  EXPECT_EQ(IndEnPassant11W(G5, H5, H6), 13u);  // g-pawn towards the h-file
  EXPECT_EQ(IndEnPassant11B(A4, B4, A3), 0u);
  EXPECT_EQ(IndEnPassant11B(H4, G4, H3), 13u);
}

class EnPassantRegion : public testing::Test {
 protected:
  void SetUp() override { EnumerationTables(); }
  static constexpr INDEX ordinary = 81664ull * 47;
};

TEST_F(EnPassantRegion, KpkpRegionFollowsTheOrdinaryIndices) {
  const SquareList w(G1, {{PAWN, E5}}), b(A8, {{PAWN, D5}});
  EXPECT_LT(kpkp::IndCalcW(w, b, XX, 0), ordinary);
  EXPECT_EQ(kpkp::IndCalcW(w, b, D6, 0), ordinary + 117 * 14 + 10);
  // The same capture with black to move and the colours reversed in the probe.
  const SquareList rw(G8, {{PAWN, E4}}), rb(A1, {{PAWN, D4}});
  EXPECT_EQ(kpkp::IndCalcW(rw, rb, D3, 1), ordinary + 117 * 14 + 10);
}

// A set-up position may hold a target that no pawn of the side to move can take
// (or no pawn that double-stepped): it is numbered as the position without it.
TEST_F(EnPassantRegion, TargetWithoutCapturerIsNumberedWithoutIt) {
  struct {
    SquareList white, black;
    squaret ep;
  } cases[] = {
      {SquareList(D8, {{PAWN, H4}}), SquareList(H8, {{PAWN, A5}}), A6},  // h4 is no neighbour
      {SquareList(D8, {{PAWN, A5}}), SquareList(H8, {{PAWN, H5}}), H6},  // a5 wraps onto h-file
      {SquareList(D8, {{PAWN, G5}}), SquareList(H8, {{PAWN, H4}}), H6},  // no pawn on h5
      {SquareList(D8, {{PAWN, G5}}), SquareList(H6, {{PAWN, H5}}), H6},  // king on the target
      {SquareList(H7, {{PAWN, G5}}), SquareList(D8, {{PAWN, H5}}), H6},  // king on the origin
      {SquareList(D8, {{PAWN, G5}}), SquareList(H8, {{PAWN, H5}}), H3},  // wrong rank
  };
  for (const auto &c : cases) {
    const INDEX index = kpkp::IndCalcW(c.white, c.black, c.ep, 0);
    EXPECT_EQ(index, kpkp::IndCalcW(c.white, c.black, XX, 0)) << c.ep;
    EXPECT_LT(index, ordinary);
  }
  EXPECT_EQ(kpkp::IndCalcB(SquareList(D1, {{PAWN, A4}}), SquareList(H1, {{PAWN, H4}}), A3, 0),
            kpkp::IndCalcB(SquareList(D1, {{PAWN, A4}}), SquareList(H1, {{PAWN, H4}}), XX, 0));
}

TEST_F(EnPassantRegion, TablesWithPawnsOnOneSideIgnoreTheSquare) {
  const SquareList w(G1, {{KNIGHT, C3}}), b(A8, {{PAWN, D5}});
  EXPECT_EQ((T22<KNIGHT, PAWN>::IndCalcW(w, b, D6, 0)), (T22<KNIGHT, PAWN>::IndCalcW(w, b, XX, 0)));
}

}  // namespace
