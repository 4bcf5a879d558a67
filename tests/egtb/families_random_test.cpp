// Seeded random positions of every five- and six-man table: symmetry images,
// colour-reversed probes and men of one kind exchanged keep the index.
#include <gtest/gtest.h>

#include <random>

#include "all_tables.h"
#include "table_scan.h"

namespace {

// Tests the index functions by comparison instead of by known numbers: a random position is
// indexed, changed in a way that must not matter, and indexed again. TablesOfMen() supplies the
// tables, RandomLegalPosition() a position for the side to move, and ProbeOf() turns it into
// square lists. The men count is the test parameter, so five-man and six-man tables run as
// separate tests.
constexpr int POSITIONS_PER_SIDE = 200;

// XX means that there is no en passant square, so it must not go through the image function.
Probe Transformed(const Probe &p, squaret (*image)(squaret)) {
  Probe t = p;
  for (int i = 0; i < SQUARE_LIST_SIZE; i++)
    t.white.sq[i] = image(p.white.sq[i]), t.black.sq[i] = image(p.black.sq[i]);
  if (p.ep != XX) t.ep = image(p.ep);
  return t;
}
squaret MirrorFiles(squaret s) { return s ^ 7; }
squaret MirrorRanks(squaret s) { return s ^ 56; }
squaret Rotate(squaret s) { return s ^ 63; }
// File and rank change places: b1, square 1, becomes 1 * 8 + 0 = 8, which is a2.
squaret Transpose(squaret s) { return (s & 7) * 8 + (s >> 3); }

// Pawnless, a position whose kings both normalise onto the a1-h8 diagonal and
// its image in that diagonal keep different indices.
bool KingsOnTheDiagonal(const Probe &p, int side) {
  // The king of the side to move decides the reflection, and the same mask is then applied to the
  // other king.
  const squaret r = side ? p.black.sq[KING_SLOT] : p.white.sq[KING_SLOT];
  const squaret o = side ? p.white.sq[KING_SLOT] : p.black.sq[KING_SLOT];
  const squaret mask = rgsqReflectMaskYandX[r];
  return !rgfNotDiagonal[r ^ mask] && !rgfNotDiagonal[o ^ mask];
}

class RandomPositions : public testing::TestWithParam<int> {
 protected:
  void SetUp() override { EnumerationTables(); }
};

TEST_P(RandomPositions, SymmetriesColourReversalAndLikeMen) {
  // A fixed seed per men count repeats the same generator sequence in each run, so a failure can
  // be reproduced.
  std::mt19937 random(20261226u + GetParam());
  for (const TableFunctions &table : TablesOfMen(GetParam())) {
    const Material m(table.name.c_str());
    const bool pawns = HasPawns(m);
    for (int side = 0; side < 2; side++) {
      const PfnCalcIndex f = table.side[side];
      for (int n = 0; n < POSITIONS_PER_SIDE; n++) {
        TablePosition p = RandomLegalPosition(m, side == 0, random);
        const Probe probe = ProbeOf(m, p);
        const INDEX index = probe.Call(f);
        SCOPED_TRACE(table.name + " side " + std::to_string(side));
        EXPECT_EQ(Transformed(probe, MirrorFiles).Call(f), index);
        // Mirrored ranks with invert set describe the same position with the colours reversed, so
        // this holds with pawns as well.
        Probe reversed = Transformed(probe, MirrorRanks);
        reversed.invert = 1;
        EXPECT_EQ(reversed.Call(f), index);
        // These images would reverse a pawn's direction or turn it sideways; with pawns only the
        // file mirror keeps the index.
        if (!pawns) {
          EXPECT_EQ(Transformed(probe, MirrorRanks).Call(f), index);
          EXPECT_EQ(Transformed(probe, Rotate).Call(f), index);
          if (!KingsOnTheDiagonal(probe, side)) {
            EXPECT_EQ(Transformed(probe, Transpose).Call(f), index);
          }
        }
        for (int i = 3; i < m.count; i++)
          if (m.Alike(i, i - 1)) {
            TablePosition swapped = p;
            std::swap(swapped.sq[i], swapped.sq[i - 1]);
            EXPECT_EQ(ProbeOf(m, swapped).Call(f), index);
          }
        if (table.colourSymmetric && !pawns) {
          // Exchanging the lists is enough only without pawns; with them the board would have to
          // be turned too.
          EXPECT_EQ(table.side[1](probe.white, probe.black, XX, 0),
                    table.side[0](probe.black, probe.white, XX, 0));
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Men, RandomPositions, testing::Values(5, 6));

}  // namespace
