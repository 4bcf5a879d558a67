// Square masks, byte tables, the attack boards of pawns, knights and kings, the
// eight ray tables and the direction/between tables of every pair of squares.
#include "board/board.h"

static BITBOARD mask_left_edge, mask_right_edge;
static BITBOARD mask_advance_2_w, mask_advance_2_b;

namespace {

// Testing rank and file separately keeps a step from wrapping round the board edge: square h1 (7)
// plus 1 is a2 (8), but file 8 fails here.
bool OnBoard(int rank, int file) { return rank >= 0 && rank < 8 && file >= 0 && file < 8; }

// Step of each ray as (rank, file), with the square step and its ray table.
struct RAY {
  // The step is 8 * dr + df, so {1, -1} gives 7; the step sign tells a direction from its
  // opposite.
  int dr, df, step;
  BITBOARD *table;
};

RAY rays[8] = {{0, 1, 1, plus1dir},    {1, -1, 7, plus7dir},   {1, 0, 8, plus8dir},
               {1, 1, 9, plus9dir},    {0, -1, -1, minus1dir}, {-1, 1, -7, minus7dir},
               {-1, 0, -8, minus8dir}, {-1, -1, -9, minus9dir}};

// The value 8 in lsb_8bit and msb_8bit means that no bit is set, which holds for v = 0 alone. Bits
// are visited upwards, so the first one found fixes the lowest and the last one the highest: v =
// 20 (bits 2 and 4) gives 2, 4 and a count of 2.
void InitializeByteTables() {
  for (int v = 0; v < 256; v++) {
    lsb_8bit[v] = msb_8bit[v] = 8;
    pop_cnt_8bit[v] = 0;
    for (int b = 0; b < 8; b++)
      if (v & (1 << b)) {
        if (lsb_8bit[v] == 8) lsb_8bit[v] = b;
        msb_8bit[v] = b;
        pop_cnt_8bit[v]++;
      }
  }
}

// Board regions and the duo/connection masks of the pawn structure.
void InitializeRegionMasks() {
  mask_abc = 0x0707070707070707ULL;
  mask_abcd = 0x0F0F0F0F0F0F0F0FULL;
  mask_efgh = 0xF0F0F0F0F0F0F0F0ULL;
  mask_fgh = 0xE0E0E0E0E0E0E0E0ULL;
  mask_left_edge = 0xFEFEFEFEFEFEFEFEULL;
  mask_right_edge = 0x7F7F7F7F7F7F7F7FULL;
  mask_not_edge = 0x007E7E7E7E7E7E00ULL;
  not_rook_pawns = 0x7E7E7E7E7E7E7E7EULL;
  dark_squares = 0xAA55AA55AA55AA55ULL;
  mask_advance_2_w = 0x0000000000FF0000ULL;
  mask_advance_2_b = 0x0000FF0000000000ULL;
  for (int s = 0; s < 64; s++) {
    mask_pawn_duo[s] = mask_pawn_connected[s] = 0;
    // The first and last ranks keep empty masks, since no pawn stands there; the shifts by 8 below
    // therefore stay on the board.
    if (s < 8 || s > 55) continue;
    BITBOARD beside = 0;
    if (File(s) > 0) beside |= set_mask[s - 1];
    if (File(s) < 7) beside |= set_mask[s + 1];
    mask_pawn_duo[s] = beside;
    // For e4 this is d4 and f4, plus d5, f5, d3 and f3.
    mask_pawn_connected[s] = beside | (beside << 8) | (beside >> 8);
  }
}

}  // namespace

void InitializeMasks() {
  for (int s = 0; s < 64; s++) {
    set_mask[s] = 1ULL << s;
    clear_mask[s] = ~set_mask[s];
  }
  // Index 64 stands for no square. It needs its own assignment because shifting a 64-bit value by
  // 64 is undefined.
  set_mask[64] = clear_mask[64] = 0;
  for (int i = 0; i < 8; i++) {
    rank_mask[i] = 0xFFULL << (8 * i);
    file_mask[i] = 0x0101010101010101ULL << i;
  }
  InitializeByteTables();
  mask_clear_entry = 0xE7FFFFFFFFFE0000ULL;
  InitializeRegionMasks();
}

// Builds its sets from set_mask, so InitializeMasks must have run first.
void InitializeAttackBoards() {
  for (int s = 0; s < 64; s++) {
    int r = Rank(s), f = File(s);
    pawn_attacks[white][s] = pawn_attacks[black][s] = knight_attacks[s] = king_attacks[s] = 0;
    for (int df : {-1, 1}) {
      if (OnBoard(r + 1, f + df)) pawn_attacks[white][s] |= set_mask[Square(r + 1, f + df)];
      if (OnBoard(r - 1, f + df)) pawn_attacks[black][s] |= set_mask[Square(r - 1, f + df)];
    }
    static const int jumps[8][2] = {{-2, -1}, {-2, 1}, {-1, -2}, {-1, 2},
                                    {1, -2},  {1, 2},  {2, -1},  {2, 1}};
    for (auto &j : jumps)
      if (OnBoard(r + j[0], f + j[1])) knight_attacks[s] |= set_mask[Square(r + j[0], f + j[1])];
    for (int dr = -1; dr <= 1; dr++)
      for (int df = -1; df <= 1; df++)
        if ((dr || df) && OnBoard(r + dr, f + df))
          king_attacks[s] |= set_mask[Square(r + dr, f + df)];
  }
  pawn_attacks[white][64] = pawn_attacks[black][64] = knight_attacks[64] = king_attacks[64] = 0;

  for (int from = 0; from < 64; from++)
    for (int to = 0; to < 64; to++) {
      // Pairs on no common line, and a square with itself, keep these defaults: direction 0 and
      // every square obstructing, so a test against any occupied board finds them blocked.
      obstructed[from][to] = ~0ULL;
      directions[from][to] = 0;
    }
  for (RAY &ray : rays) {
    for (int s = 0; s < 64; s++) {
      BITBOARD passed = 0;
      ray.table[s] = 0;
      for (int r = Rank(s) + ray.dr, f = File(s) + ray.df; OnBoard(r, f);
           r += ray.dr, f += ray.df) {
        int to = Square(r, f);
        ray.table[s] |= set_mask[to];
        // Stored before the target joins the passed squares, so both ends are left out: a1 to d1
        // holds b1 and c1, and neighbours hold nothing.
        obstructed[s][to] = passed;
        directions[s][to] = (signed char)ray.step;
        passed |= set_mask[to];
      }
    }
    ray.table[64] = 0;
  }
}

void InitializeBoardTables() {
  InitializeMagic();
  InitializeMasks();
  InitializeRandomHash();
  InitializeAttackBoards();
  InitializePawnMasks();
}
