// Tactical positions whose winning move stockfish confirms: a search to a
// fixed depth finds each of them.
#include "search_fixture.h"
#include "support/case_name.h"

namespace {

// One case: a position as FEN and the only move the test accepts for it, in the notation InputMove
// reads.
struct Tactic {
  const char *fen, *best;
};

// Named by the winning move, which every position here has of its own.
std::string TacticName(const ::testing::TestParamInfo<Tactic> &info) {
  std::string move = info.param.best;
  // TestNameOf would turn the '+' into '_'. Spelled out, Qxh7+ is named Qxh7Check and the name
  // still tells of the check.
  if (move.back() == '+') move.replace(move.size() - 1, 1, "Check");
  return TestNameOf(move);
}

class TacticsTest : public SearchTest, public ::testing::WithParamInterface<Tactic> {};

TEST_P(TacticsTest, FindsTheWinningMove) {
  Fen(GetParam().fen);
  char text[16];
  snprintf(text, sizeof(text), "%s", GetParam().best);
  // The text is read against the position just set up, and 0 means it gave no move there. Stopping
  // then keeps a bad case from passing with a BestMove of 0.
  int best = InputMove(tree, text, 1, wtm, 1, 0);
  ASSERT_NE(best, 0);
  IterateTo(8);
  EXPECT_EQ(BestMove(), best) << GetParam().fen;
}

// A new position needs a winning move not yet listed: gtest does not accept two cases of the same
// name.
INSTANTIATE_TEST_SUITE_P(
    Confirmed, TacticsTest,
    ::testing::Values(Tactic{"2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1", "Qg6"},
                      Tactic{"5rk1/1ppb3p/p1pb4/6q1/3P1p1r/2P1R2P/PP1BQ1P1/5RKN w - - 0 1", "Rg3"},
                      Tactic{"r1bq2rk/pp3pbp/2p1p1pQ/7P/3P4/2PB1N2/PP3PPR/2KR4 w - - 0 1", "Qxh7+"},
                      Tactic{"5k2/6pp/p1qN4/1p1p4/3P4/2PKP2Q/PP3r2/3R4 b - - 0 1", "Qc4+"},
                      Tactic{"7k/p7/1R5K/6r1/6p1/6P1/8/8 w - - 0 1", "Rb7"},
                      Tactic{"rnbqkb1r/pppp1ppp/8/4P3/6n1/7P/PPPNPPP1/R1BQKBNR b KQkq - 0 1",
                             "Ne3"},
                      Tactic{"r4q1k/p2bR1rp/2p2Q1N/5p2/5p2/2P5/PP3PPP/R5K1 w - - 0 1", "Rf7"},
                      Tactic{"3q1rk1/p4pp1/2pb3p/3p4/6Pr/1PNQ4/P1PB1PP1/4RRK1 b - - 0 1", "Bh2+"},
                      Tactic{"2br2k1/2q3rn/p2NppQ1/2p1P3/Pp5R/4P3/1P3PPP/3R2K1 w - - 0 1", "Rxh7"}),
    TacticName);

}  // namespace
