// The one definition of every shared global, with its default.
#include "globals.h"

#include "interface/console/console.h"

// ---- game state shared by the whole engine
TREE *block[MAX_BLOCKS];
// Side numbers are 1 for White and 0 for Black, so a game starts with White to move, on move
// number 1. Variables in this file that have no initializer start at zero or null, because they
// have static storage.
int wtm = 1;
int move_number = 1;
POSITION display;
char initial_position[128];

// ---- board
BITBOARD set_mask[65];
BITBOARD clear_mask[65];
BITBOARD file_mask[8];
BITBOARD rank_mask[8];
unsigned char lsb_8bit[256];
unsigned char msb_8bit[256];
unsigned char pop_cnt_8bit[256];
// Indexed by colour first, because the two sides' pawns capture in opposite directions. Knights
// and kings attack the same squares for either colour, so their tables need only the square.
BITBOARD pawn_attacks[2][65];
BITBOARD knight_attacks[65];
BITBOARD king_attacks[65];
// The number in each name is the step between square numbers along the ray, with a1 = 0 and h8 =
// 63. From e4 (28), a step of 9 reaches f5 (37), 7 reaches d5 (35) and 8 reaches e5 (36); the
// minus tables cover the four opposite directions.
BITBOARD plus1dir[65], plus7dir[65], plus8dir[65], plus9dir[65];
BITBOARD minus1dir[65], minus7dir[65], minus8dir[65], minus9dir[65];
// The explicit signed matters: whether plain char can hold negative values depends on the
// platform.
signed char directions[64][64];
BITBOARD obstructed[64][64];
BITBOARD mask_clear_entry;
// In the usual magic scheme, the occupied squares are masked, multiplied by the square's magic
// number and shifted right, and the result indexes that square's own attack row. The four parts
// for a square therefore belong together: changing a magic or a shift without rebuilding the row
// gives wrong attacks.
BITBOARD magic_bishop_mask[65], magic_rook_mask[65];
BITBOARD magic_bishop[65], magic_rook[65];
unsigned int magic_bishop_shift[65], magic_rook_shift[65];
// These are pointers to rows, not the rows themselves. They start null, so they must be set before
// the first slider lookup.
BITBOARD *magic_bishop_indices[65], *magic_rook_indices[65];
BITBOARD randoms[2][7][64];
BITBOARD castle_random[2][2];
BITBOARD enpassant_random[65];
BITBOARD wtm_random[2];
// Black's row is the exact negative of White's, so adding the entries of all men gives a balance
// from White's point of view: a white rook against a black bishop is 500 - 325 = +175. Kind 0
// means no man and counts nothing. A change must be made in both rows or the sides stop being
// equal. The king's 40000 exceeds everything else one side can own: nine queens, two rooks and
// four minor pieces come to 11030.
int piece_values[2][7] = {{0, -100, -325, -325, -500, -970, -40000},
                          {0, 100, 325, 325, 500, 970, 40000}};
BITBOARD mask_abc, mask_abcd, mask_efgh, mask_fgh;
BITBOARD mask_not_edge, not_rook_pawns, dark_squares;
BITBOARD mask_pawn_isolated[64];
BITBOARD mask_pawn_passed[2][64];
BITBOARD mask_no_pattacks[2][64];
BITBOARD mask_pawn_duo[64];
BITBOARD mask_pawn_connected[64];
BITBOARD mask_eptest[64];
BITBOARD mask_hidden_left[2][8];
BITBOARD mask_hidden_right[2][8];
BITBOARD pawn_race[2][2][64];
// The 256 entries cover every value of one byte, which is enough for a set of files with one bit
// each. is_outside takes two such bytes and so fills 65536 bytes.
unsigned char islands[256];
unsigned char file_spread[256];
signed char is_outside[256][256];
int ponder_moves[MAX_MOVES];
int num_ponder_moves = 0;
int output_format = 0;
// (end board)

// ---- evaluation
int draw_score[2];
// Phase pair: 5 in the middlegame and 8 in the endgame.
int wtm_bonus[2] = {5, 8};
int bad_trade = 90;
int skill = 100;
int king_king_tropism = 10;
// Square tables below: rows run from rank 1 (a1..h1) up to rank 8.
// clang-format off
int pval[2][2][64] = {
  {{ // mg black, white
       0,    0,    0,    0,    0,    0,    0,    0,
      70,   70,   70,   70,   70,   70,   70,   70,
      10,   10,   10,   30,   30,   10,   10,   10,
       6,    6,    6,   16,   16,    6,    6,    6,
       3,    3,    3,   13,   13,    3,    3,    3,
       1,    1,    1,   10,   10,    1,    1,    1,
       0,    0,    0,  -12,  -12,    0,    0,    0,
       0,    0,    0,    0,    0,    0,    0,    0,
  }, {
       0,    0,    0,    0,    0,    0,    0,    0,
       0,    0,    0,  -12,  -12,    0,    0,    0,
       1,    1,    1,   10,   10,    1,    1,    1,
       3,    3,    3,   13,   13,    3,    3,    3,
       6,    6,    6,   16,   16,    6,    6,    6,
      10,   10,   10,   30,   30,   10,   10,   10,
      70,   70,   70,   70,   70,   70,   70,   70,
       0,    0,    0,    0,    0,    0,    0,    0,
  }},
  {{ // eg black, white
       0,    0,    0,    0,    0,    0,    0,    0,
      70,   70,   70,   70,   70,   70,   70,   70,
      10,   10,   10,   30,   30,   10,   10,   10,
       6,    6,    6,   16,   16,    6,    6,    6,
       3,    3,    3,   13,   13,    3,    3,    3,
       1,    1,    1,   10,   10,    1,    1,    1,
       0,    0,    0,  -12,  -12,    0,    0,    0,
       0,    0,    0,    0,    0,    0,    0,    0,
  }, {
       0,    0,    0,    0,    0,    0,    0,    0,
       0,    0,    0,  -12,  -12,    0,    0,    0,
       1,    1,    1,   10,   10,    1,    1,    1,
       3,    3,    3,   13,   13,    3,    3,    3,
       6,    6,    6,   16,   16,    6,    6,    6,
      10,   10,   10,   30,   30,   10,   10,   10,
      70,   70,   70,   70,   70,   70,   70,   70,
       0,    0,    0,    0,    0,    0,    0,    0,
  }},
};
// clang-format on
int pawn_isolated[2] = {16, 24};
int pawn_weak[2] = {16, 24};
int doubled_pawn_value[2] = {5, 6};
int pawn_duo[2] = {4, 8};
// The middlegame weight is 0, so this term counts only through the endgame score; split_passed
// below has the same shape.
int passed_pawn_hidden[2] = {0, 40};
// The second index is the number of pawn islands. It ends at 4 because eight files hold at most
// four groups separated by empty files, for example pawns on a, c, e and g. Up to two islands cost
// nothing; three give 10 in the middlegame and 20 in the endgame.
int pawn_islands[2][5] = {{0, 0, 0, 10, 20}, {0, 0, 0, 20, 30}};
// Indexed by file, a to h, and symmetric, so both wings are treated alike.
int open_file[8] = {6, 5, 4, 4, 4, 4, 5, 6};
int half_open_file[8] = {4, 4, 3, 3, 3, 3, 4, 4};
// Indexed by phase, side and rank, with rank 1 as 0. Black's row is White's reversed, because
// Black's pawns run down the board: a white pawn on the fifth rank (index 4) and a black pawn on
// the fourth (index 3) have both gone equally far, and both score 80. The entries for ranks 1 and
// 8 are 0, since no pawn can stand there.
int passed_pawn_value[2][2][8] = {
    {{0, 200, 120, 80, 20, 0, 0, 0}, {0, 0, 0, 20, 80, 120, 200, 0}},
    {{0, 200, 120, 80, 20, 0, 0, 0}, {0, 0, 0, 20, 80, 120, 200, 0}},
};
// Same layout as passed_pawn_value, and each entry is half of the one there: 200 becomes 100 and
// 20 becomes 10. Nothing ties the tables together, so that ratio holds only if both are edited.
int blockading_passed_pawn_value[2][2][8] = {
    {{0, 100, 60, 40, 10, 0, 0, 0}, {0, 0, 0, 10, 40, 60, 100, 0}},
    {{0, 100, 60, 40, 10, 0, 0, 0}, {0, 0, 0, 10, 40, 60, 100, 0}},
};
int connected_passed_pawn_value[2] = {1, 3};
int split_passed[2] = {0, 50};
int outside_passed[2] = {20, 60};
// Slightly more than the 500 of a rook in piece_values.
int pawn_can_promote = 525;
// clang-format off
int nval[2][2][64] = {
  {{ // mg black, white
     -30,  -20,  -20,  -10,  -10,  -20,  -20,  -30,
       0,   10,   16,   20,   20,   16,   10,    0,
       0,   12,   20,   24,   24,   20,   12,    0,
       0,   12,   20,   24,   24,   20,   12,    0,
       0,   10,   18,   20,   20,   18,   10,    0,
       0,    0,   16,   14,   14,   16,    0,    0,
       0,    0,    0,    0,    0,    0,    0,    0,
     -20,  -20,  -20,  -20,  -20,  -20,  -20,  -20,
  }, {
     -20,  -20,  -20,  -20,  -20,  -20,  -20,  -20,
       0,    0,    0,    0,    0,    0,    0,    0,
       0,    0,   16,   14,   14,   16,    0,    0,
       0,   10,   18,   20,   20,   18,   10,    0,
       0,   12,   20,   24,   24,   20,   12,    0,
       0,   12,   20,   24,   24,   20,   12,    0,
       0,   10,   16,   20,   20,   16,   10,    0,
     -30,  -20,  -20,  -10,  -10,  -20,  -20,  -30,
  }},
  {{ // eg black, white
     -30,  -20,  -20,  -10,  -10,  -20,  -20,  -30,
       0,   10,   16,   20,   20,   16,   10,    0,
       0,   12,   20,   24,   24,   20,   12,    0,
       0,   12,   20,   24,   24,   20,   12,    0,
       0,   10,   18,   20,   20,   18,   10,    0,
       0,    0,   16,   14,   14,   16,    0,    0,
       0,    0,    0,    0,    0,    0,    0,    0,
     -20,  -20,  -20,  -20,  -20,  -20,  -20,  -20,
  }, {
     -20,  -20,  -20,  -20,  -20,  -20,  -20,  -20,
       0,    0,    0,    0,    0,    0,    0,    0,
       0,    0,   16,   14,   14,   16,    0,    0,
       0,   10,   18,   20,   20,   18,   10,    0,
       0,   12,   20,   24,   24,   20,   12,    0,
       0,   12,   20,   24,   24,   20,   12,    0,
       0,   10,   16,   20,   20,   16,   10,    0,
     -30,  -20,  -20,  -10,  -10,  -20,  -20,  -30,
  }},
};
// clang-format on
// clang-format off
int bval[2][2][64] = {
  {{ // mg black, white
       0,    0,    2,    4,    4,    2,    0,    0,
       0,    8,    6,    8,    8,    6,    8,    0,
       2,    6,   12,   10,   10,   12,    6,    2,
       4,    8,   10,   16,   16,   10,    8,    4,
       4,    8,   10,   16,   16,   10,    8,    4,
       2,    6,   12,   10,   10,   12,    6,    2,
       0,    8,    6,    8,    8,    6,    8,    0,
     -10,  -10,   -8,   -6,   -6,   -8,  -10,  -10,
  }, {
     -10,  -10,   -8,   -6,   -6,   -8,  -10,  -10,
       0,    8,    6,    8,    8,    6,    8,    0,
       2,    6,   12,   10,   10,   12,    6,    2,
       4,    8,   10,   16,   16,   10,    8,    4,
       4,    8,   10,   16,   16,   10,    8,    4,
       2,    6,   12,   10,   10,   12,    6,    2,
       0,    8,    6,    8,    8,    6,    8,    0,
       0,    0,    2,    4,    4,    2,    0,    0,
  }},
  {{ // eg black, white
       0,    0,    2,    4,    4,    2,    0,    0,
       0,    8,    6,    8,    8,    6,    8,    0,
       2,    6,   12,   10,   10,   12,    6,    2,
       4,    8,   10,   16,   16,   10,    8,    4,
       4,    8,   10,   16,   16,   10,    8,    4,
       2,    6,   12,   10,   10,   12,    6,    2,
       0,    8,    6,    8,    8,    6,    8,    0,
     -10,  -10,   -8,   -6,   -6,   -8,  -10,  -10,
  }, {
     -10,  -10,   -8,   -6,   -6,   -8,  -10,  -10,
       0,    8,    6,    8,    8,    6,    8,    0,
       2,    6,   12,   10,   10,   12,    6,    2,
       4,    8,   10,   16,   16,   10,    8,    4,
       4,    8,   10,   16,   16,   10,    8,    4,
       2,    6,   12,   10,   10,   12,    6,    2,
       0,    8,    6,    8,    8,    6,    8,    0,
       0,    0,    2,    4,    4,    2,    0,    0,
  }},
};
// clang-format on
// clang-format off
int qval[2][2][64] = {
  {{ // mg black, white
       0,    0,    0,    0,    0,    0,    0,    0,
       0,    0,    4,    4,    4,    4,    0,    0,
       0,    4,    4,    6,    6,    4,    4,    0,
       0,    4,    6,    8,    8,    6,    4,    0,
       0,    4,    6,    8,    8,    6,    4,    0,
       0,    4,    4,    6,    6,    4,    4,    0,
       0,    0,    4,    4,    4,    4,    0,    0,
       0,    0,    0,    0,    0,    0,    0,    0,
  }, {
       0,    0,    0,    0,    0,    0,    0,    0,
       0,    0,    4,    4,    4,    4,    0,    0,
       0,    4,    4,    6,    6,    4,    4,    0,
       0,    4,    6,    8,    8,    6,    4,    0,
       0,    4,    6,    8,    8,    6,    4,    0,
       0,    4,    4,    6,    6,    4,    4,    0,
       0,    0,    4,    4,    4,    4,    0,    0,
       0,    0,    0,    0,    0,    0,    0,    0,
  }},
  {{ // eg black, white
       0,    0,    0,    0,    0,    0,    0,    0,
       0,    0,    4,    4,    4,    4,    0,    0,
       0,    4,    4,    6,    6,    4,    4,    0,
       0,    4,    6,    8,    8,    6,    4,    0,
       0,    4,    6,    8,    8,    6,    4,    0,
       0,    4,    4,    6,    6,    4,    4,    0,
       0,    0,    4,    4,    4,    4,    0,    0,
       0,    0,    0,    0,    0,    0,    0,    0,
  }, {
       0,    0,    0,    0,    0,    0,    0,    0,
       0,    0,    4,    4,    4,    4,    0,    0,
       0,    4,    4,    6,    6,    4,    4,    0,
       0,    4,    6,    8,    8,    6,    4,    0,
       0,    4,    6,    8,    8,    6,    4,    0,
       0,    4,    4,    6,    6,    4,    4,    0,
       0,    0,    4,    4,    4,    4,    0,    0,
       0,    0,    0,    0,    0,    0,    0,    0,
  }},
};
// clang-format on
// clang-format off
int kval_n[2][64] = {{ // black, white
   -40,  -40,  -40,  -40,  -40,  -40,  -40,  -40,
   -40,  -10,  -10,  -10,  -10,  -10,  -10,  -40,
   -40,  -10,   60,   60,   60,   60,  -10,  -40,
   -40,  -10,   60,   60,   60,   60,  -10,  -40,
   -40,  -10,   40,   40,   40,   40,  -10,  -40,
   -40,  -10,   20,   20,   20,   20,  -10,  -40,
   -40,  -10,  -10,  -10,  -10,  -10,  -10,  -40,
   -40,  -40,  -40,  -40,  -40,  -40,  -40,  -40,
}, {
   -40,  -40,  -40,  -40,  -40,  -40,  -40,  -40,
   -40,  -10,  -10,  -10,  -10,  -10,  -10,  -40,
   -40,  -10,   20,   20,   20,   20,  -10,  -40,
   -40,  -10,   40,   40,   40,   40,  -10,  -40,
   -40,  -10,   60,   60,   60,   60,  -10,  -40,
   -40,  -10,   60,   60,   60,   60,  -10,  -40,
   -40,  -10,  -10,  -10,  -10,  -10,  -10,  -40,
   -40,  -40,  -40,  -40,  -40,  -40,  -40,  -40,
}};
// clang-format on
// clang-format off
int kval_k[2][64] = {{ // black, white
   -60,  -40,  -20,  -20,  -20,  -20,  -20,  -20,
   -60,  -40,  -20,   20,   40,   40,   40,   40,
   -60,  -40,  -20,   20,   60,   60,   60,   40,
   -60,  -40,  -20,   20,   60,   60,   60,   40,
   -60,  -40,  -20,   20,   40,   40,   40,   40,
   -60,  -40,  -20,   20,   20,   20,   20,   20,
   -60,  -40,  -20,    0,    0,    0,    0,    0,
   -60,  -40,  -20,  -20,  -20,  -20,  -20,  -20,
}, {
   -60,  -40,  -20,  -20,  -20,  -20,  -20,  -20,
   -60,  -40,  -20,    0,    0,    0,    0,    0,
   -60,  -40,  -20,   20,   20,   20,   20,   20,
   -60,  -40,  -20,   20,   40,   40,   40,   40,
   -60,  -40,  -20,   20,   60,   60,   60,   40,
   -60,  -40,  -20,   20,   60,   60,   60,   40,
   -60,  -40,  -20,   20,   40,   40,   40,   40,
   -60,  -40,  -20,  -20,  -20,  -20,  -20,  -20,
}};
// clang-format on
// clang-format off
int kval_q[2][64] = {{ // black, white
   -20,  -20,  -20,  -20,  -20,  -20,  -40,  -60,
    40,   40,   40,   40,   20,  -20,  -40,  -60,
    40,   60,   60,   60,   20,  -20,  -40,  -60,
    40,   60,   60,   60,   20,  -20,  -40,  -60,
    40,   40,   40,   40,   20,  -20,  -40,  -60,
    20,   20,   20,   20,   20,  -20,  -40,  -60,
     0,    0,    0,    0,    0,  -20,  -40,  -60,
   -20,  -20,  -20,  -20,  -20,  -20,  -40,  -60,
}, {
   -20,  -20,  -20,  -20,  -20,  -20,  -40,  -60,
     0,    0,    0,    0,    0,  -20,  -40,  -60,
    20,   20,   20,   20,   20,  -20,  -40,  -60,
    40,   40,   40,   40,   20,  -20,  -40,  -60,
    40,   60,   60,   60,   20,  -20,  -40,  -60,
    40,   60,   60,   60,   20,  -20,  -40,  -60,
    40,   40,   40,   40,   20,  -20,  -40,  -60,
   -20,  -20,  -20,  -20,  -20,  -20,  -40,  -60,
}};
// clang-format on
// clang-format off
int knight_outpost[2][64] = {{ // black, white
     0,    0,    0,    0,    0,    0,    0,    0,
     0,    0,    0,    0,    0,    0,    0,    0,
     0,    1,    4,    4,    4,    4,    1,    0,
     0,    2,    6,    8,    8,    6,    2,    0,
     0,    1,    4,    4,    4,    4,    1,    0,
     0,    0,    0,    0,    0,    0,    0,    0,
     0,    0,    0,    0,    0,    0,    0,    0,
     0,    0,    0,    0,    0,    0,    0,    0,
}, {
     0,    0,    0,    0,    0,    0,    0,    0,
     0,    0,    0,    0,    0,    0,    0,    0,
     0,    0,    0,    0,    0,    0,    0,    0,
     0,    1,    4,    4,    4,    4,    1,    0,
     0,    2,    6,    8,    8,    6,    2,    0,
     0,    1,    4,    4,    4,    4,    1,    0,
     0,    0,    0,    0,    0,    0,    0,    0,
     0,    0,    0,    0,    0,    0,    0,    0,
}};
// clang-format on
int mobility_score_n[4] = {1, 2, 3, 4};
// Only the bishop table has two rows, and each entry of the second is one point above the first.
// Knights and rooks use a single row.
int mobility_score_b[2][4] = {{1, 2, 3, 4}, {2, 3, 4, 5}};
int mobility_score_r[4] = {1, 2, 3, 4};
// The four tropism tables are indexed by distance from the enemy king. Eight entries cover 0 to 7,
// the longest distance in king steps on the board, and entry 0 is 0 because two men never share a
// square. A queen one step away scores 6, a knight there 3.
int king_tropism_n[8] = {0, 3, 3, 2, 1, 0, 0, 0};
int king_tropism_b[8] = {0, 2, 2, 1, 0, 0, 0, 0};
int king_tropism_r[8] = {0, 4, 3, 2, 1, 1, 1, 1};
int king_tropism_q[8] = {0, 6, 5, 4, 3, 2, 2, 2};
int bishop_with_wing_pawns[2] = {18, 36};
int bishop_trapped = 174;
// [phase][number of open files][file]
// clang-format off
int rook_open_file[2][9][8] = {
  {{0, 0, 0, 0, 0, 0, 0, 0},
   {12, 16, 24, 24, 24, 24, 16, 12},
   {12, 16, 20, 20, 20, 20, 16, 12},
   {12, 16, 20, 20, 20, 20, 16, 12},
   {12, 16, 20, 20, 20, 20, 16, 12},
   {12, 16, 20, 20, 20, 20, 16, 12},
   {12, 16, 20, 20, 20, 20, 16, 12},
   {12, 16, 20, 20, 20, 20, 16, 12},
   {12, 16, 20, 20, 20, 20, 16, 12}},
  {{0, 0, 0, 0, 0, 0, 0, 0},
   {12, 16, 24, 24, 24, 24, 16, 12},
   {12, 16, 20, 20, 20, 20, 16, 12},
   {12, 16, 20, 20, 20, 20, 16, 12},
   {12, 16, 20, 20, 20, 20, 16, 12},
   {12, 16, 20, 20, 20, 20, 16, 12},
   {12, 16, 20, 20, 20, 20, 16, 12},
   {12, 16, 20, 20, 20, 20, 16, 12},
   {12, 16, 20, 20, 20, 20, 16, 12}}};
// clang-format on
int rook_half_open_file[2] = {10, 10};
int rook_on_7th[2] = {20, 40};
int rook_behind_passed_pawn[2] = {10, 36};
int rook_trapped = 60;
// Linear, 7 points a step: index 15 gives 105. An index must be kept within 0 to 15 here and in
// tropism_vector.
int safety_vector[16] = {0, 7, 14, 21, 28, 35, 42, 49, 56, 63, 70, 77, 84, 91, 98, 105};
// Rises by 1 up to index 5, then by steps that grow by 3 each time (6, 9, 12 and so on up to 33).
// Several attackers close to the king thus count for far more than the sum of single ones: index 5
// gives 5, but index 10 gives 65.
int tropism_vector[16] = {0, 1, 2, 3, 4, 5, 11, 20, 32, 47, 65, 86, 110, 137, 167, 200};
// Holds only zeros until InitializeKingSafety() fills it. A later change to a setting it is
// derived from has no effect on this table until that function runs again.
int king_safety[16][16];
int king_safety_mate_threat = 600;
int development_thematic = 12;
int development_losing_castle = 20;
int development_not_castled = 20;
int trojan_check;
PAWN_HASH_SLOT *pawn_hash_table;
// 32768 is 2 to the 15th. The size is set from the start while the table pointer is still null, so
// a non-zero size does not prove that the table exists.
size_t pawn_hash_table_size = 32768;
// (end evaluation)

// ---- search
int root_alpha, root_beta, last_root_value, last_value, last_mate_score;
Relaxed<int> root_value;
int root_wtm = 1, iteration_depth;
ROOT_MOVE root_moves[MAX_ROOT_MOVES];
int n_root_moves;
PATH last_pv;
int last_opponent_move;
int search_move;
Relaxed<int> easy_move, root_print_ok;
int kibitz_depth, predicted;
int EGTB_draw, EGTB_search, EGTB_use;
Relaxed<int> abort_search;
Relaxed<int> time_abort;
// An initializer belongs to its own name only: ponder starts at 1 and the other four at 0. The
// same holds for the mixed lists further down.
int book_move, booking, puzzling, analyze_mode, ponder = 1;
Relaxed<int> thinking, pondering;
Relaxed<int> quit;
int input_status;
int ponder_move, ponder_value;
char hint[512];
// The zero start matters here and for search_nodes: both mean no limit, so neither bounds a search
// until it is set.
int search_depth;
uint64_t search_nodes;
int early_exit = 99, swindle_mode = 1, trace_level, max_threads;
Relaxed<int> split_at_root = 1, smp_nice = 1;
Relaxed<uint64_t> noise_level = 200000;
// These and the margins on the next line must stay plain int, because the personality table stores
// int pointers to them; wrapping one in Relaxed would change its type and break that.
int null_depth = 3, check_depth = 1, LMR_depth = 1, LMR_min_depth = 1;
// On the scale of piece_values, where a pawn is 100, 125 is a pawn and a quarter and 300 is just
// under a minor piece.
int futility_margin = 125, extended_futility_margin = 300, razor_margin = 300;
Relaxed<int> min_thread_depth = 40;
// Unsigned, so end minus start is taken modulo 2 to the 32nd and stays right even if the reading
// wraps between the two. In centiseconds, that range is about 497 days.
unsigned int program_start_time, program_end_time, start_time;
Relaxed<unsigned int> end_time;
unsigned int opponent_end_time;
Relaxed<unsigned int> burp;
// A starting figure. At this speed the default interval of 1000000 nodes below comes to one clock
// check a second.
Relaxed<uint64_t> nodes_per_second = 1000000;
int nodes_between_time_checks = 1000000;
// Thread 0 counts this down at every node: it has a cache line of its own, so
// that the settings beside it stay in the other threads' caches.
struct alignas(64) CacheLineCounter {
  // The four bytes of the int and the 60 after it fill the 64-byte line exactly. Alignment gives
  // the counter the start of a line, and the full size keeps other variables out of the rest of
  // it.
  int value;
  char unused[60];
};
// Static, so other files can reach the counter only through the reference below. Its start value
// equals the default of nodes_between_time_checks; keep the two in step.
static CacheLineCounter next_time_check_line = {1000000, {}};
// A reference lets users write next_time_check like a plain int while the storage stays on its own
// line. It is bound to an object with static storage, so it is usable before any start-up code
// runs.
int &next_time_check = next_time_check_line.value;
OwnLine<Relaxed<int>> parallel_splits, parallel_aborts, max_split_blocks;
int solutions[10], number_of_solutions, solution_type;
HASH_ENTRY *trans_ref;
// 65536 is 2 to the 16th, which is why log_hash starts at 16. The two describe the same size and
// have to change together.
uint64_t hash_table_size = 65536;
int log_hash = 16;
// Starts at 0, as trans_ref starts null: the default size alone does not make a usable table.
int hash_mask;
// The eight ages fit in three bits, so the stamp has to return to 0 after 7.
int transposition_id;
// Both periods give the same pace: 180000 / 60 and 90000 / 30 are each 3000 a move. In
// centiseconds that is 30 seconds, from 60 moves in 30 minutes followed by 30 moves in 15 minutes.
int tc_moves = 60, tc_time = 180000, tc_secondary_moves = 30, tc_secondary_time = 90000,
    tc_increment;
// The remaining moves here and both remaining times on the next line repeat tc_moves and tc_time,
// since nothing has been used up at the start. Changing the default control means changing them
// too.
int tc_sudden_death, tc_operator_time, tc_safety_margin, tc_moves_remaining = 60;
int tc_time_remaining = 180000, tc_time_remaining_opponent = 180000, search_time_limit;
int time_limit = 100, absolute_time_limit, usage_level, first_nonbook_factor, first_nonbook_span;
char kibitz_text[512];
int line_length = 80;
// For example, 18 is 16 + 2: whisper, at level 2.
int kibitz;
int channel;
char channel_title[32];
int abs_draw_score = 1;
int annotate_mode;
int moves_out_of_book;
OwnLine<std::atomic<TREE *>> thread[MAX_THREADS];
// Starts at 0 although the slots in thread start null. An empty slot therefore does not prove that
// a helper thread exists; this count has to be raised as threads start waiting for work.
OwnLine<std::atomic<int>> smp_idle;
std::atomic<int> initialized_threads;
Relaxed<int> max_thread_group = 4;
OwnLine<lock_t> lock_smp, lock_io, lock_root;
// (end search)

// ---- interface
FILE *input_stream;
char buffer[BUFFER_SIZE];
// Only the pointers are defined here. They need storage of ARG_SIZE bytes each before a command
// line can be split into words.
char *args[MAX_ARGS];
int nargs;
Relaxed<int> display_options = DISPLAY_DEFAULT;
FILE *log_file, *history_file;
int log_id;
char log_filename[FILENAME_SIZE], history_filename[FILENAME_SIZE];
int ansi = 1, batch_mode, xboard, ics;
int initialized;
int move_actually_played;
// Starts at 1, the state with no feature list open, so a run that never talks to xboard is not
// left waiting for one to close.
int done = 1;
// All defaults are relative to the directory the program is started in, with tablebases in its TB
// subdirectory.
char book_path[PATH_SIZE] = ".", log_path[PATH_SIZE] = ".", tb_path[PATH_SIZE] = "./TB",
     rc_path[PATH_SIZE] = ".";
FILE *book_file, *books_file, *normal_bs_file, *computer_bs_file;
// Game play.
int new_game, force, post, mode = normal_mode;
char pong[ARG_SIZE];
int over;
// 0 gives the engine Black, and with wtm at 1 the opponent moves first. The PGN defaults below
// agree, with the engine's name in the Black tag.
int varkel_is_white, computer_opponent, draw_offer_pending, draw_offered;
// resign_count and resign_counter are separate variables despite the similar names: the first
// starts at 5, the second at 0.
int offer_draws = 1, accept_draws = 1, resign = 9, resign_count = 5, resign_counter;
int draw_count = 5, varkel_rating = 2500, opponent_rating = 2500;
int last_search_value;
int history_length;
// A question mark is the PGN standard's value for an unknown tag. The arrays have a fixed size
// rather than that of their text, so longer values can be written later.
char pgn_event[PGN_TAG_SIZE] = "?", pgn_site[PGN_TAG_SIZE] = "?", pgn_round[PGN_TAG_SIZE] = "?";
// The PGN form of an unknown date: year, month and day separated by dots.
char pgn_date[PGN_TAG_SIZE] = "????.??.??", pgn_white[PGN_TAG_SIZE] = "unknown",
     pgn_white_elo[PGN_TAG_SIZE] = "";
// The version is written out here and not taken from the version constant in globals.h, so a new
// version number must be entered in both places. The result "*" is PGN for a game still in
// progress.
char pgn_black[PGN_TAG_SIZE] = "Varkel 1.0", pgn_black_elo[PGN_TAG_SIZE] = "",
     pgn_result[PGN_TAG_SIZE] = "*";
int pgn_suggested_percent;
char book_hint[512];
// 7 is the ASCII bell character, which makes a terminal beep when printed.
char audible_alarm = 7, speech;
int adaptive_hash;
// 64 bits wide, so limits above 2147483647 fit.
int64_t adaptive_hash_min, adaptive_hash_max, adaptive_hashp_min, adaptive_hashp_max;
// Matches the pawn entry of piece_values, but changing it leaves the evaluation as it is; the
// weight in use is the one in piece_values.
int pawn_value = 100;
// (end interface)

// ---- book
int book_selection_width = 5, learning = 7, learn_positions_count;
// Frequency and learned results weigh the same, and the evaluation a tenth of either.
float book_weight_freq = 1.0f, book_weight_eval = 0.1f, book_weight_learn = 1.0f;
// The two masks are complements: reject covers the lowest two bits and accept all the others. They
// share no bit, so a single flag cannot ask for a move to be both accepted and rejected; keep them
// disjoint when changing either.
int book_random = 1, book_search_trigger = 20, book_accept_mask = ~3, book_reject_mask = 3,
    show_book;
// Starts at -1 because 0 can be a real place in a file and could not stand for none.
int book_learn_seekto = -1, book_learn_nmoves;
BITBOARD book_learn_key;
// The extra entry makes 63, the maximum itself, a valid index.
int learn_seekto[LEARN_POSITIONS_MAX + 1];
// (end book)

// ---- tools
// (end tools)

// ---- tablebases
int EGTBlimit;
int EGTB_setup;
int cbEGTBCompBytes;
// 1048576 is 1024 * 1024 bytes, one mebibyte.
size_t EGTB_cache_size = 1048576;
// (end tablebases)
