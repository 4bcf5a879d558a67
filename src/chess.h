// Shared types, codes and limits of the engine.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "lock.h"

typedef uint64_t BITBOARD;

// Fixed limits of the data model.
constexpr int MAXPLY = 65;               // per-ply arrays: plies 0..64
constexpr int SCRATCH_PLIES = 67;        // saved keys/positions: plies 65, 66 are scratch
constexpr int MAX_SEARCH_PLY = 63;       // a search call beyond this ply returns at once
constexpr int MAX_ITERATION_DEPTH = 60;  // iterative deepening stops here
constexpr int MOVE_LIST_SIZE = 5120;     // moves of all plies of one tree
constexpr int MAX_ROOT_MOVES = 256;
constexpr int MAX_MOVES = 512;  // bound of one position's pseudo-legal move list
constexpr int MAX_THREADS = 8;
constexpr int BLOCKS_PER_THREAD = 64;  // split blocks of one search thread
// block[0], the main tree, and the split blocks of every thread
constexpr int MAX_BLOCKS = 1 + MAX_THREADS * BLOCKS_PER_THREAD;
constexpr int MAX_ARGS = 512;            // command words
constexpr int ARG_SIZE = 128;            // bytes of one command word
constexpr int BUFFER_SIZE = 4096;        // one input line / command line
constexpr int REP_LIST_SIZE = 256;       // repetition keys kept per side
constexpr int MAX_MOVE_NUMBER = 100000;  // highest move number a game may be set to
constexpr int MATE = 32768;
constexpr int MATE_THRESHOLD = 32468;  // scores beyond this either way are mates

// clang-format off
enum squares {
  A1, B1, C1, D1, E1, F1, G1, H1,
  A2, B2, C2, D2, E2, F2, G2, H2,
  A3, B3, C3, D3, E3, F3, G3, H3,
  A4, B4, C4, D4, E4, F4, G4, H4,
  A5, B5, C5, D5, E5, F5, G5, H5,
  A6, B6, C6, D6, E6, F6, G6, H6,
  A7, B7, C7, D7, E7, F7, G7, H7,
  A8, B8, C8, D8, E8, F8, G8, H8,
  BAD_SQUARE
};
// clang-format on
enum files { FILEA, FILEB, FILEC, FILED, FILEE, FILEF, FILEG, FILEH };
enum ranks { RANK1, RANK2, RANK3, RANK4, RANK5, RANK6, RANK7, RANK8 };
enum PIECE {
  empty = 0,
  occupied = 0,
  pawn = 1,
  knight = 2,
  bishop = 3,
  rook = 4,
  queen = 5,
  king = 6
};
enum PIECE_V {
  empty_v = 0,
  pawn_v = 1,
  knight_v = 3,
  bishop_v = 3,
  rook_v = 5,
  queen_v = 9,
  king_v = 99
};
enum COLOR { black = 0, white = 1 };

constexpr int File(int square) { return square & 7; }
constexpr int Rank(int square) { return square >> 3; }
constexpr int Square(int rank, int file) { return (rank << 3) | file; }
constexpr int Flip(int square) { return square ^ 56; }

// MOVE word: from 0-5, to 6-11, piece 12-14, captured 15-17, promote 18-20.
constexpr int From(int move) { return move & 63; }
constexpr int To(int move) { return (move >> 6) & 63; }
constexpr int Piece(int move) { return (move >> 12) & 7; }
constexpr int Captured(int move) { return (move >> 15) & 7; }
constexpr int Promote(int move) { return (move >> 18) & 7; }
constexpr int MOVE_FIELDS = 0x1FFFFF;  // from, to, piece, captured, promotion: the move itself
constexpr int CaptureOrPromote(int move) { return move & 0x1f8000; }
constexpr int MakeMoveWord(int from, int to, int piece, int captured = 0, int promote = 0) {
  return from | (to << 6) | (piece << 12) | (captured << 15) | (promote << 18);
}

// Bit operations; 64 for an empty board.
inline int CountBits(BITBOARD b) { return __builtin_popcountll(b); }
inline int LowestBit(BITBOARD b) { return b ? __builtin_ctzll(b) : 64; }
inline int HighestBit(BITBOARD b) { return b ? 63 - __builtin_clzll(b) : 64; }

struct BB_PIECES {
  BITBOARD pieces[7];
};

struct POSITION {
  BB_PIECES color[2];
  BITBOARD rooks_queens;
  BITBOARD bishops_queens;
  BITBOARD hash_key;
  BITBOARD pawn_hash_key;
  int material_evaluation;
  int kingsq[2];
  signed char board[64];
  signed char pieces[2][7];
  signed char total_all_pieces;
};

struct SEARCH_POSITION {
  unsigned char enpassant_target;
  signed char castle[2];
  unsigned char rule_50_moves;
};

struct PATH {
  int path[MAXPLY];
  unsigned char pathh;
  unsigned char pathl;
  unsigned char pathd;
};

struct NEXT_MOVE {
  int phase;
  int remaining;
  int *last;
};

struct KILLER {
  int move1;
  int move2;
};

// One opening-book record: the move's key, its status byte above the played
// count (or percentage), and the learned value in pawns from White's side.
struct BOOK_POSITION {
  BITBOARD position;
  uint32_t status_played;
  float learn;
};

struct ROOT_MOVE {
  uint64_t nodes;
  int move;
  unsigned int status;
};

// One transposition-table slot. Shared by all threads without locks: the words
// are atomics with relaxed access, and word2 holds key ^ word1 so that a slot torn
// by two writers fails validation on read.
struct TABLE_ENTRY {
  std::atomic<uint64_t> word1;
  std::atomic<uint64_t> word2;
};

struct HASH_ENTRY {
  TABLE_ENTRY prefer;
  TABLE_ENTRY always[2];
};

struct PAWN_HASH_ENTRY {
  uint64_t key;
  int32_t score_mg;
  int32_t score_eg;
  unsigned char defects_k[2];
  unsigned char defects_e[2];
  unsigned char defects_d[2];
  unsigned char defects_q[2];
  unsigned char all[2];
  unsigned char passed[2];
  unsigned char candidates[2];
  unsigned char open_files;
};

struct alignas(128) TREE {
  POSITION pos;
  BITBOARD save_hash_key[SCRATCH_PLIES];
  BITBOARD rep_list[2][REP_LIST_SIZE];
  BITBOARD all_pawns;
  Relaxed<uint64_t> nodes_searched;  // read by other threads for the node total
  BITBOARD save_pawn_hash_key[SCRATCH_PLIES];
  PAWN_HASH_ENTRY pawn_score;
  SEARCH_POSITION position[SCRATCH_PLIES];
  NEXT_MOVE next_status[MAXPLY];
  PATH pv[MAXPLY];
  int rep_index[2];
  int curmv[MAXPLY];
  int hash_move[MAXPLY];
  int *last[MAXPLY];
  uint32_t fail_high;
  uint32_t fail_high_first;
  uint32_t evaluations;
  uint32_t transposition_probes;
  uint32_t transposition_hits;
  uint32_t egtb_probes;
  uint32_t egtb_probes_successful;
  uint32_t check_extensions_done;
  uint32_t qsearch_check_extensions_done;
  uint32_t reductions_attempted;
  uint32_t reductions_done;
  KILLER killers[MAXPLY];
  int move_list[MOVE_LIST_SIZE];
  int sort_value[MAX_MOVES];
  signed char inchk[MAXPLY];
  signed char phase[MAXPLY];
  int search_value;
  int tropism[2];
  int dangerous[2];
  int score_mg, score_eg;
  int root_move;
  lock_t lock;
  int thread_id;
  Relaxed<int> stop;  // the work of this block has become useless
  char root_move_text[16];
  char remaining_moves_text[16];
  Relaxed<TREE *> siblings[MAX_THREADS];  // of a split node: the copy of each thread
  TREE *parent;
  std::atomic<int> nprocs;  // of a split node: copies still searched (release/acquire)
  int alpha, beta, value, wtm, depth, ply;
  Relaxed<int> used;  // 1 while the block holds a copy
#ifdef VARKEL_SMP_PROFILE
  uint64_t stop_tsc;
#endif
};
