// Index functions of the six-man tables with three men against one: T42
// (KXYZ-KW). Sides exceed 2^32 positions, so products are formed in 64 bits.
#pragma once

#include "egtb/enpassant.h"
#include "egtb/enumerate.h"
#include "egtb/index_scheme.h"

// Computes a position's offset within one side of a table for three white men against one black
// man. The position is read into Men, and the side to move's men give the leading factor through
// an enumeration; the other side's placement is the last digit or digits. En passant positions
// form a second region whose base is the size of the ordinary one, so each multiplier must equal
// the exact count of the values below it. The tests for equal kinds and for pawns rely on the
// template order: equal kinds stand side by side and pawns come last, so a pawn X implies pawns Y
// and Z.
template <int X, int Y, int Z, int W>
struct T42 : tb_index::IndexFamily<T42<X, Y, Z, W>> {
  static constexpr int PAWN = tb_index::PAWN;
  static constexpr bool fPawns = Z == PAWN || W == PAWN;
  static constexpr bool fEnPassant = Z == PAWN && W == PAWN;
  // White's own pawns take this many of the 48 pawn squares, which leaves 48 - whitePawns for a
  // black pawn when white is to move.
  static constexpr INDEX whitePawns = (X == PAWN) + (Y == PAWN) + (Z == PAWN);

  static INDEX IndCalcW(const squaret *psqW, const squaret *psqB, squaret sqEnP, int fInvert) {
    return T42::template Index<true>(psqW, psqB, sqEnP, fInvert);
  }
  static INDEX IndCalcB(const squaret *psqW, const squaret *psqB, squaret sqEnP, int fInvert) {
    return T42::template Index<false>(psqW, psqB, sqEnP, fInvert);
  }

 private:
  friend struct tb_index::IndexFamily<T42>;

  struct Men {
    squaret wk, bk, x, y, z, w;
    uint64_t Pawns(bool white) const {
      if (!white) return W == PAWN ? tb_index::Bits(w) : 0;
      return (X == PAWN ? tb_index::Bits(x) : 0) | (Y == PAWN ? tb_index::Bits(y) : 0) |
             (Z == PAWN ? tb_index::Bits(z) : 0);
    }
    // Counts the white pawns on squares lower than s, so that numbering can close the gaps they
    // leave. The kind tests keep pieces out of the count.
    uint32_t WhitePawnsBelow(squaret s) const {
      return (X == PAWN && x < s) + (Y == PAWN && y < s) + (Z == PAWN && z < s);
    }
    uint64_t Occupied() const { return tb_index::Bits(wk, bk, x, y, z, w); }
  };

  static Men Read(const tb_index::Frame &f, const squaret *psqW, const squaret *psqB) {
    using tb_index::SlotInOrder;
    return Men{f(psqW[KING_SLOT]),
               f(psqB[KING_SLOT]),
               f(psqW[SlotInOrder<X, Y, Z>(0)]),
               f(psqW[SlotInOrder<X, Y, Z>(1)]),
               f(psqW[SlotInOrder<X, Y, Z>(2)]),
               f(psqB[MenSlot(W, 0)])};
  }

  // White to move: white's men enumerated, black's placed; black to move the
  // reverse.
  template <bool white>
  static INDEX Ordinary(const Men &m) {
    using namespace tb_index;
    if constexpr (white) {
      const INDEX e = TEnumerate3<X, Y, Z, fPawns, false>::Index(m.wk, m.x, m.y, m.z, m.bk);
      // Five men are already placed, so the last man has 64 - 5 = 59 squares.
      if constexpr (W != PAWN) return e * 59 + Free(m.w, m.wk, m.bk, m.x, m.y, m.z);
      // A black pawn is numbered from a2 = 8 and skips only white's pawns, not pieces or kings.
      // With w = 28 and white pawns on 8 and 35 the digit is 28 - 8 - 1 = 19.
      return e * (48 - whitePawns) + m.w - 8 - m.WhitePawnsBelow(m.w);
    } else {
      const INDEX e = TEnumerate1<W, fPawns, fPawns>::Index(m.bk, m.w, m.wk);
      return e * BlackToMoveMultiplier() + WhitePlacement(m);
    }
  }

  // a: the pawn squares open to white's pawns, less black's pawn.
  static constexpr INDEX a = 48 - (W == PAWN);
  // The number of placements of white's men below one enumerated black man; it must match the
  // range of WhitePlacement branch by branch. Two like pieces beside a pawn have 60 * 59 / 2 =
  // 1770 placements, unlike ones 3540. Without white pawns 61 squares are open: 61 * 60 * 59 =
  // 215940 for three kinds, half of that with one pair, and a sixth for three alike.
  static constexpr INDEX BlackToMoveMultiplier() {
    if constexpr (X == PAWN)
      return tb_index::Choose3(a);
    else if constexpr (Y == PAWN)
      return 59 * tb_index::Choose2(a);
    else if constexpr (Z == PAWN)
      return (X == Y ? 1770 : 3540) * a;
    else if constexpr (X == Y && Y == Z)
      return 35990;
    else if constexpr (X == Y || Y == Z)
      return 107970;
    else
      return 215940;
  }

  // White's men below black's enumerated man: pieces over the squares less
  // the kings, black's man, white's pawns and the pieces counted before; pawns
  // over the pawn squares less black's pawn, as the last digit.
  static INDEX WhitePlacement(const Men &m) {
    using namespace tb_index;
    const squaret wk = m.wk, bk = m.bk, w = m.w, x = m.x, y = m.y, z = m.z;
    // Black's pawn is left out of the pawn numbering only when there is one, which keeps the
    // result below a.
    auto pawn = [&](squaret s) { return W == PAWN ? FreePawn(s, w) : FreePawn(s); };
    if constexpr (X == PAWN) {
      return TripleNumber(pawn(x), pawn(y), pawn(z));
    } else if constexpr (Y == PAWN) {
      // The piece skips both kings, black's man and both pawns, so it has 59 numbers, the factor
      // used in BlackToMoveMultiplier.
      return (INDEX)Free(x, wk, bk, w, y, z) * Choose2(a) + PairNumber(pawn(y), pawn(z));
    } else if constexpr (Z == PAWN) {
      if constexpr (X == Y)
        return (INDEX)PairNumber(Free(x, wk, bk, w, z), Free(y, wk, bk, w, z)) * a + pawn(z);
      // Here x has 60 numbers and y, which also skips x, has 59. The largest value is 59 * 59 * a
      // + 58 * a + a - 1 = 3540 * a - 1, so the digits fill the multiplier exactly.
      return (INDEX)Free(x, wk, bk, w, z) * 59 * a + (INDEX)Free(y, wk, bk, w, z, x) * a + pawn(z);
    } else if constexpr (X == Y && Y == Z) {
      return TripleNumber(Free(x, wk, bk, w), Free(y, wk, bk, w), Free(z, wk, bk, w));
    } else if constexpr (Y == Z) {
      return (INDEX)Free(x, wk, bk, w) * 1770 +
             PairNumber(Free(y, wk, bk, w, x), Free(z, wk, bk, w, x));
    } else if constexpr (X == Y && W != PAWN) {  // the lesser piece first, yet the last digit
      // The pair skips z and so has 1770 numbers, while z ignores the pair and has 61; 1770 * 61 =
      // 107970.
      return (INDEX)PairNumber(Free(x, wk, bk, w, z), Free(y, wk, bk, w, z)) * 61 +
             Free(z, wk, bk, w);
    } else if constexpr (X == Y) {  // against a pawn the pair comes first
      // The pair is numbered over 61 squares, giving 1830 values, and z over the 59 left; 1830 *
      // 59 is again 107970, but the order of the digits differs from the branch above.
      return (INDEX)PairNumber(Free(x, wk, bk, w), Free(y, wk, bk, w)) * 59 +
             Free(z, wk, bk, w, x, y);
    } else {
      return (INDEX)Free(x, wk, bk, w) * 3540 + (INDEX)Free(y, wk, bk, w, x) * 59 +
             Free(z, wk, bk, w, x, y);
    }
  }

  // The en passant region, after the ordinary indices.
  static INDEX EnPassantW(const Men &m, squaret ep) {
    // The size of white's ordinary region with a black pawn: enumerated placements times that
    // pawn's squares. It must stay equal to what Ordinary<true> spans, or the two regions overlap.
    const INDEX ordinary = (INDEX)rgcTriplePawnPresent[X][Y][PAWN] * (48 - whitePawns);
    if constexpr (X == PAWN) {
      return ordinary + (INDEX)rgsHalfKings[m.wk][m.bk] * EP_RANGE_31 +
             IndEnPassant31W(m.x, m.y, m.z, m.w, ep);
    } else if constexpr (Y == PAWN) {
      return ordinary + (INDEX)TEnumerate1<X, true, false>::Index(m.wk, m.x, m.bk) * EP_RANGE_21 +
             IndEnPassant21W(m.y, m.z, m.w, ep);
    } else {
      return ordinary +
             (INDEX)TEnumerate2<X, Y, true, false>::Index(m.wk, m.x, m.y, m.bk) * EP_RANGE_11 +
             IndEnPassant11W(m.z, m.w, ep);
    }
  }

  static INDEX EnPassantB(const Men &m, squaret ep) {
    using namespace tb_index;
    const INDEX ordinary = (INDEX)rgcSinglePawnPresent[PAWN] * BlackToMoveMultiplier();
    const INDEX kings = rgsHalfKings[m.bk][m.wk];
    // The double step's origin lies one rank below the en passant square: 12 for ep = 20. Both
    // squares must be empty, so the pieces below are numbered without them.
    const squaret wk = m.wk, bk = m.bk, w = m.w, x = m.x, y = m.y, z = m.z, origin = ep - 8;
    if constexpr (X == PAWN) {
      // Three exchanges put the pawns in ascending order: 30, 20, 12 becomes 20, 30, 12, then 20,
      // 12, 30, then 12, 20, 30.
      squaret lo = x, mid = y, hi = z;
      if (mid < lo) std::swap(lo, mid);
      if (hi < mid) std::swap(mid, hi);
      if (mid < lo) std::swap(lo, mid);
      return ordinary + kings * EP_RANGE_31 + IndEnPassant31B(lo, mid, hi, w, ep);
    } else if constexpr (Y == PAWN) {
      const squaret lo = y < z ? y : z, hi = y < z ? z : y;
      // Kings, three pawns, ep and origin take seven squares, which leaves 57 for the piece.
      return ordinary + kings * (57 * EP_RANGE_21) +
             (INDEX)Free(x, wk, bk, w, y, z, ep, origin) * EP_RANGE_21 +
             IndEnPassant21B(lo, hi, w, ep);
    } else if constexpr (X == Y) {
      // With one white pawn fewer than in the branch above, 58 squares are open, so two like
      // pieces have 58 * 57 / 2 = 1653 placements.
      const uint32_t pair =
          PairNumber(Free(x, wk, bk, w, z, ep, origin), Free(y, wk, bk, w, z, ep, origin));
      return ordinary + kings * (Choose2(58) * EP_RANGE_11) + (INDEX)pair * EP_RANGE_11 +
             IndEnPassant11B(z, w, ep);
    } else {
      return ordinary + kings * (58 * 57 * EP_RANGE_11) +
             (INDEX)Free(x, wk, bk, w, z, ep, origin) * (57 * EP_RANGE_11) +
             (INDEX)Free(y, wk, bk, w, z, ep, origin, x) * EP_RANGE_11 + IndEnPassant11B(z, w, ep);
    }
  }
};
