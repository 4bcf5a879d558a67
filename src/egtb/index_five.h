// Index functions of the five-man tables: T32 (KXY-KZ) and T41 (KXYZ-K).
// Template arguments are PIECE numbers, white's men first, each side's from the
// higher kind down.
#pragma once

#include "egtb/enpassant.h"
#include "egtb/enumerate.h"
#include "egtb/index_scheme.h"

// Turns a five-man position into one table index, with a separate formula for each side to move.
// T32 goes through IndexFamily::Index, which normalises on the mover's king, calls Read, and picks
// EnPassantW or EnPassantB when the capture is there, else Ordinary. T41 does these steps itself
// and has no en passant branch, since black holds only a king. Both build a mixed-radix number: an
// enumeration or king class leads and the placed men are lower digits, so a multiplier must equal
// the count of values the digits below it can take.
template <int X, int Y, int Z>
struct T32 : tb_index::IndexFamily<T32<X, Y, Z>> {
  static constexpr int PAWN = tb_index::PAWN;
  // X need not be tested: white's men come from the higher kind down, so a pawn in X means one in
  // Y too.
  static constexpr bool fPawns = Y == PAWN || Z == PAWN;
  static constexpr bool fEnPassant = Y == PAWN && Z == PAWN;
  static constexpr uint32_t whitePawns = (X == PAWN) + (Y == PAWN);

  static INDEX IndCalcW(const squaret *psqW, const squaret *psqB, squaret sqEnP, int fInvert) {
    return T32::template Index<true>(psqW, psqB, sqEnP, fInvert);
  }
  static INDEX IndCalcB(const squaret *psqW, const squaret *psqB, squaret sqEnP, int fInvert) {
    return T32::template Index<false>(psqW, psqB, sqEnP, fInvert);
  }

 private:
  friend struct tb_index::IndexFamily<T32>;

  struct Men {
    squaret wk, bk, x, y, z;
    uint64_t Pawns(bool white) const {
      if (!white) return Z == PAWN ? tb_index::Bits(z) : 0;
      return (X == PAWN ? tb_index::Bits(x) : 0) | (Y == PAWN ? tb_index::Bits(y) : 0);
    }
    uint64_t Occupied() const { return tb_index::Bits(wk, bk, x, y, z); }
    // White's pawns below z are skipped: z = 20 with one white pawn on 12 gives 20 - 8 - 1 = 11.
    // Pieces and kings are not skipped, so numbers that would put z on them stay unused.
    uint32_t BlackPawnAmongWhite() const {
      return z - 8 - ((X == PAWN && x < z) + (Y == PAWN && y < z));
    }
  };

  static Men Read(const tb_index::Frame &f, const squaret *psqW, const squaret *psqB) {
    // Two white men of one kind take successive slots of that kind; Z is black's only man and
    // takes its first.
    return Men{f(psqW[KING_SLOT]), f(psqB[KING_SLOT]), f(psqW[tb_index::SlotInOrder<X, Y>(0)]),
               f(psqW[tb_index::SlotInOrder<X, Y>(1)]), f(psqB[MenSlot(Z, 0)])};
  }

  // White to move: white's men enumerated, black's placed; black to move the
  // reverse.
  template <bool white>
  static INDEX Ordinary(const Men &m) {
    using namespace tb_index;
    if constexpr (white) {
      const INDEX e = TEnumerate2<X, Y, fPawns, false>::Index(m.wk, m.x, m.y, m.bk);
      // Four men are already placed, which leaves z 64 - 4 = 60 squares.
      if constexpr (Z != PAWN) return e * 60 + Free(m.z, m.wk, m.bk, m.x, m.y);
      return e * (48 - whitePawns) + m.BlackPawnAmongWhite();
    } else {
      const INDEX e = TEnumerate1<Z, fPawns, fPawns>::Index(m.bk, m.z, m.wk);
      return e * BlackToMoveMultiplier() + WhitePlacement(m);
    }
  }

  // F: the pawn squares open to white's pawns, less black's pawn.
  static constexpr INDEX F = 48 - (Z == PAWN);
  // Must branch exactly as WhitePlacement does, since it is the count of that function's values.
  // With a black pawn F is 47: two white pawns give 47 * 46 / 2 = 1081, a piece and a pawn 60 * 47
  // = 2820. Two like pieces give 61 * 60 / 2 = 1830, unlike ones 61 * 60 = 3660.
  static constexpr INDEX BlackToMoveMultiplier() {
    if constexpr (X == PAWN)
      return tb_index::Choose2(F);
    else if constexpr (Y == PAWN)
      return 60 * F;
    else if constexpr (X == Y)
      return 1830;
    else
      return 3660;
  }

  static INDEX WhitePlacement(const Men &m) {
    using namespace tb_index;
    const squaret wk = m.wk, bk = m.bk, x = m.x, y = m.y, z = m.z;
    auto pawnOfWhite = [&](squaret s) { return Z == PAWN ? FreePawn(s, z) : FreePawn(s); };
    if constexpr (X == PAWN) {
      return PairNumber(pawnOfWhite(x), pawnOfWhite(y));
    } else if constexpr (Y == PAWN) {
      return (INDEX)Free(x, wk, bk, z, y) * F + pawnOfWhite(y);
    } else if constexpr (X == Y) {
      // Both digits skip the same three men and not each other, so exchanging x and y leaves the
      // number unchanged.
      return PairNumber(Free(x, wk, bk, z), Free(y, wk, bk, z));
    } else {
      // The largest value is 60 * 60 + 59 = 3659, one below the multiplier.
      return (INDEX)Free(x, wk, bk, z) * 60 + Free(y, wk, bk, z, x);
    }
  }

  // The en passant region, after the ordinary indices.
  static INDEX EnPassantW(const Men &m, squaret ep) {
    if constexpr (X == PAWN) {
      // The first term is the size of the ordinary region: two white pawns leave black's pawn 48 -
      // 2 = 46 squares, and one leaves the 47 used in the other branch.
      return (INDEX)rgcPairPawnPresent[PAWN][PAWN] * 46 +
             (INDEX)rgsHalfKings[m.wk][m.bk] * EP_RANGE_21 +
             IndEnPassant21W(m.x, m.y, m.z, ep);  // slots 0 and 1
    } else {
      return (INDEX)rgcPairPawnPresent[X][PAWN] * 47 +
             (INDEX)TEnumerate1<X, true, false>::Index(m.wk, m.x, m.bk) * EP_RANGE_11 +
             IndEnPassant11W(m.y, m.z, ep);
    }
  }

  static INDEX EnPassantB(const Men &m, squaret ep) {
    // IndexFamily comes here only when Y and Z are both pawns, so F is 47 and this is where the
    // ordinary indices for black to move end.
    const INDEX ordinary = (INDEX)rgcSinglePawnPresent[PAWN] * BlackToMoveMultiplier();
    const INDEX kings = rgsHalfKings[m.bk][m.wk];
    if constexpr (X == PAWN) {
      // Sorted so that the order in which psqW lists the two pawns cannot change the index.
      const squaret lo = m.x < m.y ? m.x : m.y, hi = m.x < m.y ? m.y : m.x;
      return ordinary + kings * EP_RANGE_21 + IndEnPassant21B(lo, hi, m.z, ep);
    } else {
      // White's piece over the 58 squares the other men, ep and the origin leave.
      const uint32_t piece =
          tb_index::Free(m.x, m.wk, m.bk, m.y, m.z) - (ep < m.x) - (ep - 8 < m.x);
      // With kings on 4 and 60, pawns on 28 and 27, ep = 20 and x = 40, piece is 40 - 3 - 2 = 35.
      return ordinary + kings * (58 * EP_RANGE_11) + (INDEX)piece * EP_RANGE_11 +
             IndEnPassant11B(m.y, m.z, ep);
    }
  }
};

template <int X, int Y, int Z>
struct T41 {
  static constexpr int PAWN = tb_index::PAWN;
  static constexpr bool fPawns = Z == PAWN;

  static INDEX IndCalcW(const squaret *psqW, const squaret *psqB, squaret, int fInvert) {
    const tb_index::Frame f =
        tb_index::Normalising<fPawns>(psqW[KING_SLOT], psqB[KING_SLOT], fInvert);
    const Men m = Read(f, psqW, psqB);
    return TEnumerate3<X, Y, Z, fPawns, false>::Index(m.wk, m.x, m.y, m.z, m.bk);
  }

  // Black has a lone king: white's pawns are numbered in its place, white's
  // pieces placed after them; pawnless the king class leads.
  static INDEX IndCalcB(const squaret *psqW, const squaret *psqB, squaret, int fInvert) {
    using namespace tb_index;
    // Black moves, so its king is the reference here and also the first argument of the
    // enumerations and of rgsTriKings.
    const Frame f = Normalising<fPawns>(psqB[KING_SLOT], psqW[KING_SLOT], fInvert);
    const Men m = Read(f, psqW, psqB);
    const squaret wk = m.wk, bk = m.bk, x = m.x, y = m.y, z = m.z;
    if constexpr (X == PAWN) {
      return TEnumerate3<MAN_OTHER_PAWN, MAN_OTHER_PAWN, MAN_OTHER_PAWN, true, true>::Index(
          bk, x, y, z, wk);
    } else if constexpr (Y == PAWN) {
      const INDEX e = TEnumerate2<MAN_OTHER_PAWN, MAN_OTHER_PAWN, true, true>::Index(bk, y, z, wk);
      return e * 60 + Free(x, wk, bk, y, z);
    } else if constexpr (Z == PAWN) {
      const INDEX e = TEnumerate1<MAN_OTHER_PAWN, true, true>::Index(bk, z, wk);
      // Three men are placed, so x and y share 61 squares: 61 * 60 / 2 = 1830 pairs.
      if constexpr (X == Y) return e * 1830 + PairNumber(Free(x, wk, bk, z), Free(y, wk, bk, z));
      return e * 3660 + Free(x, wk, bk, z) * 60 + Free(y, wk, bk, z, x);
    } else {
      const INDEX k = rgsTriKings[bk][wk];
      // Tested first because three like men also satisfy Y == Z, where singling out x would give
      // one position several indices. The triples on 62 squares number 62 * 61 * 60 / 6 = 37820.
      if constexpr (X == Y && Y == Z) {
        return k * 37820 + TripleNumber(Free(x, wk, bk), Free(y, wk, bk), Free(z, wk, bk));
      } else if constexpr (Y == Z) {  // the single piece first and most significant
        // x has 62 squares and the pair 1830 placements on the 61 left, hence 62 * 1830 = 113460.
        return k * 113460 + Free(x, wk, bk) * 1830 +
               PairNumber(Free(y, wk, bk, x), Free(z, wk, bk, x));
      } else if constexpr (X == Y) {  // the single piece first, yet the last digit
        // The pair skips z but z does not skip the pair, so z keeps 62 values.
        return k * 113460 + PairNumber(Free(x, wk, bk, z), Free(y, wk, bk, z)) * 62 +
               Free(z, wk, bk);
      } else {
        // Each man skips those before it: 62 * 61 * 60 = 226920.
        return k * 226920 + Free(x, wk, bk) * 3660 + Free(y, wk, bk, x) * 60 +
               Free(z, wk, bk, x, y);
      }
    }
  }

 private:
  struct Men {
    squaret wk, bk, x, y, z;
  };
  static Men Read(const tb_index::Frame &f, const squaret *psqW, const squaret *psqB) {
    using tb_index::SlotInOrder;
    return Men{f(psqW[KING_SLOT]), f(psqB[KING_SLOT]), f(psqW[SlotInOrder<X, Y, Z>(0)]),
               f(psqW[SlotInOrder<X, Y, Z>(1)]), f(psqW[SlotInOrder<X, Y, Z>(2)])};
  }
};
