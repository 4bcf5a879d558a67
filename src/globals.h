// Every shared global setting and table of the engine, declared once for all
// layers; the one definition of each, with its default, is in globals.cpp.
// Each folder keeps its declarations in its own section below.
#pragma once

#include <cstdio>

#include "chess.h"

constexpr const char *version = "1.0";

// ---- game state shared by the whole engine
extern TREE *block[MAX_BLOCKS];
extern int wtm;  // side to move in the game
extern int move_number;
extern POSITION display;            // copy of the game position shown at the prompt
extern char initial_position[128];  // FEN of the game's start, empty for the normal start

// ---- board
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
// Zobrist keys.
extern BITBOARD randoms[2][7][64];
extern BITBOARD castle_random[2][2];
extern BITBOARD enpassant_random[65];
extern BITBOARD wtm_random[2];
// Signed material value of each man in centipawns, by colour and kind.
extern int piece_values[2][7];
// Pawn-structure and region masks.
extern BITBOARD mask_abc, mask_abcd, mask_efgh, mask_fgh;
extern BITBOARD mask_not_edge, not_rook_pawns, dark_squares;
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
// (end board)

// ---- evaluation
// Weights are {middlegame, endgame} pairs where the first index is the phase;
// [side] indexes are black 0, white 1; square tables run a1..h8.
extern int draw_score[2];  // value of a draw for each side, set per search
extern int wtm_bonus[2];
extern int bad_trade;
extern int skill;
extern int king_king_tropism;
extern int pval[2][2][64];
extern int pawn_isolated[2];
extern int pawn_weak[2];
extern int doubled_pawn_value[2];
extern int pawn_duo[2];
extern int passed_pawn_hidden[2];
extern int pawn_islands[2][5];
extern int open_file[8];
extern int half_open_file[8];
extern int passed_pawn_value[2][2][8];
extern int blockading_passed_pawn_value[2][2][8];
extern int connected_passed_pawn_value[2];
extern int split_passed[2];
extern int outside_passed[2];
extern int pawn_can_promote;
extern int nval[2][2][64];
extern int bval[2][2][64];
extern int qval[2][2][64];
extern int kval_n[2][64];
extern int kval_k[2][64];
extern int kval_q[2][64];
extern int knight_outpost[2][64];
extern int mobility_score_n[4];
extern int mobility_score_b[2][4];
extern int mobility_score_r[4];
extern int king_tropism_n[8];
extern int king_tropism_b[8];
extern int king_tropism_r[8];
extern int king_tropism_q[8];
extern int bishop_with_wing_pawns[2];
extern int bishop_trapped;
extern int rook_open_file[2][9][8];
extern int rook_half_open_file[2];
extern int rook_on_7th[2];
extern int rook_behind_passed_pawn[2];
extern int rook_trapped;
extern int safety_vector[16];
extern int tropism_vector[16];
extern int king_safety[16][16];  // derived: InitializeKingSafety()
extern int king_safety_mate_threat;
extern int development_thematic;
extern int development_losing_castle;
extern int development_not_castled;
extern int trojan_check;  // set by PreEvaluate()
// The shared pawn hash table (see eval/pawnhash.h); size in entries, a power of two.
struct PAWN_HASH_SLOT;
extern PAWN_HASH_SLOT *pawn_hash_table;
extern size_t pawn_hash_table_size;
// (end evaluation)

// ---- search
// Root window, scores and the root move list (iterative deepening, root search).
extern int root_alpha, root_beta, last_root_value, last_value, last_mate_score;
extern Relaxed<int> root_value;  // changed by every thread at a root split, under lock_root
extern int root_wtm, iteration_depth;
extern ROOT_MOVE root_moves[MAX_ROOT_MOVES];
extern int n_root_moves;
extern PATH last_pv;
extern int last_opponent_move;
extern int search_move;  // when non-zero, the only root move searched
extern Relaxed<int> easy_move, root_print_ok;
extern int kibitz_depth, predicted;
extern int EGTB_draw, EGTB_search, EGTB_use;
// Search state flags. abort_search is polled after every child search.
extern Relaxed<int> abort_search;
extern Relaxed<int> time_abort;
extern int book_move, booking, puzzling, analyze_mode, ponder;
// Changed by input handling while the helper threads read them.
extern Relaxed<int> thinking, pondering;
extern Relaxed<int> quit;  // every helper thread must end
// How input ended a search: not at all, by the predicted move, or by other
// input that the caller must run (it is still in buffer).
enum INPUT_STATUS { INPUT_NONE = 0, INPUT_PREDICTED_MOVE = 1, INPUT_PENDING = 2 };
extern int input_status;  // an INPUT_STATUS
extern int ponder_move, ponder_value;
extern char hint[512];
// Limits and settings.
extern int search_depth;       // 0: no depth limit
extern uint64_t search_nodes;  // 0: no node limit
extern int early_exit, swindle_mode, trace_level, max_threads;
// Settings that a command can change while the helper threads search.
extern Relaxed<int> split_at_root, smp_nice;
extern Relaxed<uint64_t> noise_level;
// The personality table reaches these through plain int pointers.
extern int null_depth, check_depth, LMR_depth, LMR_min_depth;
extern int futility_margin, extended_futility_margin, razor_margin;
extern Relaxed<int> min_thread_depth;
// Clock readings (centiseconds) and speed.
extern unsigned int program_start_time, program_end_time, start_time;
extern Relaxed<unsigned int> end_time;
extern unsigned int opponent_end_time;
extern Relaxed<unsigned int> burp;  // elapsed time of the next root progress line, steps of 1500
extern Relaxed<uint64_t> nodes_per_second;
extern int nodes_between_time_checks;
extern int &next_time_check;  // thread 0 only; alone on its cache line
// Statistics of the parallel search (always 0 with one thread). Threads write
// them at splits, so they keep off the lines of the settings read at every node.
extern OwnLine<Relaxed<int>> parallel_splits, parallel_aborts, max_split_blocks;
// Test-suite answer, published by the test runner.
extern int solutions[10], number_of_solutions, solution_type;
// Transposition table.
extern HASH_ENTRY *trans_ref;
extern uint64_t hash_table_size;  // buckets, a power of two (0: no table)
extern int log_hash;
extern int hash_mask;
extern int transposition_id;  // age stamp of the current search, 0..7
// Time control.
extern int tc_moves, tc_time, tc_secondary_moves, tc_secondary_time, tc_increment;
extern int tc_sudden_death, tc_operator_time, tc_safety_margin, tc_moves_remaining;
extern int tc_time_remaining, tc_time_remaining_opponent, search_time_limit;
extern int time_limit, absolute_time_limit, usage_level, first_nonbook_factor, first_nonbook_span;
// Search output and the settings it reads.
extern char kibitz_text[512];
extern int line_length;  // width of wrapped variation lines
extern int kibitz;       // low 4 bits: kibitz level; 16: whisper instead of kibitz
extern int channel;      // non-zero: notes go to this chess-server channel
extern char channel_title[32];
extern int abs_draw_score;  // value of a draw for the side to move at the root
extern int annotate_mode;   // the annotator runs: one root move does not end a search
extern int moves_out_of_book;
// Threads of the parallel search; the main thread searches on block[0].
// Work slot of each thread: null idle, a split block to search (BEING_FILLED
// while its splitter still fills it), the split node itself when its owner may
// return, THREAD_END when the thread must end. A slot is handed over with
// release and read with acquire. smp_idle counts the threads with an empty
// slot; a splitter counts the threads it chooses out of it.
// Each slot, lock and counter has a cache line of its own: they change at
// every split and every hand-out, while smp_idle is read at every node.
extern OwnLine<std::atomic<TREE *>> thread[MAX_THREADS];
extern OwnLine<std::atomic<int>> smp_idle;
extern std::atomic<int> initialized_threads;
extern Relaxed<int> max_thread_group;  // most copies made at one split point
extern OwnLine<lock_t> lock_smp, lock_io, lock_root;
// (end search)

// ---- interface
constexpr int PATH_SIZE = 128;     // a directory text: 127 characters
constexpr int FILENAME_SIZE = 64;  // log and game-history file names
// Console input (the main thread only) and printing.
extern FILE *input_stream;        // standard input, the rc file or a command file
extern char buffer[BUFFER_SIZE];  // the current command line
extern char *args[MAX_ARGS];      // its words, ARG_SIZE bytes each
extern int nargs;
extern Relaxed<int> display_options;  // verbosity mask of Print
extern FILE *log_file, *history_file;
extern int log_id;  // number of the next log/game file, 0 before the first
extern char log_filename[FILENAME_SIZE], history_filename[FILENAME_SIZE];
extern int ansi, batch_mode, xboard, ics;
// Start-up.
extern int initialized;  // 1 once start-up has run its second argument pass
extern int move_actually_played;
extern int done;  // 0 while the xboard feature list is open ("feature done=0" sent)
extern char book_path[PATH_SIZE], log_path[PATH_SIZE], tb_path[PATH_SIZE], rc_path[PATH_SIZE];
extern FILE *book_file, *books_file, *normal_bs_file, *computer_bs_file;
// Game play: the game loop, new game, resign/draw policy, protocol and game commands.
enum PLAYING_MODE { normal_mode = 0, tournament_mode = 1 };
enum LEARNING_MODE { book_learning = 1, result_learning = 2 };
extern int new_game, force, post, mode;
// The answer owed to "ping": its word as sent, "" when none is owed.
extern char pong[ARG_SIZE];
extern int over;  // 1 once the game has ended: no pondering until a new game or set-up
extern int varkel_is_white, computer_opponent, draw_offer_pending, draw_offered;
extern int offer_draws, accept_draws, resign, resign_count, resign_counter;
extern int draw_count, varkel_rating, opponent_rating;
extern int last_search_value;
extern int history_length;  // half-moves recorded in the game-history file
// PGN tag values: read from PGN files, set by "pgn", written by "savegame".
constexpr int PGN_TAG_SIZE = 128;  // a value holds at most 127 characters
extern char pgn_event[PGN_TAG_SIZE], pgn_site[PGN_TAG_SIZE], pgn_round[PGN_TAG_SIZE];
extern char pgn_date[PGN_TAG_SIZE], pgn_white[PGN_TAG_SIZE], pgn_white_elo[PGN_TAG_SIZE];
extern char pgn_black[PGN_TAG_SIZE], pgn_black_elo[PGN_TAG_SIZE], pgn_result[PGN_TAG_SIZE];
extern int pgn_suggested_percent;  // "{play N}" after the move ReadPGN returned last
extern char book_hint[512];
// Engine switches read by game play (set by the engine-settings commands).
extern char audible_alarm, speech;
extern int adaptive_hash;  // estimated nodes per second; 0: table sizes are not adapted
extern int64_t adaptive_hash_min, adaptive_hash_max, adaptive_hashp_min, adaptive_hashp_max;
// Material values of the personality table; shown, set and saved, read by nothing.
extern int pawn_value;
// (end interface)

// ---- book
// Book choice and learning settings (the game loop and new game read them).
extern int book_selection_width, learning, learn_positions_count;
extern float book_weight_freq, book_weight_eval, book_weight_learn;
// Book move choice (the book command sets them; "show book" toggles show_book).
extern int book_random, book_search_trigger, book_accept_mask, book_reject_mask, show_book;
// Left by the book move choice for the game loop: the book.bin cluster of the
// position (-1 none), the number of book moves it offered, the chosen key.
extern int book_learn_seekto, book_learn_nmoves;
extern BITBOARD book_learn_key;
// Learning: the book moves the engine played in this game, and the scores of
// its first searches out of book.
constexpr int LEARN_POSITIONS_MAX = 63;
constexpr int LEARN_SCORES = 10;
extern int learn_seekto[LEARN_POSITIONS_MAX + 1];
// (end book)

// ---- tools
// (end tools)

// ---- tablebases
extern int EGTBlimit;           // most men of the registered tables, 0 none
extern int EGTB_setup;          // 1 once tablebases are registered
extern int cbEGTBCompBytes;     // memory of the index and decoder tables
extern size_t EGTB_cache_size;  // bytes of the block cache
// (end tablebases)
