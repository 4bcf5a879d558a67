// Every shared global setting and table of the engine, declared once for all
// subsystems; the one definition of each, with its default, is in globals.cpp.
// Each subsystem keeps its declarations in its own section below.
#pragma once

#include <cstdio>

#include "chess.h"

constexpr const char *version = "1.0";

// ---- game state shared by all subsystems
extern TREE *block[MAX_BLOCKS];
extern int wtm;                       // side to move in the game
extern int move_number;
extern POSITION display;              // copy of the game position shown at the prompt
extern char initial_position[128];    // FEN of the game's start, empty for the normal start

// ---- board (subsystem 1)
// Bit masks and attack boards; entry 64 of the [65] tables is empty so that the
// result 64 of a scan of an empty board (or a missing king) can index them.
extern BITBOARD set_mask[65];
extern BITBOARD clear_mask[65];
extern BITBOARD file_mask[8];
extern BITBOARD rank_mask[8];
extern unsigned char lsb_8bit[256];
extern unsigned char msb_8bit[256];
extern unsigned char pop_cnt_8bit[256];
extern BITBOARD pawn_attacks[2][65];
extern BITBOARD knight_attacks[65];
extern BITBOARD king_attacks[65];
extern BITBOARD plus1dir[65], plus7dir[65], plus8dir[65], plus9dir[65];
extern BITBOARD minus1dir[65], minus7dir[65], minus8dir[65], minus9dir[65];
extern signed char directions[64][64];
extern BITBOARD obstructed[64][64];
extern BITBOARD mask_clear_entry;
// Magic slider lookup; entry 64 looks up an empty board.
extern BITBOARD magic_bishop_mask[65], magic_rook_mask[65];
extern BITBOARD magic_bishop[65], magic_rook[65];
extern unsigned int magic_bishop_shift[65], magic_rook_shift[65];
extern BITBOARD *magic_bishop_indices[65], *magic_rook_indices[65];
extern BITBOARD magic_bishop_table[5248];
extern BITBOARD magic_rook_table[102400];
// Zobrist keys.
extern BITBOARD randoms[2][7][64];
extern BITBOARD castle_random[2][2];
extern BITBOARD enpassant_random[65];
extern BITBOARD wtm_random[2];
// Signed material value of each man in centipawns, by colour and kind.
extern int piece_values[2][7];
// Pawn-structure and region masks.
extern BITBOARD mask_abc, mask_abcd, mask_efgh, mask_fgh;
extern BITBOARD mask_left_edge, mask_right_edge, mask_not_edge, not_rook_pawns, dark_squares;
extern BITBOARD mask_advance_2_w, mask_advance_2_b;
extern BITBOARD mask_pawn_isolated[64];
extern BITBOARD mask_pawn_passed[2][64];
extern BITBOARD mask_no_pattacks[2][64];
extern BITBOARD mask_pawn_duo[64];
extern BITBOARD mask_pawn_connected[64];
extern BITBOARD mask_eptest[64];
extern BITBOARD mask_hidden_left[2][8];
extern BITBOARD mask_hidden_right[2][8];
extern BITBOARD pawn_race[2][2][64];
extern unsigned char islands[256];
extern unsigned char file_spread[256];
extern signed char is_outside[256][256];
// The legal moves of the position being pondered (illegal ones set to 0); the
// move reader matches typed moves against them while pondering.
extern int ponder_moves[MAX_MOVES];
extern int num_ponder_moves;
// Move output: above 0 every move is written in the long form.
extern int output_format;
// Display routines of the console layer that the board prints through; the
// interface installs them at start-up, and a null hook prints nothing.
extern void (*board_log_hook)(const POSITION *pos);                 // accepted board to the open log
extern void (*board_display_hook)(FILE *f, const POSITION *pos);    // board picture to f
extern void (*bitboards_display_hook)(BITBOARD b1, BITBOARD b2);    // two boards side by side
// Called when a new game position has been set up, to clear the game state kept
// above the board (last principal variation, mate score, moves out of book).
extern void (*new_position_hook)(void);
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
