// The one definition of every shared global, with its default.
#include "globals.h"

// ---- game state shared by all subsystems
TREE *block[MAX_BLOCKS];
int wtm = 1;
int move_number = 1;
POSITION display;
char initial_position[128];

// ---- board (subsystem 1)
BITBOARD set_mask[65];
BITBOARD clear_mask[65];
BITBOARD file_mask[8];
BITBOARD rank_mask[8];
unsigned char lsb_8bit[256];
unsigned char msb_8bit[256];
unsigned char pop_cnt_8bit[256];
BITBOARD pawn_attacks[2][65];
BITBOARD knight_attacks[65];
BITBOARD king_attacks[65];
BITBOARD plus1dir[65], plus7dir[65], plus8dir[65], plus9dir[65];
BITBOARD minus1dir[65], minus7dir[65], minus8dir[65], minus9dir[65];
signed char directions[64][64];
BITBOARD obstructed[64][64];
BITBOARD mask_clear_entry;
BITBOARD magic_bishop_mask[65], magic_rook_mask[65];
BITBOARD magic_bishop[65], magic_rook[65];
unsigned int magic_bishop_shift[65], magic_rook_shift[65];
BITBOARD *magic_bishop_indices[65], *magic_rook_indices[65];
BITBOARD magic_bishop_table[5248];
BITBOARD magic_rook_table[102400];
BITBOARD randoms[2][7][64];
BITBOARD castle_random[2][2];
BITBOARD enpassant_random[65];
BITBOARD wtm_random[2];
int piece_values[2][7] = {{0, -100, -325, -325, -500, -970, -40000}, {0, 100, 325, 325, 500, 970, 40000}};
BITBOARD mask_abc, mask_abcd, mask_efgh, mask_fgh;
BITBOARD mask_left_edge, mask_right_edge, mask_not_edge, not_rook_pawns, dark_squares;
BITBOARD mask_advance_2_w, mask_advance_2_b;
BITBOARD mask_pawn_isolated[64];
BITBOARD mask_pawn_passed[2][64];
BITBOARD mask_no_pattacks[2][64];
BITBOARD mask_pawn_duo[64];
BITBOARD mask_pawn_connected[64];
BITBOARD mask_eptest[64];
BITBOARD mask_hidden_left[2][8];
BITBOARD mask_hidden_right[2][8];
BITBOARD pawn_race[2][2][64];
unsigned char islands[256];
unsigned char file_spread[256];
signed char is_outside[256][256];
int ponder_moves[MAX_MOVES];
int num_ponder_moves = 0;
int output_format = 0;
void (*board_log_hook)(const POSITION *pos) = nullptr;
void (*board_display_hook)(FILE *f, const POSITION *pos) = nullptr;
void (*bitboards_display_hook)(BITBOARD b1, BITBOARD b2) = nullptr;
void (*new_position_hook)(void) = nullptr;
// (end board)

// ---- evaluation (subsystem 2)
// (end evaluation)

// ---- search (subsystem 3)
// (end search)

// ---- interface (subsystem 4)
// (end interface)

// ---- book (subsystem 5)
// (end book)

// ---- tools (subsystem 6)
// (end tools)

// ---- tablebases (subsystems 7, 8)
// (end tablebases)
