// The move-generation counters ("perft", "perf").
#include <chrono>
#include <cstdlib>

#include "board/board.h"
#include "globals.h"
#include "interface/commands.h"
#include "interface/console/console.h"

static uint64_t total_moves;

// The deepest perft: one ply per level from ply 1, and the per-ply arrays end
// at ply 64.
constexpr int PERFT_MAX_DEPTH = MAX_SEARCH_PLY;
constexpr int PERF_REPEATS = 4000000;

static double WallSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Waits for the clock to tick so that a measurement starts on a tick.
static double StartTiming() {
  double start = WallSeconds();
  double now;
  while ((now = WallSeconds()) == start) {
  }
  return now;
}

static int perft_list_full;  // a line of the tree found no room in the move list

// The men of side wtm that stand alone between their king and an enemy slider
// on its line.
static BITBOARD PinnedMen(const TREE *tree, int wtm) {
  const POSITION &p = tree->pos;
  const int ksq = p.kingsq[wtm];
  const BITBOARD occ = OccupiedSquares(tree);
  BITBOARD snipers = ((magic_rook_indices[ksq][0] & p.rooks_queens) |
                      (magic_bishop_indices[ksq][0] & p.bishops_queens)) &
                     p.color[!wtm].pieces[occupied];
  BITBOARD pinned = 0;
  for (; snipers; snipers &= snipers - 1) {
    const BITBOARD between = obstructed[ksq][LowestBit(snipers)] & occ;
    if (between && !(between & (between - 1))) pinned |= between & p.color[wtm].pieces[occupied];
  }
  return pinned;
}

// Counts the legal moves among those listed at ply. Out of check, a move that
// is not the king's, not en passant and not a pinned man's step off its pin
// line cannot leave the king attacked, so it counts without being made; every
// other move is made and its king tested.
static uint64_t CountLegalMoves(TREE *tree, int ply, int wtm) {
  const POSITION &p = tree->pos;
  const int ksq = p.kingsq[wtm];
  const bool out_of_check = ksq < 64 && !Attacked(tree, ksq, !wtm);
  const BITBOARD pinned = out_of_check ? PinnedMen(tree, wtm) : 0;
  uint64_t legal = 0;
  for (int *mv = tree->last[ply - 1]; mv < tree->last[ply]; mv++) {
    const int from = From(*mv), to = To(*mv), piece = Piece(*mv);
    const bool en_passant = piece == pawn && Captured(*mv) == pawn && !p.board[to];
    const bool stays_on_line =
        !(pinned & set_mask[from]) || directions[ksq][to] == directions[ksq][from];
    if (out_of_check && piece != king && !en_passant && stays_on_line) {
      legal++;
      continue;
    }
    MakeMove(tree, ply, *mv, wtm);
    legal += !Attacked(tree, tree->pos.kingsq[wtm], !wtm);
    UnmakeMove(tree, ply, *mv, wtm);
  }
  return legal;
}

// Counts the leaves of the legal move tree depth plies below ply.
static void OptionPerft(TREE *tree, int ply, int depth, int wtm) {
  // Every ply's moves follow the previous ply's in one shared list.
  if (tree->last[ply - 1] + MAX_MOVES > tree->move_list + MOVE_LIST_SIZE) {
    perft_list_full = 1;
    return;
  }
  tree->last[ply] = GenerateCaptures(tree, ply, wtm, tree->last[ply - 1]);
  for (int *mv = tree->last[ply - 1]; mv < tree->last[ply]; mv++)
    if (Captured(*mv) == king) return;  // the move that led here left its king in check
  tree->last[ply] = GenerateNoncaptures(tree, ply, wtm, tree->last[ply]);
  if (depth == 1) {
    total_moves += CountLegalMoves(tree, ply, wtm);
    return;
  }
  for (int *mv = tree->last[ply - 1]; mv < tree->last[ply]; mv++) {
    MakeMove(tree, ply, *mv, wtm);
    OptionPerft(tree, ply + 1, depth - 1, !wtm);
    UnmakeMove(tree, ply, *mv, wtm);
  }
}

int CmdPerft(TREE *tree) {
  if (nargs < 2) {
    printf("usage:  perftest <depth>\n");
    return COMMAND_DONE;
  }
  long depth = strtol(args[1], nullptr, 10);
  if (depth <= 0 || depth > PERFT_MAX_DEPTH) {
    Print(DISPLAY_GENERAL, "usage:  perft <maxply>\n");
    if (depth > PERFT_MAX_DEPTH)
      Print(DISPLAY_GENERAL, "ERROR.  perft depth is limited to %d\n", PERFT_MAX_DEPTH);
    return COMMAND_DONE;
  }
  double start = StartTiming();
  tree->position[1] = tree->position[0];
  tree->last[0] = tree->move_list;
  total_moves = 0;
  perft_list_full = 0;
  OptionPerft(tree, 1, (int)depth, wtm);
  double elapsed = WallSeconds() - start;
  if (perft_list_full) {
    Print(DISPLAY_ALL,
          "ERROR.  perft %ld needs more moves than the move list holds; nothing counted\n", depth);
    return COMMAND_DONE;
  }
  printf("total moves=%llu  time=%.2f\n", (unsigned long long)total_moves, elapsed);
  fflush(stdout);
  return COMMAND_DONE;
}

// Prints the two lines of one perf measurement.
static void PerfReport(const char *what, long long moves, double seconds) {
  if (seconds <= 0) seconds = 1e-9;
  printf("%s %lld moves, time=%.2f seconds\n", what, moves, seconds);
  printf("%s %lld moves per second\n", what, (long long)(moves / seconds));
}

int CmdPerf(TREE *tree) {
  tree->last[0] = tree->move_list;
  double start = StartTiming();
  for (int i = 0; i < PERF_REPEATS; i++) {
    tree->last[1] = GenerateCaptures(tree, 0, wtm, tree->last[0]);
    tree->last[1] = GenerateNoncaptures(tree, 0, wtm, tree->last[1]);
  }
  long long generated = (long long)(tree->last[1] - tree->last[0]) * PERF_REPEATS;
  PerfReport("generated", generated, WallSeconds() - start);
  start = StartTiming();
  for (int i = 0; i < PERF_REPEATS; i++) {
    tree->last[1] = GenerateCaptures(tree, 0, wtm, tree->last[0]);
    tree->last[1] = GenerateNoncaptures(tree, 0, wtm, tree->last[1]);
    for (int *mv = tree->last[0]; mv < tree->last[1]; mv++) {
      MakeMove(tree, 0, *mv, wtm);
      UnmakeMove(tree, 0, *mv, wtm);
    }
  }
  PerfReport("generated/made/unmade", generated, WallSeconds() - start);
  fflush(stdout);
  return COMMAND_DONE;
}
