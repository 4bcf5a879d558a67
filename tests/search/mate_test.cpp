// Known forced mates: the exact mate score at the root and the mating move,
// and the scores of draws by stalemate, repetition and the fifty-move rule.
#include "search_fixture.h"
#include "support/case_name.h"

// Each mate checked with stockfish move by move: the first move given is the
// only one that mates in the fewest moves.
struct MateCase {
  const char *name;
  const char *fen;
  int moves;          // mate in this many moves
  const char *first;  // the only move that mates that fast
};

class MateTest : public SearchTest, public ::testing::WithParamInterface<MateCase> {};

TEST_P(MateTest, FindsTheMateWithItsExactScore) {
  const MateCase &c = GetParam();
  Fen(c.fen);
  int value = IterateTo(2 * c.moves + 2);
  EXPECT_EQ(value, MATE - 2 * c.moves) << c.fen;
  EXPECT_TRUE(BestMoveIs(c.first))
      << c.fen << " played " << From(BestMove()) << "-" << To(BestMove());
}

INSTANTIATE_TEST_SUITE_P(
    KnownMates, MateTest,
    ::testing::Values(
        MateCase{"BackRankMateInOne", "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", 1, "d1d8"},
        MateCase{"KnightMateInTwo",
                 "r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 1", 2, "d5f6"},
        MateCase{"QueenSacrificeMateInTwo",
                 "5rk1/1p1q2bp/p2pN1p1/2pP2Bn/2P3P1/1P6/P4QKP/5R2 w - - 1 1", 2, "f2f8"},
        MateCase{"RookLiftMateInThree", "r5rk/5p1p/5R2/4B3/8/8/7P/7K w - - 0 1", 3, "f6a6"},
        MateCase{"BlackQueenMateInThree", "2r3k1/p4p2/3Rp2p/1p2P1pK/8/1P4P1/P3Q2P/1q6 b - - 0 1", 3,
                 "b1g6"},
        MateCase{"KingAndRookMateInThree", "k7/8/8/1K6/8/8/8/1R6 w - - 0 1", 3, "b5b6"},
        MateCase{"KingAndRookMateInFour", "k7/8/8/3K4/8/8/8/1R6 w - - 0 1", 4, "d5c6"}),
    CaseName());

TEST_F(SearchTest, RootWithoutMovesScoresMateOrDraw) {
  Fen("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1");  // stalemate
  EXPECT_EQ(IterateTo(4), abs_draw_score);
  Fen("7k/6Q1/6K1/8/8/8/8/8 b - - 0 1");  // checkmate
  EXPECT_EQ(IterateTo(4), -(MATE - 1));
}

TEST_F(SearchTest, NodeWithoutMovesScoresStalemateOrMateByPly) {
  draw_score[white] = 9;
  draw_score[black] = -9;
  Fen("k7/2Q5/1K6/8/8/8/8/8 b - - 0 1");  // Black is stalemated
  tree->position[2] = tree->position[1];
  EXPECT_EQ(Search(tree, -MATE, MATE, black, 3, 2, 1), -9);
  Fen("k7/1Q6/1K6/8/8/8/8/8 b - - 0 1");  // Black is mated
  tree->position[4] = tree->position[1];
  tree->inchk[4] = 1;
  EXPECT_EQ(Search(tree, -MATE, MATE, black, 3, 4, 1), 4 - MATE);
}

TEST_F(SearchTest, FiftyMoveCounterAtOneHundredIsADrawBeforeAnythingElse) {
  Fen("6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1");  // Rd8 would mate
  tree->position[1].rule_50_moves = 100;
  tree->position[2] = tree->position[1];
  draw_score[white] = 7;
  draw_score[black] = -7;
  tree->curmv[1] = 0;
  EXPECT_EQ(Search(tree, -MATE, MATE, white, 3, 2, 1), 7);
}

TEST_F(SearchTest, RepeatedPositionInsideTheSearchIsADraw) {
  // Nf3 Nf6 Ng1 played; the search then tries Ng8, back to the start position.
  Fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  MakeMoveRoot(tree, MakeMoveWord(G1, F3, knight), white);
  MakeMoveRoot(tree, MakeMoveWord(G8, F6, knight), black);
  MakeMoveRoot(tree, MakeMoveWord(F3, G1, knight), white);
  tree->position[1] = tree->position[0];
  draw_score[white] = 5;
  draw_score[black] = -5;
  int back = MakeMoveWord(F6, G8, knight);
  tree->curmv[1] = back;
  MakeMove(tree, 1, back, black);
  EXPECT_EQ(Search(tree, -MATE, MATE, white, 4, 2, 1), 5);
  EXPECT_EQ(tree->pv[1].pathl, 1);  // the variation ends at the repetition
  UnmakeMove(tree, 1, back, black);
}
