// Rules of the search that a single call shows: the extension and reduction
// of a move, the aspiration window's widening, the quiescence searches'
// results without captures and with an even exchange, and the first ordering
// of the root moves.
#include "search_fixture.h"
#include "support/case_name.h"

namespace {

// One move of "4k3/4p3/8/n7/8/8/3P2P1/R3K2R w" (or of the check position).
struct ExtensionCase {
  const char *name;
  int from, to, piece, captured;
  int phase, depth, in_check;
  int expected, gives_check;
};

constexpr const char *QUIET_FEN = "4k3/4p3/8/n7/8/8/3P2P1/R3K2R w - - 0 1";
constexpr const char *IN_CHECK_FEN = "4k3/8/8/8/8/8/4r3/R3K3 w - - 0 1";

class ExtensionTest : public SearchTest, public ::testing::WithParamInterface<ExtensionCase> {};

TEST_P(ExtensionTest, DepthChangeOfTheMoveJustMade) {
  const ExtensionCase &c = GetParam();
  Fen(c.in_check ? IN_CHECK_FEN : QUIET_FEN);
  const int ply = 3;
  tree->position[ply] = tree->position[1];
  int move = MakeMoveWord(c.from, c.to, c.piece, c.captured);
  tree->curmv[ply] = move;
  tree->phase[ply] = (signed char)c.phase;
  tree->inchk[ply] = (signed char)c.in_check;
  MakeMove(tree, ply, move, white);
  EXPECT_EQ(SearchExtensions(tree, white, ply, c.depth), c.expected) << c.name;
  EXPECT_EQ(tree->inchk[ply + 1], c.gives_check) << c.name;
  UnmakeMove(tree, ply, move, white);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ExtensionTest,
    ::testing::Values(
        // A check is extended in any phase, even a late one.
        ExtensionCase{"check", H1, H8, rook, 0, PHASE_REMAINING, 5, 0, 1, 1},
        ExtensionCase{"check from the killer phase", H1, H8, rook, 0, PHASE_KILLER_1, 5, 0, 1, 1},
        // Only late moves are reduced, and only with three plies or more left.
        ExtensionCase{"quiet killer", A1, A2, rook, 0, PHASE_KILLER_1, 5, 0, 0, 0},
        ExtensionCase{"late quiet at depth 3", A1, A2, rook, 0, PHASE_REMAINING, 3, 0, -1, 0},
        ExtensionCase{"late quiet at depth 2", A1, A2, rook, 0, PHASE_REMAINING, 2, 0, 0, 0},
        ExtensionCase{"late capture", A1, A5, rook, knight, PHASE_REMAINING, 5, 0, 0, 0},
        // A pawn move is reduced unless the pawn is passed afterwards.
        ExtensionCase{"pawn still blocked", D2, D3, pawn, 0, PHASE_REMAINING, 5, 0, -1, 0},
        ExtensionCase{"pawn passed", G2, G3, pawn, 0, PHASE_REMAINING, 5, 0, 0, 0},
        // Out of check nothing is reduced.
        ExtensionCase{"evasion", E1, F1, king, 0, PHASE_REMAINING, 5, 1, 0, 0}),
    CaseName());

TEST(AspirationWindow, FailBitsWidenTheBoundsStepByStep) {
  struct Case {
    unsigned status;
    int alpha, beta;
  } cases[] = {
      {0, 60, 140},
      {ROOT_FAIL_LOW_1, -40, 140},
      {ROOT_FAIL_LOW_1 | ROOT_FAIL_LOW_2, -140, 140},
      {ROOT_FAIL_LOW_1 | ROOT_FAIL_LOW_2 | ROOT_FAIL_LOW_3, -SCORE_INFINITE, 140},
      {ROOT_FAIL_HIGH_1, 60, 240},
      {ROOT_FAIL_HIGH_1 | ROOT_FAIL_HIGH_2, 60, 340},
      {ROOT_FAIL_HIGH_1 | ROOT_FAIL_HIGH_2 | ROOT_FAIL_HIGH_3, 60, SCORE_INFINITE},
      {ROOT_FAIL_LOW_1 | ROOT_FAIL_HIGH_1 | ROOT_FAIL_HIGH_2, -40, 340},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(SetRootAlpha(c.status, 60), c.alpha) << std::hex << c.status;
    EXPECT_EQ(SetRootBeta(c.status, 140), c.beta) << std::hex << c.status;
  }
}

TEST_F(SearchTest, QuiescenceWithoutCapturesReturnsStandPatOrAlpha) {
  // Neither side can capture or give check.
  Fen("4k3/p7/8/8/8/8/P7/4K3 w - - 0 1");
  const int ply = 2;
  tree->position[ply] = tree->position[1];
  tree->curmv[ply - 1] = 0;
  int stand_pat = Evaluate(tree, ply, white, 0, 0);
  int alpha = stand_pat + 50, beta = stand_pat + 100;
  stand_pat = Evaluate(tree, ply, white, alpha, beta);
  ASSERT_LT(stand_pat, alpha);
  EXPECT_EQ(Quiesce(tree, alpha, beta, white, ply), stand_pat);
  EXPECT_EQ(QuiesceChecks(tree, alpha, beta, white, ply), alpha);
}

TEST_F(SearchTest, QuiescenceSearchesEvenExchanges) {
  // Nxd5 exd5 is an even trade, and it takes the pawn that guards the bishop
  // on f5 away: Rxf5 then wins it. Rxf5 at once loses the exchange.
  Fen("7k/pp6/4p3/3n1b2/8/2N5/PP6/5RK1 w - - 0 1");
  const int ply = 2;
  tree->position[ply] = tree->position[1];
  tree->curmv[ply - 1] = 0;
  const int stand_pat = Evaluate(tree, ply, white, -MATE, MATE);
  EXPECT_GT(Quiesce(tree, -MATE, MATE, white, ply), stand_pat + 200);
  EXPECT_GT(QuiesceChecks(tree, -MATE, MATE, white, ply), stand_pat + 200);
}

TEST_F(SearchTest, ACapturableKingRefutesThePreviousMove) {
  // Black, in check, steps along the rook's rank: White to move takes the king.
  Fen("R3k3/8/8/8/8/8/8/4K3 b - - 0 1");
  int illegal = MakeMoveWord(E8, D8, king);
  tree->curmv[1] = illegal;
  MakeMove(tree, 1, illegal, black);
  // A window above the standing score, so that the captures are looked at.
  int beta = Evaluate(tree, 2, white, -MATE, MATE) + 1000;
  EXPECT_EQ(Quiesce(tree, beta - 500, beta, white, 2), beta);
  EXPECT_EQ(QuiesceChecks(tree, beta - 500, beta, white, 2), beta);
  UnmakeMove(tree, 1, illegal, black);
}

TEST_F(SearchTest, RootListDropsIllegalMovesAndPutsTheLastBestMoveFirst) {
  // The knight on d2 is pinned; Qxa7 wins a pawn, the kept best move a3 does not.
  Fen("3qk3/p7/8/8/8/8/3N4/Q2K4 w - - 0 1");
  int kept = MakeMoveWord(A1, A3, queen);
  last_pv.path[1] = kept;
  last_pv.pathl = 1;
  RootMoveList(white);
  ASSERT_GT(n_root_moves, 1);
  EXPECT_EQ(root_moves[0].move, kept);
  EXPECT_EQ(root_moves[0].status, 0u);
  EXPECT_EQ(root_moves[1].move, MakeMoveWord(A1, A7, queen, pawn));
  for (int i = 0; i < n_root_moves; i++) {
    EXPECT_NE(From(root_moves[i].move), D2) << "pinned knight moved";
    if (i) {
      EXPECT_EQ(root_moves[i].status, ROOT_REDUCIBLE);
    }
  }
}

}  // namespace

namespace {

// Nodes of one null-window search at ply 2, with or without leave to try a
// null move there; the tables are emptied first so that both runs are alike.
uint64_t NodesOfNullWindowSearch(TREE *tree, int depth, int do_null) {
  InitializeHashTables();
  InitializeKillers();
  tree->position[2] = tree->position[1];
  tree->curmv[1] = 0;
  tree->inchk[2] = (signed char)Attacked(tree, tree->pos.kingsq[white], black);
  root_alpha = root_beta = MATE;  // no node is on the root window: no internal deepening
  tree->nodes_searched = 0;
  Search(tree, -1, 0, white, depth, 2, do_null);
  return tree->nodes_searched;
}

struct NullCase {
  const char *name;
  const char *fen;
  int depth;
  bool tried;
};

class NullMoveTest : public SearchTest, public ::testing::WithParamInterface<NullCase> {};

TEST_P(NullMoveTest, TriedOnlyWithEnoughPiecesOutOfCheck) {
  Fen(GetParam().fen);
  uint64_t with_null = NodesOfNullWindowSearch(tree, GetParam().depth, 1);
  uint64_t without = NodesOfNullWindowSearch(tree, GetParam().depth, 0);
  EXPECT_EQ(with_null != without, GetParam().tried)
      << GetParam().fen << " depth " << GetParam().depth;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, NullMoveTest,
    ::testing::Values(NullCase{"PawnsOnly", "4k3/4p3/8/8/8/8/4P3/4K3 w - - 0 1", 5, false},
                      NullCase{"InCheck", "4k3/8/8/8/8/8/4r3/R3K3 w - - 0 1", 5, false},
                      NullCase{"QueenAtSixPlies", "4k3/8/8/8/8/8/8/3QK3 w - - 0 1", 6, true},
                      NullCase{"QueenAtSevenPlies", "4k3/8/8/8/8/8/8/3QK3 w - - 0 1", 7, false},
                      NullCase{"QueenAndRook", "4k3/8/8/8/8/8/8/R2QK3 w - - 0 1", 7, true}),
    CaseName());

}  // namespace
