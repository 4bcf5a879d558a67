// En passant numbering: tables with pawns on both sides number the positions
// with an en passant capture after all others, by an en passant number that
// encodes the capturing pawn and the remaining pawns. All squares here are
// normalised (the table's white pawns move towards rank 8).
#pragma once

#include <cstdint>

#include "egtb/index_types.h"

// The ranges of the en passant numbers.
constexpr uint32_t EP_RANGE_11 = 14;
constexpr uint32_t EP_RANGE_21 = 14 * 44;
constexpr uint32_t EP_RANGE_22 = 14 * 44 * 43;
constexpr uint32_t EP_RANGE_31 = 14 * 946;

// Digits: white pawns, black pawns; W or B the side to move.
uint32_t IndEnPassant11W(squaret sqW, squaret sqB, squaret sqEnP);
uint32_t IndEnPassant11B(squaret sqW, squaret sqB, squaret sqEnP);
uint32_t IndEnPassant21W(squaret sqW1, squaret sqW2, squaret sqB, squaret sqEnP);
uint32_t IndEnPassant21B(squaret sqWLow, squaret sqWHigh, squaret sqB, squaret sqEnP);
uint32_t IndEnPassant12W(squaret sqW, squaret sqB1, squaret sqB2, squaret sqEnP);
uint32_t IndEnPassant12B(squaret sqW, squaret sqB1, squaret sqB2, squaret sqEnP);
uint32_t IndEnPassant22W(squaret sqW1, squaret sqW2, squaret sqB1, squaret sqB2, squaret sqEnP);
uint32_t IndEnPassant31W(squaret sqW1, squaret sqW2, squaret sqW3, squaret sqB, squaret sqEnP);
uint32_t IndEnPassant31B(squaret sqW1, squaret sqW2, squaret sqW3, squaret sqB, squaret sqEnP);

namespace tb_index {

template <typename... T>
constexpr uint64_t Bits(T... squares) {
  return ((uint64_t{1} << squares) | ... | uint64_t{0});
}

// The en passant square when the side to move can really capture there, else
// XX: the numbering has no place for a target that no pawn can take (a set-up
// position may carry one), and such a position is the one without it. Needs the
// double-stepped pawn on its square, the two squares it crossed empty and a
// pawn of the side to move beside it.
inline squaret CheckedEnPassant(squaret ep, bool whiteToMove, uint64_t moverPawns,
                                uint64_t otherPawns, uint64_t occupied) {
  const squaret firstOfRank = whiteToMove ? 40 : 16;  // rank 6 or rank 3
  if (ep - firstOfRank >= 8) return XX;
  const squaret pawn = whiteToMove ? ep - 8 : ep + 8, origin = whiteToMove ? ep + 8 : ep - 8;
  const uint64_t beside =
      ((pawn & 7) > 0 ? Bits(pawn - 1) : 0) | ((pawn & 7) < 7 ? Bits(pawn + 1) : 0);
  const bool ok =
      (otherPawns & Bits(pawn)) && !(occupied & Bits(ep, origin)) && (moverPawns & beside);
  return ok ? ep : XX;
}

}  // namespace tb_index
