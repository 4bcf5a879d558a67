// The steps every tablebase index function shares: the normalising
// orientation, the mixed-radix digits of the men placed after the enumerated
// ones, and the driver of the families with en passant positions.
#pragma once

#include <cstdint>
#include <utility>

#include "egtb/enpassant.h"
#include "egtb/enumerate.h"
#include "egtb/index_types.h"

namespace tb_index {

constexpr int PAWN = 1;  // PIECE numbers of the template arguments

// The orientation that puts the reference king (the side to move's) on files a
// to d (with pawns) or into the triangle a1-d1-d4 (pawnless), and the table's
// white pawns moving towards rank 8.
struct Frame {
  squaret mask;
  bool transpose;
  squaret operator()(squaret s) const {
    s ^= mask;
    return transpose ? rgsqReflectXY[s] : s;
  }
  squaret EnPassant(squaret sqEnP) const { return sqEnP == XX ? XX : sqEnP ^ mask; }
};

template <bool fPawns>
inline Frame Normalising(squaret reference, squaret other, int fInvert) {
  if constexpr (fPawns) {
    return Frame{(squaret)(rgsqReflectInvertMask[fInvert != 0] ^ rgsqReflectMaskY[reference]),
                 false};
  } else {
    const squaret mask = rgsqReflectMaskYandX[reference];
    const squaret r = reference ^ mask, o = other ^ mask;
    return Frame{mask, !(rgfTriangle[r] && (rgfInLargeTriangle[o] || rgfNotDiagonal[r]))};
  }
}

// The slot of the i-th of a side's men given in template order: men of one
// kind fill that kind's slots in turn.
template <int... kinds>
constexpr int SlotInOrder(int i) {
  constexpr int k[] = {kinds...};
  int nth = 0;
  for (int j = 0; j < i; j++) nth += k[j] == k[i];
  return MenSlot(k[i], nth);
}

// N(s; taken): the number of s among the 64 squares less the taken ones.
template <typename... T>
inline uint32_t Free(squaret s, T... taken) {
  return s - ((taken < s) + ... + 0u);
}
// P(s; taken pawns): the number of s among the 48 pawn squares less those.
template <typename... T>
inline uint32_t FreePawn(squaret s, T... taken) {
  return s - 8 - ((taken < s) + ... + 0u);
}

constexpr INDEX Choose2(INDEX n) { return n * (n - 1) / 2; }
constexpr INDEX Choose3(INDEX n) { return n * (n - 1) * (n - 2) / 6; }

// The number of two or three men of one kind from their digits, each taken
// over one and the same set of squares.
inline uint32_t PairNumber(uint32_t a, uint32_t b) {
  return a < b ? a + (uint32_t)Choose2(b) : b + (uint32_t)Choose2(a);
}
inline uint32_t TripleNumber(uint32_t a, uint32_t b, uint32_t c) {
  if (a > b) std::swap(a, b);
  if (b > c) std::swap(b, c);
  if (a > b) std::swap(a, b);
  return a + (uint32_t)Choose2(b) + (uint32_t)Choose3(c);
}

// The steps every family with en passant positions follows, for the side to
// move (white: IndCalcW): normalise on the reference king, read the men, and
// number the position in the en passant region when the capture is really
// there, else in the ordinary region. Family supplies Men (with Pawns(white)
// and Occupied()), Read, Ordinary<white>, EnPassantW and EnPassantB.
template <class Family>
struct IndexFamily {
  template <bool white>
  static INDEX Index(const squaret *psqW, const squaret *psqB, squaret sqEnP, int fInvert) {
    const squaret *mover = white ? psqW : psqB, *other = white ? psqB : psqW;
    const Frame f = Normalising<Family::fPawns>(mover[KING_SLOT], other[KING_SLOT], fInvert);
    const typename Family::Men m = Family::Read(f, psqW, psqB);
    if constexpr (Family::fEnPassant) {
      const squaret ep = CheckedEnPassant(f.EnPassant(sqEnP), white, m.Pawns(white),
                                          m.Pawns(!white), m.Occupied());
      if (ep != XX) {
        if constexpr (white)
          return Family::EnPassantW(m, ep);
        else
          return Family::EnPassantB(m, ep);
      }
    }
    return Family::template Ordinary<white>(m);
  }
};

}  // namespace tb_index
