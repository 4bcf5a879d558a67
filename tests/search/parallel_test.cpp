// The search on several threads: the same answers as on one thread where the
// answer is certain, root moves that all get searched, and thread counts that
// change between searches.
#include "search/parallel.h"

#include <sstream>
#include <string>
#include <vector>

#include "interface/console/console.h"
#include "search_fixture.h"

namespace {

class ParallelTest : public SearchTest {
 protected:
  void SetUp() override {
    SearchTest::SetUp();
    InitializeSMP();
  }
  void TearDown() override {
    EndHelperThreads(1);
    max_threads = 0;
  }
  // The score and move of a search of fen to depth on threads threads.
  std::pair<int, int> Solve(const char *fen, int depth, int threads) {
    max_threads = threads;
    InitializeHashTables();
    InitializeKillers();
    Fen(fen);
    int value = IterateTo(depth);
    return {value, BestMove()};
  }
};

struct CertainCase {
  const char *fen;
  int depth;
  int min_score;  // the search must score at least this (mates: exactly this)
  bool exact;
};

// Mates checked with stockfish (the first move is the only fastest mate), and
// a king-and-pawn ending won whatever the defence (the king stands in front
// of its pawn on the sixth rank).
const CertainCase kCertain[] = {
    {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", 4, MATE - 2, true},
    {"r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 1", 6, MATE - 4, true},
    {"5rk1/1p1q2bp/p2pN1p1/2pP2Bn/2P3P1/1P6/P4QKP/5R2 w - - 1 1", 6, MATE - 4, true},
    {"r5rk/5p1p/5R2/4B3/8/8/7P/7K w - - 0 1", 8, MATE - 6, true},
    {"2r3k1/p4p2/3Rp2p/1p2P1pK/8/1P4P1/P3Q2P/1q6 b - - 0 1", 8, MATE - 6, true},
    {"k7/8/8/3K4/8/8/8/1R6 w - - 0 1", 10, MATE - 8, true},
    {"4k3/8/4K3/4P3/8/8/8/8 w - - 0 1", 14, 800, false},
};

TEST_F(ParallelTest, FourThreadsGiveTheAnswersOfOne) {
  for (const CertainCase &c : kCertain) {
    auto one = Solve(c.fen, c.depth, 1);
    auto four = Solve(c.fen, c.depth, 4);
    if (c.exact) {
      EXPECT_EQ(one.first, c.min_score) << c.fen;
      EXPECT_EQ(four.first, c.min_score) << c.fen;
      EXPECT_EQ(four.second, one.second) << c.fen;  // the only fastest mate
    } else {
      EXPECT_GE(one.first, c.min_score) << c.fen;
      EXPECT_GE(four.first, c.min_score) << c.fen;
    }
  }
  EXPECT_EQ(HelperThreadsRunning(), 3);
}

// The root-move table printed after each finished iteration: the node counts
// of its rows, one vector per iteration.
std::vector<std::vector<unsigned long long>> RootTables(const std::string &out) {
  std::vector<std::vector<unsigned long long>> tables;
  std::istringstream lines(out);
  std::string line;
  bool inside = false;
  while (std::getline(lines, line)) {
    if (line.find("move       nodes      hi/low") != std::string::npos) {
      tables.emplace_back();
      inside = true;
    } else if (line.find("total") != std::string::npos) {
      inside = false;
    } else if (inside) {
      std::istringstream row(line);
      std::string move;
      unsigned long long nodes = 0;
      row >> move >> nodes;
      tables.back().push_back(nodes);
    }
  }
  return tables;
}

TEST_F(ParallelTest, EveryRootMoveIsSearchedInEveryIterationOnFourThreads) {
  max_threads = 4;
  Fen("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
  display_options = DISPLAY_GENERAL | DISPLAY_NODES;
  testing::internal::CaptureStdout();
  IterateTo(11);
  std::string out = testing::internal::GetCapturedStdout();
  auto tables = RootTables(out);
  ASSERT_EQ(tables.size(), 11u) << out;
  for (size_t i = 0; i < tables.size(); i++) {
    ASSERT_EQ(tables[i].size(), 27u) << "iteration " << i + 1;
    for (unsigned long long nodes : tables[i]) EXPECT_GT(nodes, 0u) << "iteration " << i + 1;
  }
  EXPECT_GT(parallel_splits, 0);
}

TEST_F(ParallelTest, ThreadCountChangesBetweenSearchesStartAndEndTheRightThreads) {
  const char *fen = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3";
  for (int threads : {2, 4, 1, 8, 3}) {
    Solve(fen, 7, threads);
    // Every helper is back in its idle loop, counted once.
    EXPECT_EQ(smp_idle.load(), HelperThreadsRunning()) << threads;
    EndHelperThreads(threads);  // what "mt" does when it lowers the count
    EXPECT_EQ(HelperThreadsRunning(), std::max(threads, 1) - 1) << threads;
    EXPECT_EQ(smp_idle.load(), HelperThreadsRunning()) << threads;
  }
}

}  // namespace
