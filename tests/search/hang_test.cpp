// Searches stopped early still play a legal move, and a quiescence tree that
// explodes (mass capture-promotions) is stopped by the clock and node limits.
#include <chrono>

#include "search_fixture.h"

namespace {

// White in check from g2; two legal moves, and every capture promotes.
const char *const kPromotionStorm = "8/PPPPPPPP/8/7k/8/8/pppppppp/7K w - - 0 1";
const char *const kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
const char *const kAfterE4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";

class HangTest : public SearchTest {
 protected:
  // The move came back, is legal here, and stands in the root list.
  void ExpectLegalMove(int legal_moves) {
    int move = BestMove();
    ASSERT_NE(move, 0);
    EXPECT_TRUE(VerifyMove(tree, 1, wtm, move));
    EXPECT_GE(RootMoveIndex(move), 0);
    EXPECT_EQ(n_root_moves, legal_moves);  // a cut-short ordering drops no legal move
  }
};

TEST_F(HangTest, ANodeLimitBeforeTheFirstIterationEndsStillGivesAMove) {
  struct Case {
    const char *fen;
    uint64_t nodes;
    int legal_moves;
  };
  const Case cases[] = {
      {kStart, 1, 20},    {kStart, 2, 20},         {kStart, 10, 20},           {kAfterE4, 1, 20},
      {kAfterE4, 30, 20}, {kPromotionStorm, 1, 2}, {kPromotionStorm, 5000, 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.fen << " sn " << c.nodes);
    Fen(c.fen);
    search_nodes = c.nodes;
    IterateTo(0);
    ExpectLegalMove(c.legal_moves);
  }
}

TEST_F(HangTest, AnExplodingQuiescenceSearchStopsAtTheHardLimit) {
  Fen(kPromotionStorm);
  search_time_limit = 100;  // "st 1"
  thinking = 1;
  auto start = std::chrono::steady_clock::now();
  IterateTo(0);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  thinking = 0;
  EXPECT_LT(seconds, 10.0 * TestTimeScale());  // the limit is 1 s; this only catches a runaway
  ExpectLegalMove(2);
}

// A position where the side to move can take the king (set-up refuses it, so
// it is made by hand): every root score fails high past any window, and the
// iteration must still end instead of widening for ever.
TEST_F(HangTest, AFailHighPastTheWholeWindowEndsTheIteration) {
  Fen("6Qk/8/6K1/8/8/8/8/8 b - - 0 1");
  wtm = 1;  // White to move while Black's king stands in check
  auto start = std::chrono::steady_clock::now();
  IterateTo(3);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 10.0 * TestTimeScale());
}

}  // namespace
