// Searches stopped from outside: the position is restored whatever stops
// them, and a fixed time per move is kept.
#include <chrono>
#include <cstring>

#include "search/timecontrol.h"
#include "search_fixture.h"
#include "support/program.h"

namespace {

const char *const kMiddlegame =
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP2BPPP/R2QKB1R w KQ - 0 8";

bool SamePosition(const POSITION &a, const POSITION &b) {
  return memcmp(&a, &b, sizeof(POSITION)) == 0;
}

TEST_F(SearchTest, NodeLimitStopsTheSearchAndRestoresThePosition) {
  Fen(kMiddlegame);
  POSITION before = tree->pos;
  SEARCH_POSITION state = tree->position[1];
  int rep[2] = {tree->rep_index[0], tree->rep_index[1]};
  search_nodes = 20000;
  IterateTo(30);
  EXPECT_TRUE(SamePosition(before, tree->pos));
  EXPECT_EQ(memcmp(&state, &tree->position[1], sizeof(state)), 0);
  EXPECT_EQ(tree->rep_index[0], rep[0]);
  EXPECT_EQ(tree->rep_index[1], rep[1]);
  EXPECT_LT(iteration_depth, 30);
  EXPECT_NE(BestMove(), 0);
  EXPECT_TRUE(VerifyMove(tree, 1, wtm, BestMove()));
}

TEST_F(SearchTest, FixedTimePerMoveIsKept) {
  Fen(kMiddlegame);
  POSITION before = tree->pos;
  search_time_limit = 200;  // "st 2"
  thinking = 1;
  auto start = std::chrono::steady_clock::now();
  IterateTo(0);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  thinking = 0;
  EXPECT_GT(seconds, 1.0);
  // The hard limit plus a generous poll interval, which a sanitizer build's
  // slower search stretches.
  EXPECT_LT(seconds, 2.0 + 2.0 * TestTimeScale());
  EXPECT_TRUE(SamePosition(before, tree->pos));
  EXPECT_TRUE(VerifyMove(tree, 1, wtm, BestMove()));
}

TEST_F(SearchTest, ASingleLegalMoveStopsTheSearchAtDepthFive) {
  Fen("7k/8/8/8/8/8/1r6/K7 w - - 0 1");  // Kxb2 is the one legal move
  ASSERT_EQ(GameOver(white), 0);
  IterateTo(20);
  EXPECT_EQ(n_root_moves, 1);
  EXPECT_EQ(iteration_depth, 5);
  EXPECT_EQ(BestMove(), MakeMoveWord(A1, B2, king, rook));
}

TEST_F(SearchTest, AKeptDraftNeverStartsBeyondTheDepthLimit) {
  Fen(kMiddlegame);
  last_pv.pathd = 60;  // a stale draft from an earlier search
  last_pv.pathl = 0;
  int value = IterateTo(3);
  EXPECT_EQ(iteration_depth, 3);
  EXPECT_TRUE(VerifyMove(tree, 1, wtm, BestMove()));
  EXPECT_GT(value, -MATE_THRESHOLD);
  EXPECT_GT(tree->nodes_searched, 1u);
}

TEST_F(SearchTest, SearchMoveLimitsTheRootToOneMove) {
  Fen(kMiddlegame);
  search_move = MakeMoveWord(A2, A3, pawn);
  IterateTo(4);
  EXPECT_EQ(BestMove(), MakeMoveWord(A2, A3, pawn));
  EXPECT_EQ(search_move, 0);  // cleared by the search
}

TEST_F(SearchTest, SameSearchTwiceSearchesTheSameNodes) {
  Fen(kMiddlegame);
  IterateTo(7);
  uint64_t first = tree->nodes_searched;
  int move = BestMove();
  InitializeHashTables();
  InitializeKillers();
  last_pv = PATH{};
  Fen(kMiddlegame);
  IterateTo(7);
  EXPECT_EQ(tree->nodes_searched, first);
  EXPECT_EQ(BestMove(), move);
}

}  // namespace
