// The evaluation is colour- and wing-symmetric: every position of the
// symmetry file scores the same as is, flopped, flipped and both; and the
// mirrors keep the board consistent (castling rights, en passant square, keys).
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "eval_fixture.h"

namespace {

// A file that cannot be opened gives an empty list, which the caller's minimum size check turns
// into a failure.
std::vector<std::string> SymmetryPositions() {
  std::vector<std::string> lines;
  std::ifstream in(VARKEL_TEST_DATA "/evtest_symmetry.epd");
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line != "end") lines.push_back(line);
  return lines;
}

// Cuts a line at blanks and semicolons and returns the number of words. It works on a copy because
// strtok writes into its input. Words past MAX_ARGS are dropped and longer ones cut to fit
// ARG_SIZE.
int Split(const std::string &line, char words[][ARG_SIZE]) {
  int n = 0;
  char copy[BUFFER_SIZE];
  snprintf(copy, sizeof(copy), "%s", line.c_str());
  for (char *w = strtok(copy, " ;"); w && n < MAX_ARGS; w = strtok(nullptr, " ;"))
    snprintf(words[n++], ARG_SIZE, "%s", w);
  return n;
}

using Symmetry = EvalTest;

TEST_F(Symmetry, EveryPositionScoresTheSameMirrored) {
  static char words[MAX_ARGS][ARG_SIZE];
  auto lines = SymmetryPositions();
  ASSERT_GE(lines.size(), 30u);
  for (const std::string &line : lines) {
    int n = Split(line, words);
    int s[4];
    EXPECT_EQ(EVTestPosition(tree, n, words, s), 1)
        << line << ": " << s[0] << " " << s[1] << " (flop) " << s[2] << " (flip) " << s[3]
        << " (flop)";
    // The mirroring is done on this tree, so the board must still be consistent afterwards.
    EXPECT_EQ(PositionErrors(tree, 0, 0), 0) << line;
  }
}

// An asymmetric weight is caught: the test compares the four scores, and only
// the colour-reversed ones see the changed white table.
TEST_F(Symmetry, AnAsymmetricWeightIsReported) {
  static char words[MAX_ARGS][ARG_SIZE];
  int n = Split("6k1/p6p/8/3N4/4P3/8/8/6K1 w - -", words);
  int s[4];
  // The knight stands on d5, so s[0] includes the extra 7. In s[2] the knight is black and the
  // white table is not read for it. Both phases are raised so that the change shows whatever the
  // material.
  nval[MG][white][D5] += 7;
  nval[EG][white][D5] += 7;
  int symmetric = EVTestPosition(tree, n, words, s);
  // The tables are global, so the weights go back before any check, and the last call confirms
  // that symmetry has returned.
  nval[MG][white][D5] -= 7;
  nval[EG][white][D5] -= 7;
  EXPECT_EQ(symmetric, 0);
  EXPECT_NE(s[0], s[2]);
  EXPECT_EQ(EVTestPosition(tree, n, words, s), 1);
}

// The same four scores for every position of small perft trees, where
// captures, promotions and king walks give structures no list foresees.
class SymmetryTree : public EvalTest {
 protected:
  int Score(int side) {
    root_wtm = side;
    PreEvaluate(copy);
    // Clearing the key keeps pawn facts of the previous mirror from being reused.
    copy->pawn_score.key = 0;
    return Evaluate(copy, 0, side, -99999, 99999);
  }
  // Works on a copy, so the walk can still take back its moves on the original tree.
  void Check(int ply, int side) {
    copy->pos = tree->pos;
    copy->position[0] = tree->position[ply];
    // A flop drops castling rights, so they are cleared beforehand; otherwise the scores could
    // differ for that reason alone.
    copy->position[0].castle[white] = copy->position[0].castle[black] = 0;
    copy->position[1] = copy->position[0];
    SetChessBitBoards(copy);
    int s0 = Score(side);
    FlopPosition(copy);
    int s1 = Score(side);
    FlipPosition(copy);
    // After a flip the colours have changed places, so the side to move is the other one. The
    // mirrors build on each other: s2 is flopped and flipped, and the second flop leaves s3
    // flipped only.
    int s2 = Score(!side);
    FlopPosition(copy);
    int s3 = Score(!side);
    positions++;
    if (s0 != s1 || s1 != s2 || s2 != s3) asymmetric++;
  }
  // The moves of a ply lie between last[ply - 1] and last[ply], so last[0] must be set before the
  // first call. A move that leaves its own king attacked is not checked but is still unmade.
  void Walk(int ply, int depth, int side) {
    int *end = GenerateCaptures(tree, ply, side, tree->last[ply - 1]);
    end = GenerateNoncaptures(tree, ply, side, end);
    tree->last[ply] = end;
    for (int *mv = tree->last[ply - 1]; mv < end; mv++) {
      MakeMove(tree, ply, *mv, side);
      if (!Attacked(tree, tree->pos.kingsq[side], !side)) {
        Check(ply + 1, !side);
        if (depth > 1) Walk(ply + 1, depth - 1, !side);
      }
      UnmakeMove(tree, ply, *mv, side);
    }
  }
  std::unique_ptr<TREE> copy_ = std::make_unique<TREE>();
  // Members are initialised in the order they are declared, so copy_ must stay above this pointer.
  TREE *copy = copy_.get();
  long positions = 0, asymmetric = 0;
};

TEST_F(SymmetryTree, EveryPositionOfSmallPerftTrees) {
  const char *roots[] = {
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
      "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 1",
      "8/8/1PP5/8/8/5pp1/8/K6k w - - 0 1",
      "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1",
  };
  for (const char *fen : roots) {
    Fen(fen);
    tree->last[0] = tree->move_list;
    Walk(1, 2, wtm);
  }
  EXPECT_GT(positions, 3000);
  EXPECT_EQ(asymmetric, 0);
}

TEST_F(Symmetry, FlipMirrorsEnPassantAndCastling) {
  Fen("rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w Kq f6 0 1");
  ASSERT_EQ(tree->position[0].enpassant_target, F6);
  FlipPosition(tree);
  // The test switches the side to move by hand along with each flip.
  wtm = !wtm;
  EXPECT_EQ(tree->position[0].enpassant_target, F3);
  // Each side takes over the other's rights: white had 1 for K and black 2 for q, and they swap.
  EXPECT_EQ(tree->position[0].castle[white], 2);
  EXPECT_EQ(tree->position[0].castle[black], 1);
  EXPECT_EQ(tree->pos.board[E4], -pawn);
  EXPECT_EQ(tree->pos.board[E8], -king);
  EXPECT_EQ(PositionErrors(tree, 0, 0), 0);
  EXPECT_EQ(tree->pos.hash_key, HashKeyFromScratch(tree, 0));
  FlipPosition(tree);
  wtm = !wtm;
  EXPECT_EQ(tree->position[0].enpassant_target, F6);
  EXPECT_EQ(tree->position[0].castle[white], 1);
  EXPECT_EQ(tree->position[0].castle[black], 2);
}

TEST_F(Symmetry, FlopMirrorsEnPassantAndDropsCastling) {
  Fen("rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 1");
  FlopPosition(tree);
  // Files are mirrored and ranks stay, so f6 becomes c6 and the king moves from e1 to d1.
  EXPECT_EQ(tree->position[0].enpassant_target, C6);
  EXPECT_EQ(tree->position[0].castle[white], 0);
  EXPECT_EQ(tree->position[0].castle[black], 0);
  EXPECT_EQ(tree->pos.board[D1], king);
  EXPECT_EQ(tree->pos.board[E1], queen);
  EXPECT_EQ(PositionErrors(tree, 0, 0), 0);
  EXPECT_EQ(tree->pos.hash_key, HashKeyFromScratch(tree, 0));
}

TEST_F(Symmetry, FlipOfTheStartIsTheStartWithBlackToMove) {
  Fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  POSITION before = tree->pos;
  FlipPosition(tree);
  EXPECT_EQ(std::memcmp(before.board, tree->pos.board, sizeof(before.board)), 0);
  EXPECT_EQ(before.hash_key, tree->pos.hash_key);
}

}  // namespace
