// Index functions of the three- and four-man tables: T21 (KX-K), T22 (KX-KY)
// and T31 (KXY-K). Template arguments are PIECE numbers, white's men first,
// each side's from the higher kind down.
#pragma once

#include "egtb/enpassant.h"
#include "egtb/enumerate.h"
#include "egtb/index_scheme.h"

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
    if constexpr (fPawns) return TEnumerate1<MAN_OTHER_PAWN, true, true>::Index(bk, x, wk);
    return (INDEX)rgsTriKings[bk][wk] * 62 + tb_index::Free(x, wk, bk);
  }
};

template <int X, int Y>
struct T22 {
  static constexpr int PAWN = tb_index::PAWN;
  static constexpr bool fPawns = Y == PAWN;

  static INDEX IndCalcW(const squaret *psqW, const squaret *psqB, squaret sqEnP, int fInvert) {
    const tb_index::Frame f =
        tb_index::Normalising<fPawns>(psqW[KING_SLOT], psqB[KING_SLOT], fInvert);
    const squaret wk = f(psqW[KING_SLOT]), bk = f(psqB[KING_SLOT]);
    const squaret x = f(psqW[MenSlot(X, 0)]), y = f(psqB[MenSlot(Y, 0)]);
    if constexpr (X == PAWN) {
      const squaret ep =
          tb_index::CheckedEnPassant(f.EnPassant(sqEnP), true, tb_index::Bits(x), tb_index::Bits(y),
                                     tb_index::Bits(wk, bk, x, y));
      if (ep != XX) return EnPassantBase() + rgsHalfKings[wk][bk] * 14 + IndEnPassant11W(x, y, ep);
      return (INDEX)TEnumerate1<PAWN, true, false>::Index(wk, x, bk) * 47 +
             tb_index::FreePawn(y, x);
    } else if constexpr (Y == PAWN) {
      return (INDEX)TEnumerate1<X, true, false>::Index(wk, x, bk) * 48 + tb_index::FreePawn(y);
    } else {
      return (INDEX)TEnumerate1<X, false, false>::Index(wk, x, bk) * 61 +
             tb_index::Free(y, wk, bk, x);
    }
  }

  static INDEX IndCalcB(const squaret *psqW, const squaret *psqB, squaret sqEnP, int fInvert) {
    const tb_index::Frame f =
        tb_index::Normalising<fPawns>(psqB[KING_SLOT], psqW[KING_SLOT], fInvert);
    const squaret wk = f(psqW[KING_SLOT]), bk = f(psqB[KING_SLOT]);
    const squaret x = f(psqW[MenSlot(X, 0)]), y = f(psqB[MenSlot(Y, 0)]);
    if constexpr (X == PAWN) {
      const squaret ep =
          tb_index::CheckedEnPassant(f.EnPassant(sqEnP), false, tb_index::Bits(y),
                                     tb_index::Bits(x), tb_index::Bits(wk, bk, x, y));
      if (ep != XX) return EnPassantBase() + rgsHalfKings[bk][wk] * 14 + IndEnPassant11B(x, y, ep);
    }
    if constexpr (fPawns) {
      return (INDEX)TEnumerate1<PAWN, true, true>::Index(bk, y, wk) * (X == PAWN ? 47 : 61) +
             (X == PAWN ? tb_index::FreePawn(x, y) : tb_index::Free(x, wk, bk, y));
    } else {
      return (INDEX)TEnumerate1<Y, false, false>::Index(bk, y, wk) * 61 +
             tb_index::Free(x, wk, bk, y);
    }
  }

 private:
  // kpkp: the en passant region follows the 81664 x 47 ordinary indices.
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
      return (INDEX)TEnumerate1<MAN_OTHER_PAWN, true, true>::Index(bk, y, wk) * 61 +
             Free(x, wk, bk, y);
    } else if constexpr (X == Y) {
      return (INDEX)rgsTriKings[bk][wk] * 1891 +
             tb_index::PairNumber(Free(x, wk, bk), Free(y, wk, bk));
    } else {
      return (INDEX)rgsTriKings[bk][wk] * 3782 + Free(x, wk, bk) * 61 + Free(y, wk, bk, x);
    }
  }

 private:
  static constexpr int SecondSlot() { return X == Y ? MenSlot(X, 1) : MenSlot(Y, 0); }
};
