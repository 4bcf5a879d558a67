// The enumeration tables: published totals, king classes, square ranks and the
// enumerators' numbers for known king pairs.
#include "egtb/enumerate.h"

#include <gtest/gtest.h>

#include "chess.h"
#include "egtb_fixture.h"

namespace {

// Checks the enumeration tables that number a king pair together with one, two or three men, and
// the TEnumerate classes that read them. A number is built from the class of the two kings, the
// running total stored for that class, and the rank of each man among its legal squares. The tests
// go through these parts in turn, then check that like men may change places and what the
// inverting instances do. A test that needs the built tables calls EnumerationTables() first,
// which builds them once per process.
enum : int { p = 0, P = 1, N = 2, B = 3, R = 4, Q = 5 };

TEST(Enumeration, SingleTotalsMatchTheTableSizes) {
  EnumerationTables();
  const uint32_t with_pawns[] = {84012, 81664, 102748, 106500, 105684, 100212};
  for (int kind = 0; kind < MAN_KINDS; kind++)
    EXPECT_EQ(rgcSinglePawnPresent[kind], with_pawns[kind]) << kind;
  // The first two kinds are the pawns, which have no place in a pawnless table, so their totals
  // are 0.
  const uint32_t pawnless[] = {0, 0, 26282, 27243, 27036, 25635};
  for (int kind = 0; kind < MAN_KINDS; kind++)
    EXPECT_EQ(rgcSinglePawnless[kind], pawnless[kind]) << kind;
}

TEST(Enumeration, PairAndTripleTotals) {
  EnumerationTables();
  // Pairs are stored with the larger kind first, so i >= j in each row; a pawnless total of 0
  // belongs to a pair with a pawn.
  struct {
    int i, j;
    uint32_t with_pawns, pawnless;
  } pairs[] = {
      {p, p, 1912372, 0},       {P, P, 1806671, 0},       {N, P, 4648581, 0},
      {N, N, 2874826, 735304},  {B, P, 4817128, 0},       {B, N, 6062284, 1550621},
      {B, B, 3087990, 789885},  {R, P, 4779624, 0},       {R, N, 6014436, 1538479},
      {R, B, 6233400, 1594560}, {R, R, 3039726, 777639},  {Q, P, 4533584, 0},
      {Q, N, 5706344, 1459616}, {Q, B, 5912880, 1512507}, {Q, R, 5866128, 1500642},
      {Q, Q, 2732826, 699072},
  };
  for (auto c : pairs) {
    EXPECT_EQ(rgcPairPawnPresent[c.i][c.j], c.with_pawns) << c.i << c.j;
    EXPECT_EQ(rgcPairPawnless[c.i][c.j], c.pawnless) << c.i << c.j;
  }
  EXPECT_EQ(rgcTriplePawnPresent[p][p][p], 28388716u);
  EXPECT_EQ(rgcTriplePawnPresent[P][P][P], 26061704u);
  EXPECT_EQ(rgcTriplePawnPresent[N][P][P], 102898651u);
  EXPECT_EQ(rgcTriplePawnPresent[R][B][N], 354930000u);
  EXPECT_EQ(rgcTriplePawnPresent[Q][Q][Q], 48822000u);
  EXPECT_EQ(rgcTriplePawnless[N][N][N], 13486227u);
  EXPECT_EQ(rgcTriplePawnless[R][B][N], 90787360u);
  EXPECT_EQ(rgcTriplePawnless[Q][Q][Q], 12489057u);
  // Combinations that no table uses are not built.
  EXPECT_EQ(rgprgulPairPawnless[N][P], nullptr);
  EXPECT_EQ(rgcPairPawnPresent[P][p], 0u);
}

// Numbers run through the first king's squares, then the second's. King a1 has 60 partners, 0 to
// 59. King d8 has the last 58, from 1748 on, so h1 as the eighth is 1755. In the triangle a1 keeps
// only the 33 partners on or below the diagonal; b1 starts at 33, and a3 is its eleventh partner,
// 43.
TEST(Enumeration, KingClassesAreNumberedInSquareOrder) {
  EXPECT_EQ(rgsHalfKings[A1][C1], 0);
  EXPECT_EQ(rgsHalfKings[A1][H8], 59);
  EXPECT_EQ(rgsHalfKings[D8][H1], 1755);
  EXPECT_EQ(rgsHalfKings[D8][H8], HALF_KING_CLASSES - 1);
  EXPECT_EQ(rgsHalfKings[E1][A8], NOT_CANONICAL);
  EXPECT_EQ(rgsHalfKings[A1][B2], NOT_CANONICAL);
  EXPECT_EQ(rgsTriKings[A1][C1], 0);
  EXPECT_EQ(rgsTriKings[B1][A3], 43);
  EXPECT_EQ(rgsTriKings[D4][H8], TRI_KING_CLASSES - 1);
  EXPECT_EQ(rgsTriKings[A1][A3], NOT_CANONICAL);  // on the diagonal, k2 above it
  EXPECT_EQ(rgsTriKings[A2][D4], NOT_CANONICAL);  // a2 is outside the triangle
}

// A square is dropped if it is the king's own or if a man there would attack the king at once;
// distant sliders stay, since they may be blocked. For d4 this leaves kind 2 with 64 - 1 - 8 = 55
// squares and kind 3 with 64 - 1 - 4 = 59.
TEST(Enumeration, LegalSquareCountsAndRanks) {
  EnumerationTables();
  struct {
    int king;
    uint8_t counts[MAN_KINDS];
  } rows[] = {{A1, {48, 48, 61, 62, 61, 60}},
              {D4, {47, 45, 55, 59, 59, 55}},
              {H8, {48, 47, 61, 62, 61, 60}}};
  for (auto row : rows)
    for (int kind = 0; kind < MAN_KINDS; kind++)
      EXPECT_EQ(rgcLegal[kind][row.king], row.counts[kind]) << row.king << " " << kind;
  // A pawn on c3 or e3 would take on d4.
  EXPECT_EQ(rgprgsqPiece[P][D4 * 64 + C3], NO_RANK);
  EXPECT_EQ(rgprgsqPiece[P][D4 * 64 + E3], NO_RANK);
  EXPECT_EQ(rgprgsqPiece[p][D4 * 64 + C3], C3 - 8);
}

TEST(Enumeration, EnumeratorExamples) {
  EnumerationTables();
  EXPECT_EQ(rgsTriKings[C3][A1], 347);
  EXPECT_EQ(rgprgulSinglePawnless[N][347], 19698u);
  // g8 is square 62. Below it a1, c2 and b3 are not legal and c3 holds the other king, so its rank
  // is 58, and 19698 + 58 = 19756.
  EXPECT_EQ((TEnumerate1<N, false, false>::Index(C3, G8, A1)), 19756u);
  EXPECT_EQ(rgsHalfKings[B1][H8], 117);
  EXPECT_EQ(rgprgulSinglePawnPresent[P][117], 5358u);
  // d4 is square 27, or 19 once the first rank is left out; the king on b1 takes no pawn square,
  // so 5358 + 19 = 5377.
  EXPECT_EQ((TEnumerate1<P, true, false>::Index(B1, D4, H8)), 5377u);
}

TEST(Enumeration, MenOfOneKindInEitherOrder) {
  EnumerationTables();
  EXPECT_EQ((TEnumerate2<N, N, false, false>::Index(C3, G8, A5, A1)),
            (TEnumerate2<N, N, false, false>::Index(C3, A5, G8, A1)));
  EXPECT_EQ((TEnumerate2<p, p, true, true>::Index(B1, D4, E6, H8)),
            (TEnumerate2<p, p, true, true>::Index(B1, E6, D4, H8)));
  const uint32_t q = TEnumerate3<Q, Q, Q, false, false>::Index(C2, A8, H5, F1, G3);
  EXPECT_EQ((TEnumerate3<Q, Q, Q, false, false>::Index(C2, H5, F1, A8, G3)), q);
  EXPECT_EQ((TEnumerate3<Q, Q, Q, false, false>::Index(C2, F1, A8, H5, G3)), q);
  // Only the two like men change places; the first man has to keep its argument.
  EXPECT_EQ((TEnumerate3<R, B, B, true, false>::Index(A1, H5, B7, C8, D3)),
            (TEnumerate3<R, B, B, true, false>::Index(A1, H5, C8, B7, D3)));
}

TEST(Enumeration, InvertFlipsOnlyInstancesWithPawns) {
  EnumerationTables();
  EXPECT_EQ((TEnumerate1<R, true, true>::Index(B1, E5, H8)),
            (TEnumerate1<R, true, false>::Index(B1, E5, H8)));
  EXPECT_EQ((TEnumerate2<B, N, true, true>::Index(C2, E5, F7, H8)),
            (TEnumerate2<B, N, true, false>::Index(C2, E5, F7, H8)));
  // With a pawn the flipped instance numbers the position turned top to bottom.
  EXPECT_EQ((TEnumerate2<R, P, true, true>::Index(B1, E5, D7, H8)),
            (TEnumerate2<R, P, true, false>::Index(B8, E4, D2, H1)));
  // The flip gives kings d4 and a1 and a pawn on c6. The rank is C6 - 8 less 1, because the king
  // on d4 stands on a lower pawn square.
  EXPECT_EQ((TEnumerate1<p, true, true>::Index(D5, C3, A8)),
            rgprgulSinglePawnPresent[p][rgsHalfKings[D4][A1]] + (C6 - 8) - 1);
}

TEST(Enumeration, SecondInitialisationAllocatesNothing) {
  EnumerationTables();
  const int allocated = cbAllocated;
  uint8_t *const ranks = rgprgsqPiece[N];
  VInitEnumerations();
  // Equal counts alone would not rule out a rebuild in new memory, so the pointer is compared too.
  EXPECT_EQ(cbAllocated, allocated);
  EXPECT_EQ(rgprgsqPiece[N], ranks);
}

TEST(Enumeration, TablesTakeHalfAMegabyte) { EXPECT_EQ(EnumerationBytesOfFreshBuild(), 506400); }

}  // namespace
