// Index functions of the three- and four-man tables: T21 (KX-K), T22 (KX-KY)
// and T31 (KXY-K). Template arguments are PIECE numbers, white's men first,
// each side's from the higher kind down.
#pragma once

#include "egtb/enpassant.h"
#include "egtb/enumerate.h"
#include "egtb/index_scheme.h"

// Numbers three- and four-man positions by ranking the kings, usually with some of the men, and
// adding a digit for a man or pair left over. T21 and T31 normalise and compute directly, because
// a lone black king rules out en passant; T22 goes through IndexFamily::Index, which calls Read
// and then chooses between Ordinary and the en passant functions. The mover's king is the
// reference throughout, so it must also be the first king handed to the enumerations and king
// tables.
template <int X>
struct T21 {
  static constexpr bool fPawns = X == tb_index::PAWN;

  static INDEX IndCalcW(const squaret *psqW, const squaret *psqB, squaret, int fInvert) {
    const tb_index::Frame f =
        tb_index::Normalising<fPawns>(psqW[KING_SLOT], psqB[KING_SLOT], fInvert);
    return TEnumerate1<X, fPawns, false>::Index(f(psqW[KING_SLOT]), f(psqW[MenSlot(X, 0)]),
                                                f(psqB[KING_SLOT]));
  }

  static INDEX IndCalcB(const squaret *psqW, const squaret *psqB, squaret, int fInvert) {
    const tb_index::Frame f =
        tb_index::Normalising<fPawns>(psqB[KING_SLOT], psqW[KING_SLOT], fInvert);
    const squaret wk = f(psqW[KING_SLOT]), bk = f(psqB[KING_SLOT]), x = f(psqW[MenSlot(X, 0)]);
    // White's pawn is passed as MAN_OTHER_PAWN because it belongs to the side that is not to move.
    if constexpr (fPawns) return TEnumerate1<MAN_OTHER_PAWN, true, true>::Index(bk, x, wk);
    // The kings leave 62 squares: with wk = 9, bk = 27 and x = 20 only wk lies below x, so the
    // digit is 19.
    return (INDEX)rgsTriKings[bk][wk] * 62 + tb_index::Free(x, wk, bk);
  }
};

// A white pawn may only be paired with a black pawn: fPawns looks at Y alone, and the X == PAWN
// branches number y as a pawn.
template <int X, int Y>
struct T22 : tb_index::IndexFamily<T22<X, Y>> {
  static constexpr int PAWN = tb_index::PAWN;
  static constexpr bool fPawns = Y == PAWN;
  static constexpr bool fEnPassant = X == PAWN;  // kpkp

  static INDEX IndCalcW(const squaret *psqW, const squaret *psqB, squaret sqEnP, int fInvert) {
    // The qualified name and the template keyword are needed because Index lives in a base class
    // that depends on the template parameters.
    return T22::template Index<true>(psqW, psqB, sqEnP, fInvert);
  }
  static INDEX IndCalcB(const squaret *psqW, const squaret *psqB, squaret sqEnP, int fInvert) {
    return T22::template Index<false>(psqW, psqB, sqEnP, fInvert);
  }

 private:
  friend struct tb_index::IndexFamily<T22>;

  struct Men {
    squaret wk, bk, x, y;
    uint64_t Pawns(bool white) const {
      return white ? (X == PAWN ? tb_index::Bits(x) : 0) : (Y == PAWN ? tb_index::Bits(y) : 0);
    }
    uint64_t Occupied() const { return tb_index::Bits(wk, bk, x, y); }
  };

  static Men Read(const tb_index::Frame &f, const squaret *psqW, const squaret *psqB) {
    return Men{f(psqW[KING_SLOT]), f(psqB[KING_SLOT]), f(psqW[MenSlot(X, 0)]),
               f(psqB[MenSlot(Y, 0)])};
  }

  // The side to move's man enumerated, the other one placed after it.
  template <bool white>
  static INDEX Ordinary(const Men &m) {
    using tb_index::Free;
    using tb_index::FreePawn;
    const squaret wk = m.wk, bk = m.bk, x = m.x, y = m.y;
    if constexpr (X == PAWN) {
      // The second pawn has 48 - 1 = 47 squares: x = 12 and y = 35 give y the digit 35 - 8 - 1 =
      // 26.
      if constexpr (white)
        return (INDEX)TEnumerate1<PAWN, true, false>::Index(wk, x, bk) * 47 + FreePawn(y, x);
      else
        return (INDEX)TEnumerate1<PAWN, true, true>::Index(bk, y, wk) * 47 + FreePawn(x, y);
    } else if constexpr (Y == PAWN) {
      // Here y runs over all 48 pawn squares without skipping x or the kings, so some numbers stay
      // unused. With black to move, x does skip all three placed men, which leaves 61 squares.
      if constexpr (white)
        return (INDEX)TEnumerate1<X, true, false>::Index(wk, x, bk) * 48 + FreePawn(y);
      else
        return (INDEX)TEnumerate1<PAWN, true, true>::Index(bk, y, wk) * 61 + Free(x, wk, bk, y);
    } else {
      if constexpr (white)
        return (INDEX)TEnumerate1<X, false, false>::Index(wk, x, bk) * 61 + Free(y, wk, bk, x);
      else
        return (INDEX)TEnumerate1<Y, false, false>::Index(bk, y, wk) * 61 + Free(x, wk, bk, y);
    }
  }

  // kpkp: the en passant region follows the 81664 x 47 ordinary indices.
  static INDEX EnPassantW(const Men &m, squaret ep) {
    // Each king pair owns a block of 14 indices, so the pawn term must stay below 14 or blocks
    // would overlap.
    return EnPassantBase() + rgsHalfKings[m.wk][m.bk] * 14 + IndEnPassant11W(m.x, m.y, ep);
  }
  static INDEX EnPassantB(const Men &m, squaret ep) {
    return EnPassantBase() + rgsHalfKings[m.bk][m.wk] * 14 + IndEnPassant11B(m.x, m.y, ep);
  }
  // One base serves both sides, as Ordinary multiplies by 47 for either mover when both men are
  // pawns.
  static INDEX EnPassantBase() { return (INDEX)rgcSinglePawnPresent[PAWN] * 47; }
};

template <int X, int Y>
struct T31 {
  static constexpr int PAWN = tb_index::PAWN;
  static constexpr bool fPawns = Y == PAWN;

  static INDEX IndCalcW(const squaret *psqW, const squaret *psqB, squaret, int fInvert) {
    const tb_index::Frame f =
        tb_index::Normalising<fPawns>(psqW[KING_SLOT], psqB[KING_SLOT], fInvert);
    return TEnumerate2<X, Y, fPawns, false>::Index(f(psqW[KING_SLOT]), f(psqW[MenSlot(X, 0)]),
                                                   f(psqW[SecondSlot()]), f(psqB[KING_SLOT]));
  }

  // Black has a lone king: white's pawns, if any, are numbered in its place.
  static INDEX IndCalcB(const squaret *psqW, const squaret *psqB, squaret, int fInvert) {
    using tb_index::Free;
    const tb_index::Frame f =
        tb_index::Normalising<fPawns>(psqB[KING_SLOT], psqW[KING_SLOT], fInvert);
    const squaret wk = f(psqW[KING_SLOT]), bk = f(psqB[KING_SLOT]);
    const squaret x = f(psqW[MenSlot(X, 0)]), y = f(psqW[SecondSlot()]);
    if constexpr (X == PAWN) {
      return TEnumerate2<MAN_OTHER_PAWN, MAN_OTHER_PAWN, true, true>::Index(bk, x, y, wk);
    } else if constexpr (Y == PAWN) {
      // White's piece goes on the 61 squares that the kings and the pawn leave.
      return (INDEX)TEnumerate1<MAN_OTHER_PAWN, true, true>::Index(bk, y, wk) * 61 +
             Free(x, wk, bk, y);
    } else if constexpr (X == Y) {
      // Like pieces form 62 * 61 / 2 = 1891 pairs; digits 19 and 30 give 19 + 435 = 454 in either
      // order.
      return (INDEX)rgsTriKings[bk][wk] * 1891 +
             tb_index::PairNumber(Free(x, wk, bk), Free(y, wk, bk));
    } else {
      // Unlike pieces keep their order, so y skips x and the radix is 62 * 61 = 3782.
      return (INDEX)rgsTriKings[bk][wk] * 3782 + Free(x, wk, bk) * 61 + Free(y, wk, bk, x);
    }
  }

 private:
  // With two men of one kind, slot 0 already holds x; reading it again would put both men on one
  // square.
  static constexpr int SecondSlot() { return X == Y ? MenSlot(X, 1) : MenSlot(Y, 0); }
};
