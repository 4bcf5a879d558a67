// The benchmark: a fixed workload whose node total is the search's signature.
#include "tools/bench.h"

#include <cstdio>

#include "board/board.h"
#include "globals.h"
#include "interface/console/console.h"
#include "interface/newgame.h"
#include "tools/test_suite.h"

namespace {

// Swaps the engine's search limits, display options and book handles for benchmark values, runs
// each table entry through SetBoard and SearchTestPosition, and adds up nodes and time. These
// settings are globals that the search shares, so Bench saves them first and puts them back before
// it starts a new game.
struct BENCH_POSITION {
  const char *board;
  const char *side;
  const char *castling;  // nullptr: not given
  int depth;
};

constexpr BENCH_POSITION kBenchPositions[] = {
    {"3r1k2/4npp1/1ppr3p/p6P/P2PPPP1/1NR5/5K2/2R5", "w", nullptr, 13},
    {"rnbqkb1r/p3pppp/1p6/2ppP3/3N4/2P5/PPP1QPPP/R1B1KB1R", "w", "KQkq", 13},
    {"4b3/p3kp2/6p1/3pP2p/2pP1P2/4K1P1/P3N2P/8", "w", nullptr, 16},
    {"r3r1k1/ppqb1ppp/8/4p1NQ/8/2P5/PP3PPP/R3R1K1", "b", nullptr, 13},
    {"2r2rk1/1bqnbpp1/1p1ppn1p/pP6/N1P1P3/P2B1N1P/1B2QPP1/R2R2K1", "b", nullptr, 14},
    {"r1bqk2r/pp2bppp/2p5/3pP3/P2Q1P2/2N1B3/1PP3PP/R4RK1", "b", "kq", 13},
};

constexpr int kBenchTimeLimit = 90000;  // centiseconds per search: 15 minutes

}  // namespace

// Time is in hundredths of a second: 2000000 nodes in 250 give 2000000 / 2.5 = 800000.
double BenchRate(uint64_t nodes, unsigned int centiseconds) {
  return centiseconds ? (double)nodes / (centiseconds * 0.01) : 0.0;
}

void Bench(int depth_reduction) {
  const int saved_time_limit = search_time_limit;
  const int saved_depth = search_depth;
  const int saved_display = display_options;
  FILE *const saved_book = book_file;
  FILE *const saved_books = books_file;
  search_time_limit = kBenchTimeLimit;
  display_options = DISPLAY_TIME;
  // Only the handles are cleared; the files stay open behind the saved pointers until they are put
  // back.
  book_file = books_file = nullptr;

  Print(DISPLAY_ALL, "Running benchmark. . .\n");
  printf(".");
  fflush(stdout);
  TREE *tree = block[0];
  uint64_t nodes = 0;
  unsigned int elapsed = 0;
  const int count = (int)(sizeof(kBenchPositions) / sizeof(kBenchPositions[0]));
  for (int i = 0; i < count; i++) {
    const BENCH_POSITION &position = kBenchPositions[i];
    const char *words[4] = {position.board, position.side,
                            position.castling ? position.castling : "", ""};
    // The count tells SetBoard how many fields are given; a missing castling field is still passed
    // as "", so words holds no null pointer.
    SetBoard(tree, position.castling ? 3 : 2, words, 0);
    // With depth 13, a reduction of 3 searches to 10, and one of 12 or more to 1.
    search_depth = position.depth - depth_reduction > 1 ? position.depth - depth_reduction : 1;
    SearchTestPosition();
    nodes += tree->nodes_searched;
    elapsed += program_end_time - program_start_time;
    printf(i + 1 < count ? "." : "\n");
    fflush(stdout);
  }
  Print(DISPLAY_ALL, "Total nodes: %llu\n", (unsigned long long)nodes);
  Print(DISPLAY_ALL, "Raw nodes per second: %f\n", BenchRate(nodes, elapsed));
  Print(DISPLAY_ALL, "Total elapsed time: %f\n", elapsed * 0.01);

  early_exit = 99;
  display_options = saved_display;
  search_time_limit = saved_time_limit;
  search_depth = saved_depth;
  books_file = saved_books;
  book_file = saved_book;
  // Comes after the restore, so the new game starts under the caller's settings and book.
  NewGame(0);
}
