// Small constant tables and helpers shared by the evaluation's files.
#pragma once

#include <cstdlib>

#include "board/board.h"
#include "chess.h"

// A square or rank seen from a side: identity for white, ranks mirrored for black.
constexpr int sqflip(int side, int sq) { return side ? sq : sq ^ 56; }
constexpr int rankflip(int side, int rank) { return side ? rank : 7 - rank; }
// One step forward for each side.
inline constexpr int direction[2] = {-8, 8};
// 1 for a dark square (a1), 0 for a light one.
constexpr int SquareColor(int sq) { return ((sq >> 3) + (sq & 7) + 1) & 1; }
inline constexpr int dark_corner[2] = {FILEA, FILEH};
inline constexpr int light_corner[2] = {FILEH, FILEA};

constexpr int Distance(int a, int b) {
  int fd = (a & 7) - (b & 7), rd = (a >> 3) - (b >> 3);
  fd = fd < 0 ? -fd : fd;
  rd = rd < 0 ? -rd : rd;
  return fd > rd ? fd : rd;
}

// The side's pawns, pieces and men of one kind.
inline BITBOARD Pawns(const TREE *tree, int side) { return tree->pos.color[side].pieces[pawn]; }
inline BITBOARD Men(const TREE *tree, int side, int kind) {
  return tree->pos.color[side].pieces[kind];
}
inline BITBOARD Occupied(const TREE *tree, int side) {
  return tree->pos.color[side].pieces[occupied];
}
inline int Count(const TREE *tree, int side, int kind) { return tree->pos.pieces[side][kind]; }
// Piece material in units of 3 per minor, 5 per rook, 9 per queen.
inline int PieceMaterial(const TREE *tree, int side) { return tree->pos.pieces[side][0]; }

// The side's most advanced pawn in the set: highest square for white, lowest for black.
inline int MostAdvanced(int side, BITBOARD b) { return side ? HighestBit(b) : LowestBit(b); }
