// Generator order and content, checks and evasions.
#include <algorithm>

#include "board_fixture.h"

namespace {

std::string Texts(const std::vector<int> &moves) {
  std::string out;
  for (int m : moves) out += std::string(out.empty() ? "" : " ") + OutputMoveICS(m);
  return out;
}

// Runs one generator at ply 1 on the shared tree, so SetFen must have been called first. Nothing
// is filtered: the list keeps the generator's order, duplicates and illegal moves.
std::vector<int> Generate(int *(*generator)(TREE *, int, int, int *), int side) {
  int moves[MAX_MOVES];
  int *end = generator(BoardTree(), 1, side, moves);
  return std::vector<int>(moves, end);
}

std::vector<int> OnlyPiece(const std::vector<int> &moves, int piece) {
  std::vector<int> out;
  for (int m : moves)
    if (Piece(m) == piece) out.push_back(m);
  return out;
}

// Compares whole texts, so a promotion must be given with its piece letter: "d7d8" does not match
// d7d8Q.
bool Has(const std::vector<int> &moves, const std::string &ics) {
  for (int m : moves)
    if (ics == OutputMoveICS(m)) return true;
  return false;
}

// Pins the exact order. White's men and their targets run from high squares to low (g1 before b1,
// h3 before f3), Black's from low to high, and double pawn steps come before single ones.
TEST(Generators, StartPositionOrder) {
  ASSERT_EQ(SetFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"), "");
  EXPECT_TRUE(Generate(GenerateCaptures, white).empty());
  EXPECT_EQ(Texts(Generate(GenerateNoncaptures, white)),
            "g1h3 g1f3 b1c3 b1a3 h2h4 g2g4 f2f4 e2e4 d2d4 c2c4 b2b4 a2a4 h2h3 g2g3 f2f3 e2e3 d2d3 "
            "c2c3 b2b3 a2a3");
  ASSERT_EQ(SetFen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1"), "");
  EXPECT_EQ(Texts(Generate(GenerateNoncaptures, black)),
            "b8a6 b8c6 g8f6 g8h6 a7a5 b7b5 c7c5 d7d5 e7e5 f7f5 g7g5 h7h5 a7a6 b7b6 c7c6 d7d6 e7e6 "
            "f7f6 g7g6 h7h6");
}

// Queen promotions, capturing or not, come from GenerateCaptures and all under-promotions from
// GenerateNoncaptures, even those that capture. The b7 pawn's twelve moves (3 + 9) are complete
// only when both have run.
TEST(Generators, PromotionsSplitBetweenTheTwoGenerators) {
  ASSERT_EQ(SetFen("r1r1k3/1P6/8/8/8/8/8/4K3 w - - 0 1"), "");
  EXPECT_EQ(Texts(OnlyPiece(Generate(GenerateCaptures, white), pawn)), "b7b8Q b7a8Q b7c8Q");
  EXPECT_EQ(Texts(OnlyPiece(Generate(GenerateNoncaptures, white), pawn)),
            "b7b8R b7b8B b7b8N b7a8R b7a8B b7a8N b7c8R b7c8B b7c8N");
  for (int m : Generate(GenerateCaptures, white))
    if (To(m) == A8 || To(m) == C8) {
      // Captured gives the kind of man without the minus sign that the board uses for Black.
      EXPECT_EQ(Captured(m), rook);
    }
}

TEST(Generators, EnpassantOnlyWithATarget) {
  ASSERT_EQ(SetFen("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1"), "");
  auto captures = Generate(GenerateCaptures, white);
  ASSERT_EQ(Texts(captures), "e5d6");
  // The captured pawn has to be recorded in the move itself: the target square d6 is empty, as the
  // next check shows.
  EXPECT_EQ(Captured(captures[0]), pawn);
  EXPECT_EQ(BoardTree()->pos.board[D6], 0);
  ASSERT_EQ(SetFen("4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1"), "");
  EXPECT_TRUE(Generate(GenerateCaptures, white).empty());
}

// The generator itself tests castling for attacked squares. On the queen side b1 must be empty but
// may be attacked, since the king crosses only d1 and c1.
TEST(Generators, CastlingOnlyWhenFullyLegal) {
  struct {
    const char *fen;
    bool king_side, queen_side;
  } cases[] = {
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", true, true},
      {"r3k2r/8/8/8/8/8/5r2/R3K2R w KQkq - 0 1", false, true},   // f1 attacked
      {"r3k2r/8/8/8/8/8/4r3/R3K2R w KQkq - 0 1", false, false},  // in check
      {"r3k2r/8/8/8/8/8/8/R3K1NR w KQkq - 0 1", false, true},    // g1 occupied
      {"r3k2r/8/8/8/8/8/1r6/R3K2R w KQkq - 0 1", true, true},    // b1 attacked only
      {"r3k2r/8/8/8/8/8/8/RN2K2R w KQkq - 0 1", true, false},    // b1 occupied
      {"r3k2r/8/8/8/8/8/8/R3K2R w kq - 0 1", false, false},      // no rights
  };
  for (auto &c : cases) {
    ASSERT_EQ(SetFen(c.fen), "") << c.fen;
    auto moves = Generate(GenerateNoncaptures, white);
    EXPECT_EQ(Has(moves, "e1g1"), c.king_side) << c.fen;
    EXPECT_EQ(Has(moves, "e1c1"), c.queen_side) << c.fen;
  }
  // A castled side (negative value) castles no more.
  ASSERT_EQ(SetFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"), "");
  // Changed at ply 1 because Generate reads that ply. The sign has to be tested: in binary -3 ends
  // in 01, so a bare test of the king-side bit would still allow e1g1.
  BoardTree()->position[1].castle[white] = -3;
  EXPECT_FALSE(Has(Generate(GenerateNoncaptures, white), "e1g1"));
}

TEST(Generators, PseudoLegalMovesIncludeKingIntoCheckAndPinnedMen) {
  ASSERT_EQ(SetFen("4k3/4r3/8/8/8/8/4N3/3K4 w - - 0 1"), "");
  auto moves = PseudoLegalMoves(BoardTree(), 1, white);
  EXPECT_TRUE(Has(moves, "d1e1"));
  EXPECT_TRUE(Has(moves, "e2c3"));
}

TEST(Checks, DirectAndDiscoveredChecksWrittenOnce) {
  struct {
    const char *fen;
    const char *expect;
  } cases[] = {
      // Knight between bishop and king: f7 and g6 check directly, the rest by discovery.
      {"7k/8/8/4N3/8/8/1B6/K7 w - - 0 1", "e5f7 e5g6 e5d7 e5c6 e5c4 e5d3 e5f3 e5g4"},
      {"4k3/8/8/8/4B3/8/8/K3R3 w - - 0 1",
       "e4g6 e4c6 e4h7 e4f5 e4d5 e4b7 e4a8 e4f3 e4g2 e4h1 e4d3 e4c2 e4b1"},
      {"8/8/8/k2P3R/8/8/8/K7 w - - 0 1", "d5d6"},
      {"4k3/8/8/8/4P3/8/8/K3R3 w - - 0 1", ""},
      // No per-ray test on lines: the knight's moves are written although they do not check.
      {"1N2k3/8/8/8/4B3/8/8/K3R3 w - - 0 1",
       "e4g6 e4c6 b8d7 b8c6 b8a6 e4h7 e4f5 e4d5 e4b7 e4a8 e4f3 e4g2 e4h1 e4d3 e4c2 e4b1"},
  };
  for (auto &c : cases) {
    ASSERT_EQ(SetFen(c.fen), "") << c.fen;
    auto checks = Generate(GenerateChecks, white);
    // Generated checks are quiet moves, so they do not repeat the output of GenerateCaptures.
    for (int m : checks) EXPECT_EQ(Captured(m), 0) << c.fen;
    std::vector<std::string> got, want;
    for (int m : checks) got.push_back(OutputMoveICS(m));
    std::string w = c.expect;
    // Each expected move is four characters plus a space, hence the step of 5. A promotion, with
    // its fifth character, would not fit this list format.
    for (size_t p = 0; p < w.size(); p += 5) want.push_back(w.substr(p, 4));
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    // Sorted lists compared whole: nothing missing, nothing extra, nothing twice.
    EXPECT_EQ(got, want) << c.fen;
  }
}

// The evasion generator must deliver strictly legal moves. In the first case e3 stays forbidden
// because the rook's line runs on through the king's own square. With the bishop on a5 the d2
// knight is pinned and may not take the checking rook. In the f6 case the en passant capture
// removes the checking pawn although it lands on another square.
TEST(Evasions, KingMovesCapturesAndInterpositions) {
  struct {
    const char *fen;
    // These lists are spot checks that name the interesting moves; the sorted comparison further
    // down covers the complete set.
    std::vector<std::string> present, absent;
  } cases[] = {
      {"4r2k/8/8/8/4K3/8/8/8 w - - 0 1",
       {"e4d3", "e4d4", "e4d5", "e4f3", "e4f4", "e4f5"},
       {"e4e3", "e4e5"}},
      {"7k/8/8/3p4/4K3/8/8/8 w - - 0 1", {"e4f3", "e4d5"}, {}},
      {"7k/8/8/4Pp2/4K3/8/8/8 w - f6 0 1", {"e5f6"}, {}},
      {"7k/8/8/b7/4r3/8/3N4/4K3 w - - 0 1", {}, {"d2e4"}},
      {"K6r/3P4/8/8/8/8/8/7k w - - 0 1", {"d7d8Q", "d7d8R", "d7d8B", "d7d8N"}, {}},
      // Double check: king moves only.
      {"4k3/8/8/8/8/5n2/3N4/4K2r w - - 0 1", {"e1e2", "e1f2"}, {"d2f3", "d2f1"}},
  };
  for (auto &c : cases) {
    ASSERT_EQ(SetFen(c.fen), "") << c.fen;
    auto evasions = Generate(GenerateCheckEvasions, white);
    for (auto &m : c.present) EXPECT_TRUE(Has(evasions, m)) << c.fen << " " << m;
    for (auto &m : c.absent) EXPECT_FALSE(Has(evasions, m)) << c.fen << " " << m;
    // In a legal position every evasion is legal and every legal move is an evasion.
    auto legal = LegalMoves(BoardTree(), 1, white);
    std::vector<int> a = evasions, b = legal;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b) << c.fen;
  }
  // The order of the promotions.
  ASSERT_EQ(SetFen("K6r/3P4/8/8/8/8/8/7k w - - 0 1"), "");
  std::string text = Texts(OnlyPiece(Generate(GenerateCheckEvasions, white), pawn));
  EXPECT_EQ(text, "d7d8Q d7d8R d7d8B d7d8N");
}

// Over the trees of several positions: whenever a side is in check, its
// evasions are exactly its legal moves.
uint64_t EvasionWalk(TREE *tree, int depth, int ply, int side) {
  // Returns before looking at the position, so a walk of depth 3 examines positions after zero,
  // one and two moves but not those after the third.
  if (depth == 0) return 0;
  uint64_t faults = 0;
  if (Attacked(tree, tree->pos.kingsq[side], !side)) {
    int moves[MAX_MOVES];
    std::vector<int> ev(moves, GenerateCheckEvasions(tree, ply, side, moves));
    std::vector<int> legal = LegalMoves(tree, ply, side);
    std::sort(ev.begin(), ev.end());
    std::sort(legal.begin(), legal.end());
    // Adds one per position whose sorted lists differ, however many moves are wrong in it.
    faults += ev != legal;
  }
  for (int m : LegalMoves(tree, ply, side)) {
    MakeMove(tree, ply, m, side);
    faults += EvasionWalk(tree, depth - 1, ply + 1, !side);
    // Must undo with the same ply, move and side, as the loop's next move starts from this
    // position again.
    UnmakeMove(tree, ply, m, side);
  }
  return faults;
}

TEST(Evasions, EqualLegalMovesThroughoutTrees) {
  TREE *tree = BoardTree();
  for (const char *fen : {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
                          "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
                          "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8"}) {
    ASSERT_EQ(SetFen(fen), "");
    EXPECT_EQ(EvasionWalk(tree, 3, 1, wtm), 0u) << fen;
  }
}

// Every quiet legal move that checks is among the generated checks, unless it is
// of a kind the generator leaves out (castling, double steps, under-promotions,
// discoveries by king or queen, and a slider uncovering its own kind of line).
TEST(Checks, CoverEveryQuietCheckOfTheGeneratedKinds) {
  TREE *tree = BoardTree();
  for (const char *fen : {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
                          "4k3/8/8/8/4B3/8/8/K3R3 w - - 0 1", "7k/8/8/4N3/8/8/1B6/K7 w - - 0 1",
                          "3k4/8/8/8/8/2N5/3P4/R2QK2R w - - 0 1"}) {
    ASSERT_EQ(SetFen(fen), "");
    auto checks = Generate(GenerateChecks, wtm);
    for (int m : LegalMoves(tree, 1, wtm)) {
      // Captures are left out because GenerateChecks writes quiet moves only. King moves cover
      // castling as well as discoveries by the king.
      if (Captured(m) || Piece(m) == king || (Promote(m) && Promote(m) != queen)) continue;
      // A difference of 16 squares is two ranks of eight, a double step in either direction.
      if (Piece(m) == pawn && (To(m) - From(m) == 16 || From(m) - To(m) == 16)) continue;
      MakeMove(tree, 1, m, wtm);
      bool check = Attacked(tree, tree->pos.kingsq[!wtm], wtm);
      UnmakeMove(tree, 1, m, wtm);
      if (!check) continue;
      // Is it a direct check?
      MakeMove(tree, 1, m, wtm);
      // AttacksTo returns men of both sides, so the result is cut down to the mover's own. The
      // move has to be on the board again for this, as it was taken back after the first test.
      BITBOARD attackers =
          AttacksTo(tree, tree->pos.kingsq[!wtm]) & tree->pos.color[wtm].pieces[occupied];
      UnmakeMove(tree, 1, m, wtm);
      // The check is direct when the man that moved is itself among the attackers, now standing on
      // its target square. Otherwise another man gives it by discovery.
      bool direct = attackers & set_mask[To(m)];
      if (!direct && Piece(m) == queen) continue;
      // Works in one direction only: a checking move must be in the list, but extra listed moves
      // are not faulted here.
      EXPECT_NE(std::find(checks.begin(), checks.end(), m), checks.end())
          << fen << " " << OutputMoveICS(m);
    }
  }
}

}  // namespace
