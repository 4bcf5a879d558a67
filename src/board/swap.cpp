// Static exchange evaluation of the captures on one square.
#include "board/board.h"

namespace {

// Value of the man on the target square by board code + 6.
constexpr int p_values[13] = {900, 900, 500, 300, 300, 100, 0, 100, 300, 300, 500, 900, 900};
// Value of a capturing man by kind.
constexpr int pc_values[7] = {0, 100, 300, 300, 500, 900, 9900};
constexpr int SWAP_LIST_SIZE = 32;

}  // namespace

// Plays out the captures on target without changing the board and returns the material balance for
// wtm, the side moving first; a negative result loses material.
int Swap(TREE *tree, int source, int target, int wtm) {
  const POSITION &p = tree->pos;
  int swap_list[SWAP_LIST_SIZE];
  BITBOARD toccupied = OccupiedSquares(tree);
  BITBOARD attacks = AttacksTo(tree, target);
  swap_list[0] = p_values[p.board[target] + 6];
  int nc = 1;
  int kind = p.board[source] < 0 ? -p.board[source] : p.board[source];
  int attacked_piece = pc_values[kind];

  // With source vacated, sliders behind it may now reach target. A knight never stands on a line
  // with target, so it uncovers nothing.
  toccupied &= clear_mask[source];
  if (kind == pawn || kind == bishop || kind == queen)
    attacks |= BishopAttacks(target, toccupied) & p.bishops_queens;
  if (kind == pawn || kind == rook || kind == queen)
    attacks |= RookAttacks(target, toccupied) & p.rooks_queens;
  // Drops men already used, which the slider lookups can bring back because the piece sets stay
  // unchanged.
  attacks &= toccupied;

  int side = !wtm;
  while (attacks && nc < SWAP_LIST_SIZE) {
    const BB_PIECES &men = p.color[side];
    int used = 0;
    for (int k = pawn; k <= king; k++)
      if (men.pieces[k] & attacks) {
        used = k;
        break;
      }
    if (!used) break;
    toccupied &= clear_mask[LowestBit(men.pieces[used] & attacks)];
    if (used == bishop || used == queen || used == pawn)
      attacks |= BishopAttacks(target, toccupied) & p.bishops_queens;
    if (used == rook || used == queen) attacks |= RookAttacks(target, toccupied) & p.rooks_queens;
    attacks &= toccupied;
    // Balance for the side now capturing: rook takes pawn gives 100, and a pawn retaking the rook
    // gives 500 - 100 = 400.
    swap_list[nc] = attacked_piece - swap_list[nc - 1];
    attacked_piece = pc_values[used];
    nc++;
    side = !side;
  }
  // Backwards, since either side may decline to recapture: 100 followed by 400 becomes -400. The
  // first capture is not optional.
  for (int i = nc - 1; i > 0; i--)
    if (-swap_list[i] < swap_list[i - 1]) swap_list[i - 1] = -swap_list[i];
  return swap_list[0];
}
