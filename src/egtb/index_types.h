// Types and square-list conventions shared by every tablebase index function.
#pragma once

#include <cstdint>

typedef uint64_t INDEX;    // offset into one side of a table
typedef uint32_t squaret;  // a1 = 0 .. h8 = 63

constexpr squaret XX = 127;  // "no en passant square"

// The probe fills two lists of 16 squares, one per side of the table: the n-th
// man (n = 0, 1, 2) of PIECE kind k (pawn 1 .. queen 5) in slot (k-1)*3 + n,
// the king in slot 15.
constexpr int SQUARE_LIST_SIZE = 16;
constexpr int KING_SLOT = 15;
constexpr int MenSlot(int piece, int nth) { return (piece - 1) * 3 + nth; }

typedef INDEX (*PfnCalcIndex)(const squaret *psqW, const squaret *psqB, squaret sqEnP, int fInvert);
