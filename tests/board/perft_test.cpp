// Move-tree counts against published and independent figures, and the
// incremental state checked against the board at every node.
#include "board_fixture.h"

namespace {

// Limits the suite files only; the tests with their own tables call for larger trees directly.
constexpr uint64_t MAX_TEST_NODES = 3000000;
constexpr int MAX_TEST_DEPTH = 4;

// Every position of the suite to the deepest depth that stays small.
void CheckFile(const char *name) {
  auto cases = ReadPerftFile(std::string(VARKEL_TEST_DATA) + "/" + name);
  // Without this an unreadable file would pass, as the loop below would have nothing to check.
  ASSERT_FALSE(cases.empty()) << name;
  TREE *tree = BoardTree();
  for (const PERFT_CASE &c : cases) {
    ASSERT_EQ(SetFen(c.fen), "") << c.fen;
    for (int d = 1; d <= MAX_TEST_DEPTH && d <= (int)c.counts.size(); d++) {
      // Depth 1 is run whatever its count. From depth 2 on, the first count above the limit ends
      // the record: a depth 4 count of 4085603 would leave depths 1 to 3 checked.
      if (d > 1 && c.counts[d - 1] > MAX_TEST_NODES) break;
      EXPECT_EQ(Perft(tree, d, 1, wtm), c.counts[d - 1]) << c.fen << " depth " << d;
    }
  }
}

TEST(Perft, PublishedSuite) { CheckFile("perftsuite.epd"); }

TEST(Perft, ChessJsCounts) { CheckFile("chessjs-perft.epd"); }

TEST(Perft, RandomGamePositionsAgainstStockfish) { CheckFile("random-games-perft.epd"); }

TEST(Perft, FamousPositionsAtReducedDepth) {
  struct {
    const char *fen;
    int depth;
    uint64_t count;
  } cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 5, 4865609},
      {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 4, 4085603},
      {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", 5, 674624},
      {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 4, 422333},
      {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 4, 2103487},
  };
  TREE *tree = BoardTree();
  for (auto &c : cases) {
    ASSERT_EQ(SetFen(c.fen), "") << c.fen;
    EXPECT_EQ(Perft(tree, c.depth, 1, wtm), c.count) << c.fen;
  }
}

// Walks the tree; at every node the bookkeeping agrees with the board, both
// keys equal the keys from scratch, and unmake restores the position exactly.
uint64_t CheckedPerft(TREE *tree, int depth, int ply, int side) {
  // Comes before the depth test so that leaf positions are checked too.
  EXPECT_EQ(PositionErrors(tree, ply, 1), 0) << "ply " << ply;
  if (depth == 0) return 1;
  uint64_t total = 0;
  for (int m : PseudoLegalMoves(tree, ply, side)) {
    POSITION before = tree->pos;
    // The repetition counters lie outside tree->pos, so the byte comparison below does not cover
    // them.
    int rep_before[2] = {tree->rep_index[0], tree->rep_index[1]};
    MakeMove(tree, ply, m, side);
    // The moves are pseudo-legal: one that leaves the mover's own king attacked adds nothing to
    // the count, but is still unmade and compared.
    if (!Attacked(tree, tree->pos.kingsq[side], !side))
      total += CheckedPerft(tree, depth - 1, ply + 1, !side);
    UnmakeMove(tree, ply, m, side);
    EXPECT_EQ(memcmp(&before, &tree->pos, sizeof(POSITION)), 0) << "move " << OutputMoveICS(m);
    EXPECT_EQ(tree->rep_index[0], rep_before[0]);
    EXPECT_EQ(tree->rep_index[1], rep_before[1]);
    // Stops the walk after a failure, which would otherwise be reported again at node after node;
    // the total is then incomplete. The failure flag lasts for the whole test, so later positions
    // are cut short as well.
    if (::testing::Test::HasFailure()) return total;
  }
  return total;
}

TEST(Perft, IncrementalStateMatchesScratchAtEveryNode) {
  struct {
    const char *fen;
    int depth;
    uint64_t count;
  } cases[] = {
      {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 3, 97862},
      {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", 4, 43238},
      {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 3, 9467},
      {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 3, 62379},
      {"n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1", 3, 9483},
      {"rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3", 3, 21637},
  };
  TREE *tree = BoardTree();
  for (auto &c : cases) {
    ASSERT_EQ(SetFen(c.fen), "") << c.fen;
    // The total must match too, which shows that the checks reached the whole tree and not just
    // part of it.
    EXPECT_EQ(CheckedPerft(tree, c.depth, 1, wtm), c.count) << c.fen;
  }
}

}  // namespace
