// Slider lookups by magic multiplication and the two attack queries; small
// enough to be expanded at every use.
#pragma once

#include "chess.h"
#include "globals.h"

inline BITBOARD BishopAttacks(int square, BITBOARD occupied) {
  return magic_bishop_indices[square]
                             [((occupied & magic_bishop_mask[square]) * magic_bishop[square]) >>
                              magic_bishop_shift[square]];
}

inline BITBOARD RookAttacks(int square, BITBOARD occupied) {
  return magic_rook_indices[square][((occupied & magic_rook_mask[square]) * magic_rook[square]) >>
                                    magic_rook_shift[square]];
}

inline BITBOARD QueenAttacks(int square, BITBOARD occupied) {
  return BishopAttacks(square, occupied) | RookAttacks(square, occupied);
}

inline BITBOARD OccupiedSquares(const TREE *tree) {
  return tree->pos.color[white].pieces[occupied] | tree->pos.color[black].pieces[occupied];
}

// 1 when side wtm attacks square; what stands on square does not matter.
inline int Attacked(const TREE *tree, int square, int wtm) {
  const POSITION &p = tree->pos;
  const BB_PIECES &side = p.color[wtm];
  if (pawn_attacks[!wtm][square] & side.pieces[pawn]) return 1;
  if (knight_attacks[square] & side.pieces[knight]) return 1;
  // A slider is looked up only when one stands on a line of the empty board
  // (entry 0 of a square's slice is its empty-board attack set).
  const BITBOARD occ = OccupiedSquares(tree);
  const BITBOARD diagonal = p.bishops_queens & side.pieces[occupied];
  if ((magic_bishop_indices[square][0] & diagonal) && (BishopAttacks(square, occ) & diagonal))
    return 1;
  const BITBOARD straight = p.rooks_queens & side.pieces[occupied];
  if ((magic_rook_indices[square][0] & straight) && (RookAttacks(square, occ) & straight)) return 1;
  if (king_attacks[square] & side.pieces[king]) return 1;
  return 0;
}

// All men of both sides that attack square.
inline BITBOARD AttacksTo(const TREE *tree, int square) {
  const POSITION &p = tree->pos;
  BITBOARD occ = OccupiedSquares(tree);
  return (pawn_attacks[white][square] & p.color[black].pieces[pawn]) |
         (pawn_attacks[black][square] & p.color[white].pieces[pawn]) |
         (knight_attacks[square] &
          (p.color[white].pieces[knight] | p.color[black].pieces[knight])) |
         (BishopAttacks(square, occ) & p.bishops_queens) |
         (RookAttacks(square, occ) & p.rooks_queens) |
         (king_attacks[square] & (p.color[white].pieces[king] | p.color[black].pieces[king]));
}
