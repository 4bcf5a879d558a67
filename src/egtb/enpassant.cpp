// The en passant numbers: d0 + 14 x N, d0 the capture (capturer's file and
// direction), N the remaining pawns among the 44 pawn squares left once the
// capturer, the double-stepped pawn and the two squares it crossed are out.
#include "egtb/enpassant.h"

#include <utility>

namespace {

constexpr uint32_t File(squaret s) { return s & 7; }

// A white capturer takes towards the a-file onto s + 7, towards the h-file onto
// s + 9; a black one onto s - 9 and s - 7.
bool WhiteTakes(squaret s, squaret ep) {
  return (s + 7 == ep && File(s) != 0) || (s + 9 == ep && File(s) != 7);
}
bool BlackTakes(squaret s, squaret ep) {
  return (s == ep + 9 && File(s) != 0) || (s == ep + 7 && File(s) != 7);
}
// d0: file - 1 towards the a-file (0..6), file + 7 towards the h-file (7..13).
uint32_t WhiteCapture(squaret s, squaret ep) {
  return s + 7 == ep && File(s) != 0 ? File(s) - 1 : File(s) + 7;
}
uint32_t BlackCapture(squaret s, squaret ep) {
  return s == ep + 9 && File(s) != 0 ? File(s) - 1 : File(s) + 7;
}

// The four squares a remaining pawn cannot stand on, lowest first or not.
struct TakenOut {
  squaret capturer, pawn, ep, origin;
};
TakenOut WhiteToMove(squaret capturer, squaret ep) { return {capturer, ep - 8, ep, ep + 8}; }
TakenOut BlackToMove(squaret capturer, squaret ep) { return {capturer, ep + 8, ep, ep - 8}; }

uint32_t Compact(squaret s, const TakenOut &t) {
  return s - 8 - ((t.capturer < s) + (t.pawn < s) + (t.ep < s) + (t.origin < s));
}
uint32_t CompactPair(squaret a, squaret b, const TakenOut &t) {
  uint32_t lo = Compact(a, t), hi = Compact(b, t);
  if (hi < lo) std::swap(lo, hi);
  return lo + hi * (hi - 1) / 2;
}
uint32_t EnPassantNumber(uint32_t d0, uint32_t n) { return d0 + 14 * n; }

}  // namespace

uint32_t IndEnPassant11W(squaret sqW, squaret, squaret sqEnP) { return WhiteCapture(sqW, sqEnP); }

uint32_t IndEnPassant11B(squaret, squaret sqB, squaret sqEnP) { return BlackCapture(sqB, sqEnP); }

uint32_t IndEnPassant21W(squaret sqW1, squaret sqW2, squaret, squaret sqEnP) {
  if (sqW2 < sqW1) std::swap(sqW1, sqW2);
  const bool lowTakes = WhiteTakes(sqW1, sqEnP);
  const squaret capturer = lowTakes ? sqW1 : sqW2, other = lowTakes ? sqW2 : sqW1;
  return EnPassantNumber(WhiteCapture(capturer, sqEnP),
                         Compact(other, WhiteToMove(capturer, sqEnP)));
}

uint32_t IndEnPassant21B(squaret sqWLow, squaret sqWHigh, squaret sqB, squaret sqEnP) {
  const squaret stayed = sqWLow == sqEnP + 8 ? sqWHigh : sqWLow;
  return EnPassantNumber(BlackCapture(sqB, sqEnP), Compact(stayed, BlackToMove(sqB, sqEnP)));
}

uint32_t IndEnPassant12W(squaret sqW, squaret sqB1, squaret sqB2, squaret sqEnP) {
  const squaret stayed = sqB1 == sqEnP - 8 ? sqB2 : sqB1;
  return EnPassantNumber(WhiteCapture(sqW, sqEnP), Compact(stayed, WhiteToMove(sqW, sqEnP)));
}

uint32_t IndEnPassant12B(squaret, squaret sqB1, squaret sqB2, squaret sqEnP) {
  if (sqB2 < sqB1) std::swap(sqB1, sqB2);
  const bool lowTakes = BlackTakes(sqB1, sqEnP);
  const squaret capturer = lowTakes ? sqB1 : sqB2, other = lowTakes ? sqB2 : sqB1;
  return EnPassantNumber(BlackCapture(capturer, sqEnP),
                         Compact(other, BlackToMove(capturer, sqEnP)));
}

uint32_t IndEnPassant22W(squaret sqW1, squaret sqW2, squaret sqB1, squaret sqB2, squaret sqEnP) {
  if (sqW2 < sqW1) std::swap(sqW1, sqW2);
  const bool lowTakes = WhiteTakes(sqW1, sqEnP);
  const squaret capturer = lowTakes ? sqW1 : sqW2, white = lowTakes ? sqW2 : sqW1;
  const squaret black = sqB1 == sqEnP - 8 ? sqB2 : sqB1;
  const TakenOut out = WhiteToMove(capturer, sqEnP);
  const uint32_t w = Compact(white, out), b = Compact(black, out) - (white < black);
  return EnPassantNumber(WhiteCapture(capturer, sqEnP), w + 44 * b);
}

uint32_t IndEnPassant31W(squaret sqW1, squaret sqW2, squaret sqW3, squaret, squaret sqEnP) {
  if (sqW2 < sqW1) std::swap(sqW1, sqW2);
  if (sqW3 < sqW2) std::swap(sqW2, sqW3);
  if (sqW2 < sqW1) std::swap(sqW1, sqW2);
  squaret capturer = sqW3, a = sqW1, b = sqW2;
  if (WhiteTakes(sqW1, sqEnP))
    capturer = sqW1, a = sqW2, b = sqW3;
  else if (WhiteTakes(sqW2, sqEnP))
    capturer = sqW2, a = sqW1, b = sqW3;
  return EnPassantNumber(WhiteCapture(capturer, sqEnP),
                         CompactPair(a, b, WhiteToMove(capturer, sqEnP)));
}

uint32_t IndEnPassant31B(squaret sqW1, squaret sqW2, squaret sqW3, squaret sqB, squaret sqEnP) {
  const squaret pawn = sqEnP + 8;
  const squaret a = sqW1 == pawn ? sqW3 : sqW1, b = sqW2 == pawn ? sqW3 : sqW2;
  return EnPassantNumber(BlackCapture(sqB, sqEnP), CompactPair(a, b, BlackToMove(sqB, sqEnP)));
}
