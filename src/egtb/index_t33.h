// Index functions of the six-man tables with two men besides each king: T33
// (KXY-KZW). Sides exceed 2^32 positions, so products are formed in 64 bits.
#pragma once

#include "egtb/enpassant.h"
#include "egtb/enumerate.h"
#include "egtb/index_scheme.h"

template <int X, int Y, int Z, int W>
struct T33 : tb_index::IndexFamily<T33<X, Y, Z, W>> {
  static constexpr int PAWN = tb_index::PAWN;
  static constexpr bool fPawns = Y == PAWN || W == PAWN;
  static constexpr bool fEnPassant = Y == PAWN && W == PAWN;

  static INDEX IndCalcW(const squaret *psqW, const squaret *psqB, squaret sqEnP, int fInvert) {
    return T33::template Index<true>(psqW, psqB, sqEnP, fInvert);
  }
  static INDEX IndCalcB(const squaret *psqW, const squaret *psqB, squaret sqEnP, int fInvert) {
    return T33::template Index<false>(psqW, psqB, sqEnP, fInvert);
  }

  // Side 1 of the colour-symmetric tables with pawns: the colour-reversed
  // position with white to move, read from side 0.
  static INDEX IndCalcBF(const squaret *psqW, const squaret *psqB, squaret sqEnP, int fInvert) {
    return IndCalcW(psqB, psqW, sqEnP, !fInvert);
  }

 private:
  friend struct tb_index::IndexFamily<T33>;

  struct Men {
    squaret wk, bk, x, y, z, w;
    uint64_t Pawns(bool white) const {
      return white ? (X == PAWN ? tb_index::Bits(x) : 0) | (Y == PAWN ? tb_index::Bits(y) : 0)
                   : (Z == PAWN ? tb_index::Bits(z) : 0) | (W == PAWN ? tb_index::Bits(w) : 0);
    }
    uint64_t Occupied() const { return tb_index::Bits(wk, bk, x, y, z, w); }
  };

  static Men Read(const tb_index::Frame &f, const squaret *psqW, const squaret *psqB) {
    using tb_index::SlotInOrder;
    return Men{f(psqW[KING_SLOT]),
               f(psqB[KING_SLOT]),
               f(psqW[SlotInOrder<X, Y>(0)]),
               f(psqW[SlotInOrder<X, Y>(1)]),
               f(psqB[SlotInOrder<Z, W>(0)]),
               f(psqB[SlotInOrder<Z, W>(1)])};
  }

  // The side to move's men enumerated, the other side's placed.
  template <bool white>
  static INDEX Ordinary(const Men &m) {
    if constexpr (white)
      return Ordinary<X, Y, Z, W, false>(m.wk, m.x, m.y, m.bk, m.z, m.w);
    else
      return Ordinary<Z, W, X, Y, fPawns>(m.bk, m.z, m.w, m.wk, m.x, m.y);
  }

  // M: the placements of the other side's men (o1, o2), n the pawns of the side
  // to move (s1, s2).
  template <int S1, int S2, int O1, int O2>
  static constexpr INDEX Placements() {
    constexpr INDEX n = (S1 == PAWN) + (S2 == PAWN);
    if constexpr (O1 == PAWN)
      return tb_index::Choose2(48 - n);
    else if constexpr (O2 == PAWN)
      return (48 - n) * 59;
    else if constexpr (O1 == O2)
      return 1770;
    else
      return 3540;
  }

  // The ordinary index: the side to move's men enumerated, the other side's
  // placed. A pawn of the other side takes its number among the pawn squares
  // less the side to move's pawns only.
  template <int S1, int S2, int O1, int O2, bool fFlip>
  static INDEX Ordinary(squaret kS, squaret s1, squaret s2, squaret kO, squaret o1, squaret o2) {
    using namespace tb_index;
    const INDEX e = TEnumerate2<S1, S2, fPawns, fFlip>::Index(kS, s1, s2, kO);
    auto pawn = [&](squaret s) {
      return s - 8 - ((S1 == PAWN && s1 < s) + (S2 == PAWN && s2 < s));
    };
    INDEX q;
    if constexpr (O1 == PAWN) {
      q = PairNumber(pawn(o1), pawn(o2));
    } else if constexpr (O2 == PAWN) {
      q = (INDEX)pawn(o2) * 59 + Free(o1, kS, s1, s2, kO, o2);
    } else if constexpr (O1 == O2) {
      q = PairNumber(Free(o1, kS, s1, s2, kO), Free(o2, kS, s1, s2, kO));
    } else if constexpr (fPawns) {  // the lower kind is the more significant digit
      q = (INDEX)Free(o2, kS, s1, s2, kO) * 59 + Free(o1, kS, s1, s2, kO, o2);
    } else {
      q = (INDEX)Free(o1, kS, s1, s2, kO) * 59 + Free(o2, kS, s1, s2, kO, o1);
    }
    return e * Placements<S1, S2, O1, O2>() + q;
  }

  // The number of a piece among the 57 squares the five other men, the en
  // passant square and the origin of the double step leave.
  static uint32_t PieceBesideEnPassant(squaret q, uint32_t free, squaret ep, squaret origin) {
    return free - (ep < q) - (origin < q);
  }

  static INDEX EnPassantW(const Men &m, squaret ep) {
    const INDEX ordinary = (INDEX)rgcPairPawnPresent[X][Y] * Placements<X, Y, Z, W>();
    if constexpr (X == PAWN) {  // kppkpp
      return ordinary + (INDEX)rgsHalfKings[m.wk][m.bk] * EP_RANGE_22 +
             IndEnPassant22W(m.x, m.y, m.z, m.w, ep);
    } else if constexpr (Z == PAWN) {  // white piece and pawn against two pawns
      return ordinary + (INDEX)TEnumerate1<X, true, false>::Index(m.wk, m.x, m.bk) * EP_RANGE_21 +
             IndEnPassant12W(m.y, m.z, m.w, ep);
    } else {
      const uint32_t z =
          PieceBesideEnPassant(m.z, tb_index::Free(m.z, m.wk, m.x, m.y, m.bk, m.w), ep, ep + 8);
      return ordinary + (INDEX)TEnumerate1<X, true, false>::Index(m.wk, m.x, m.bk) * 798 +
             (INDEX)z * EP_RANGE_11 + IndEnPassant11W(m.y, m.w, ep);
    }
  }

  static INDEX EnPassantB(const Men &m, squaret ep) {
    const INDEX ordinary = (INDEX)rgcPairPawnPresent[Z][W] * Placements<Z, W, X, Y>();
    const uint32_t x =
        PieceBesideEnPassant(m.x, tb_index::Free(m.x, m.wk, m.y, m.bk, m.z, m.w), ep, ep - 8);
    if constexpr (Z == PAWN) {  // two black pawns against a white piece and pawn
      return ordinary + (INDEX)rgsHalfKings[m.bk][m.wk] * (57 * EP_RANGE_21) +
             (INDEX)x * EP_RANGE_21 + IndEnPassant12B(m.y, m.z, m.w, ep);
    } else {
      return ordinary + (INDEX)TEnumerate1<Z, true, true>::Index(m.bk, m.z, m.wk) * 798 +
             (INDEX)x * EP_RANGE_11 + IndEnPassant11B(m.y, m.w, ep);
    }
  }
};
