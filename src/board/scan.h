// Square scans in the generators' order: White takes the highest square first,
// Black the lowest, so that for both sides the most advanced men come first.
#pragma once

#include <cassert>

#include "chess.h"

template <int side>
inline int NextSquare(BITBOARD &b) {
  int square = side == white ? 63 - __builtin_clzll(b) : __builtin_ctzll(b);
  b ^= 1ULL << square;
  return square;
}

// One rank forward as the side sees it.
template <int side>
inline BITBOARD Forward(BITBOARD b) {
  return side == white ? b << 8 : b >> 8;
}

// Pawn captures towards the a-file and towards the h-file, as the target squares.
template <int side>
inline BITBOARD CaptureLeft(BITBOARD pawns) {
  return side == white ? (pawns & 0xFEFEFEFEFEFEFEFEULL) << 7
                       : (pawns & 0xFEFEFEFEFEFEFEFEULL) >> 9;
}
template <int side>
inline BITBOARD CaptureRight(BITBOARD pawns) {
  return side == white ? (pawns & 0x7F7F7F7F7F7F7F7FULL) << 9
                       : (pawns & 0x7F7F7F7F7F7F7F7FULL) >> 7;
}

inline constexpr BITBOARD last_rank[2] = {0x00000000000000FFULL, 0xFF00000000000000ULL};
inline constexpr BITBOARD seventh_rank[2] = {0x000000000000FF00ULL, 0x00FF000000000000ULL};
inline constexpr BITBOARD third_rank[2] = {0x0000FF0000000000ULL, 0x0000000000FF0000ULL};

// Debug builds: a generator writing into the tree's shared list stays inside it.
inline int *CheckListBound(const TREE *tree, const int *start, int *end) {
  assert(start < tree->move_list || start >= tree->move_list + MOVE_LIST_SIZE ||
         end <= tree->move_list + MOVE_LIST_SIZE);
  (void)tree;
  (void)start;
  return end;
}
