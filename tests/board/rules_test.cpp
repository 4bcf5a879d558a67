// Static exchange, move validity and legality, game over, and the state that
// make, unmake and root moves keep.
#include <algorithm>

#include "board_fixture.h"

namespace {

int Move(const char *text) {
  char buffer[16];
  snprintf(buffer, sizeof(buffer), "%s", text);
  return InputMove(BoardTree(), buffer, 1, wtm, 0, 0);
}

TEST(Swap, ExchangesOnOneSquare) {
  struct {
    const char *fen;
    int from, to, value;
  } cases[] = {
      {"4k3/8/4p3/3n4/4P3/8/8/4K3 w - - 0 1", E4, D5, 200},
      {"4k3/8/8/4p3/8/8/8/1N2K3 w - - 0 1", B1, D4, -300},
      {"4k3/8/8/8/8/8/8/1N2K3 w - - 0 1", B1, C3, 0},
      {"3r2k1/3p4/8/8/8/8/3R4/3RK3 w - - 0 1", D2, D7, 100},
      {"3rk3/3p4/8/8/8/8/3R4/3RK3 w - - 0 1", D2, D7, -400},  // the king joins in
      {"4k3/8/2p5/3p4/8/8/8/3QK3 w - - 0 1", D1, D5, -800},
      {"8/8/4k3/3r4/8/8/B7/4K3 w - - 0 1", A2, D5, 200},
      {"4k3/8/8/8/8/8/3n4/4K3 w - - 0 1", E1, D2, 300},
  };
  TREE *tree = BoardTree();
  for (auto &c : cases) {
    ASSERT_EQ(SetFen(c.fen), "") << c.fen;
    EXPECT_EQ(Swap(tree, c.from, c.to, wtm), c.value) << c.fen;
  }
}

TEST(ValidMove, ScreensRememberedMoves) {
  TREE *tree = BoardTree();
  struct {
    const char *fen;
    int move;
    int valid;
  } cases[] = {
      {"4k3/8/8/8/8/8/8/RN2K3 w - - 0 1", MakeMoveWord(B1, C3, knight), 1},
      {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", MakeMoveWord(B1, C3, knight), 0},  // piece gone
      {"4k3/8/8/8/8/2b5/8/1N2K3 w - - 0 1", MakeMoveWord(B1, C3, knight, bishop), 1},
      {"4k3/8/8/8/8/2n5/8/1N2K3 w - - 0 1", MakeMoveWord(B1, C3, knight, bishop),
       0},  // other victim
      {"4k3/8/8/8/8/8/8/RN2K3 w - - 0 1", MakeMoveWord(A1, A8, rook), 1},
      {"4k3/8/8/8/p7/8/8/R3K3 w - - 0 1", MakeMoveWord(A1, A8, rook), 0},    // path blocked
      {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", MakeMoveWord(A1, H8, rook), 0},     // not a rook line
      {"4k3/8/8/8/8/8/8/1N2K3 w - - 0 1", MakeMoveWord(B1, B5, knight), 0},  // not a knight move
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", MakeMoveWord(E5, D6, pawn, pawn), 1},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", MakeMoveWord(E5, D6, pawn, pawn), 0},
      {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", MakeMoveWord(E2, E4, pawn), 1},
      {"4k3/8/8/8/8/4n3/4P3/4K3 w - - 0 1", MakeMoveWord(E2, E4, pawn), 0},  // passed square taken
      {"4k3/8/8/8/4P3/8/8/4K3 w - - 0 1", MakeMoveWord(E4, E6, pawn), 0},  // double step off rank 2
      // Black's e7-e5 handed to White with a White pawn on e7: a backward move.
      {"3k4/4P3/8/8/8/8/8/4K3 b - - 0 1", 0, 0},
      {"4k3/8/8/8/4P3/8/8/4K3 w - - 0 1", MakeMoveWord(E4, E3, pawn), 0},
      {"8/4P3/8/8/8/8/k7/4K3 w - - 0 1", MakeMoveWord(E7, E8, pawn, 0, queen), 1},
      {"8/4P3/8/8/8/8/k7/4K3 w - - 0 1", MakeMoveWord(E7, E8, pawn), 0},  // promotion missing
      {"4k3/8/8/8/8/4P3/8/4K3 w - - 0 1", MakeMoveWord(E3, E4, pawn, 0, queen), 0},
      {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", MakeMoveWord(E1, G1, king), 1},
      {"4k3/8/8/8/8/8/8/4K2R w - - 0 1", MakeMoveWord(E1, G1, king), 0},    // right gone
      {"4k3/8/8/8/8/8/8/4KN1R w K - 0 1", MakeMoveWord(E1, G1, king), 0},   // square between taken
      {"4k3/8/8/8/8/8/6r1/4K2R w K - 0 1", MakeMoveWord(E1, G1, king), 0},  // destination attacked
      {"4k3/8/8/8/8/8/5r2/4K2R w K - 0 1", MakeMoveWord(E1, G1, king),
       0},  // crossed square attacked
      {"4k3/8/8/8/8/8/4r3/4K2R w K - 0 1", MakeMoveWord(E1, G1, king), 0},  // in check
      {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", MakeMoveWord(E1, C1, king), 1},
      {"3k4/8/8/8/8/8/8/4K2R w K - 0 1", MakeMoveWord(E1, C1, king), 0},  // no such right
      {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", MakeMoveWord(E1, G1, king, 0, queen), 0},
      {"8/8/8/8/8/1k6/8/K1N5 b - - 0 1", 0, 0},
  };
  for (auto &c : cases) {
    ASSERT_EQ(SetFen(c.fen), "") << c.fen;
    int move = c.move;
    if (!move) {
      // Black's e7-e5 handed to White with a White pawn on e7; a knight taking a king.
      EXPECT_EQ(ValidMove(tree, 1, white, MakeMoveWord(E7, E5, pawn)), 0) << c.fen;
      EXPECT_EQ(ValidMove(tree, 1, white, MakeMoveWord(C1, B3, knight, king)), 0) << c.fen;
      continue;
    }
    EXPECT_EQ(ValidMove(tree, 1, wtm, move), c.valid) << c.fen << " " << OutputMoveICS(move);
  }
  // Every generated move of the suite positions is valid.
  for (const PERFT_CASE &c : ReadPerftFile(std::string(VARKEL_TEST_DATA) + "/perftsuite.epd")) {
    ASSERT_EQ(SetFen(c.fen), "");
    for (int m : PseudoLegalMoves(tree, 1, wtm)) ASSERT_EQ(ValidMove(tree, 1, wtm, m), 1) << c.fen;
  }
}

// A pool of move words from many positions: in each position a word is valid
// exactly when the generators write it, as the transposition table and killers
// hand in words from other positions.
TEST(ValidMove, AcceptsExactlyTheGeneratedMoves) {
  TREE *tree = BoardTree();
  auto cases = ReadPerftFile(std::string(VARKEL_TEST_DATA) + "/perftsuite.epd");
  for (const char *name : {"/chessjs-perft.epd", "/random-games-perft.epd"}) {
    auto extra = ReadPerftFile(std::string(VARKEL_TEST_DATA) + name);
    cases.insert(cases.end(), extra.begin(), extra.end());
  }
  std::vector<int> pool;
  for (const PERFT_CASE &c : cases) {
    ASSERT_EQ(SetFen(c.fen), "");
    for (int side = black; side <= white; side++)
      for (int m : PseudoLegalMoves(tree, 1, side)) pool.push_back(m);
  }
  std::sort(pool.begin(), pool.end());
  pool.erase(std::unique(pool.begin(), pool.end()), pool.end());
  for (const PERFT_CASE &c : cases) {
    ASSERT_EQ(SetFen(c.fen), "");
    for (int side = black; side <= white; side++) {
      // For the side not to move: no en passant target, and no moves while the
      // side to move stands in check.
      if (side != wtm) tree->position[1].enpassant_target = 0;
      if (side != wtm && Attacked(tree, tree->pos.kingsq[wtm], !wtm)) continue;
      auto generated = PseudoLegalMoves(tree, 1, side);
      std::sort(generated.begin(), generated.end());
      for (int m : pool) {
        bool expected = std::binary_search(generated.begin(), generated.end(), m);
        ASSERT_EQ(ValidMove(tree, 1, side, m), (int)expected)
            << c.fen << " side " << side << " " << OutputMoveICS(m);
      }
    }
  }
}

TEST(VerifyMove, RejectsMovesIntoCheck) {
  TREE *tree = BoardTree();
  ASSERT_EQ(SetFen("4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1"), "");
  int knight_move = MakeMoveWord(E2, C3, knight);
  EXPECT_EQ(VerifyMove(tree, 1, white, knight_move), 0);
  EXPECT_EQ(VerifyMove(tree, 1, white, 0), 0);
  ASSERT_EQ(SetFen("4k3/8/8/8/8/8/4N3/4K3 w - - 0 1"), "");
  EXPECT_EQ(VerifyMove(tree, 1, white, knight_move), 1);
  EXPECT_EQ(VerifyMove(tree, 1, white, MakeMoveWord(E2, C3, knight, pawn)), 0);
}

TEST(GameOver, MateStalemateAndPlay) {
  struct {
    const char *fen;
    int result;
  } cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0},
      {"rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", 2},
      {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 1},
      {"k2BB1K1/NR4Q1/4Q3/2Q4Q/Q4Q2/3Q4/1Q4Q1/4Q2R b - - 0 1", 1},
  };
  for (auto &c : cases) {
    ASSERT_EQ(SetFen(c.fen), "") << c.fen;
    EXPECT_EQ(GameOver(wtm), c.result) << c.fen;
  }
}

TEST(MakeMove, EnpassantTargetOnlyWithAnEnemyPawnBeside) {
  TREE *tree = BoardTree();
  ASSERT_EQ(SetFen("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1"), "");
  int e4 = Move("e4");
  MakeMove(tree, 1, e4, white);
  EXPECT_EQ(tree->position[2].enpassant_target, 0);
  EXPECT_EQ(tree->pos.hash_key, HashKeyFromScratch(tree, 2));
  UnmakeMove(tree, 1, e4, white);
  ASSERT_EQ(SetFen("4k3/8/8/8/3p4/8/4P3/4K3 w - - 0 1"), "");
  MakeMove(tree, 1, e4, white);
  EXPECT_EQ(tree->position[2].enpassant_target, E3);
  EXPECT_EQ(tree->pos.hash_key, HashKeyFromScratch(tree, 2));
  int king_move = MakeMoveWord(E8, E7, king);
  MakeMove(tree, 2, king_move, black);
  EXPECT_EQ(tree->position[3].enpassant_target, 0);
  EXPECT_EQ(tree->pos.hash_key, HashKeyFromScratch(tree, 3));
  UnmakeMove(tree, 2, king_move, black);
  UnmakeMove(tree, 1, e4, white);
  EXPECT_EQ(PositionErrors(tree, 1, 1), 0);
}

// The fifty-move counter starts again on every capture and pawn move, and
// counts every other move, castling included.
TEST(MakeMove, FiftyMoveCounterRestartsOnCapturesAndPawnMoves) {
  struct {
    const char *fen, *move;
    int expected;  // the counter after the move, from 40 before it
  } cases[] = {
      {"4k3/8/8/8/8/2N5/8/4K3 w - - 0 1", "Nb5", 41},
      {"4k3/8/3p4/8/4N3/8/8/4K3 w - - 0 1", "Nxd6", 0},
      {"4k3/8/3r4/8/8/8/8/3RK3 w - - 0 1", "Rxd6", 0},
      {"4k3/8/8/8/8/8/3n4/4K3 w - - 0 1", "Kxd2", 0},
      {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", "e4", 0},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "exd6", 0},
      {"2r1k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "bxc8=Q", 0},
      {"4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", "O-O-O", 41},
  };
  TREE *tree = BoardTree();
  for (const auto &c : cases) {
    ASSERT_EQ(SetFen(c.fen), "") << c.fen;
    int move = Move(c.move);
    ASSERT_NE(move, 0) << c.fen << " " << c.move;
    tree->position[1].rule_50_moves = 40;
    MakeMove(tree, 1, move, white);
    EXPECT_EQ(tree->position[2].rule_50_moves, c.expected) << c.fen << " " << c.move;
    UnmakeMove(tree, 1, move, white);
  }
}

TEST(MakeMove, CastlingRightsAndKeys) {
  TREE *tree = BoardTree();
  ASSERT_EQ(SetFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"), "");
  // Castling deep in the tree marks the side with -ply and keeps the fifty-move count.
  tree->position[5] = tree->position[1];
  tree->position[5].rule_50_moves = 7;
  int castle = MakeMoveWord(E1, G1, king);
  MakeMove(tree, 5, castle, white);
  EXPECT_EQ(tree->position[6].castle[white], -5);
  EXPECT_EQ(tree->position[6].rule_50_moves, 8);
  EXPECT_EQ(tree->pos.board[F1], rook);
  EXPECT_EQ(tree->pos.board[H1], 0);
  EXPECT_EQ(tree->pos.hash_key, HashKeyFromScratch(tree, 6));
  UnmakeMove(tree, 5, castle, white);
  EXPECT_EQ(PositionErrors(tree, 1, 1), 0);
  // A rook leaving a1 ends the queen-side right only once.
  int rook_move = MakeMoveWord(A1, A2, rook);
  MakeMove(tree, 1, rook_move, white);
  EXPECT_EQ(tree->position[2].castle[white], 1);
  EXPECT_EQ(tree->pos.hash_key, HashKeyFromScratch(tree, 2));
  UnmakeMove(tree, 1, rook_move, white);
  // A capture promotion on h8 ends Black's king-side right.
  ASSERT_EQ(SetFen("r3k2r/6P1/8/8/8/8/8/4K3 w kq - 0 1"), "");
  int promote = MakeMoveWord(G7, H8, pawn, rook, queen);
  MakeMove(tree, 1, promote, white);
  EXPECT_EQ(tree->position[2].castle[black], 2);
  EXPECT_EQ(PositionErrors(tree, 2, 1), 0);
  UnmakeMove(tree, 1, promote, white);
  EXPECT_EQ(PositionErrors(tree, 1, 1), 0);
  // Promotion to a knight touches neither slider board.
  ASSERT_EQ(SetFen("4k3/1P6/8/8/8/8/8/4K3 w - - 0 1"), "");
  BITBOARD rq = tree->pos.rooks_queens, bq = tree->pos.bishops_queens;
  int knight_promotion = MakeMoveWord(B7, B8, pawn, 0, knight);
  MakeMove(tree, 1, knight_promotion, white);
  EXPECT_EQ(tree->pos.rooks_queens, rq);
  EXPECT_EQ(tree->pos.bishops_queens, bq);
  UnmakeMove(tree, 1, knight_promotion, white);
}

TEST(MakeMoveRoot, RepetitionListsAndBound) {
  TREE *tree = BoardTree();
  ASSERT_EQ(SetFen("4k3/8/8/8/8/8/4P3/4K1N1 w - - 0 1"), "");
  wtm = white;
  MakeMoveRoot(tree, Move("Nf3"), white);
  EXPECT_EQ(tree->rep_index[white], 1);
  MakeMoveRoot(tree, MakeMoveWord(E8, E7, king), black);
  EXPECT_EQ(tree->rep_index[black], 1);
  MakeMoveRoot(tree, MakeMoveWord(E2, E4, pawn), white);
  EXPECT_EQ(tree->rep_index[white], 0);
  EXPECT_EQ(tree->rep_index[black], 0);
  // A thousand reversible moves keep the game part of the lists bounded, and
  // the newest keys are kept.
  ASSERT_EQ(SetFen("4k3/8/8/8/8/8/8/4K1N1 w - - 0 1"), "");
  const int shuffle[4] = {MakeMoveWord(G1, F3, knight), MakeMoveWord(E8, D8, king),
                          MakeMoveWord(F3, G1, knight), MakeMoveWord(D8, E8, king)};
  for (int i = 0; i < 1000; i++) {
    BITBOARD key = tree->pos.hash_key;
    int side = i % 2 == 0 ? white : black;
    MakeMoveRoot(tree, shuffle[i % 4], side);
    EXPECT_LE(tree->rep_index[side], REP_LIST_SIZE - SCRATCH_PLIES);
    EXPECT_EQ(tree->rep_list[side][tree->rep_index[side] - 1], key);
  }
  EXPECT_EQ(tree->position[0].rule_50_moves, 255);
  EXPECT_EQ(PositionErrors(tree, 0, 1), 0);
}

}  // namespace

namespace {

// A position without a king never gets past set-up, but the tables behind the
// king square 64 are empty, so no routine reads outside them.
TEST(Hardening, RoutinesOnAKinglessBoardStayInBounds) {
  BoardTree();
  TREE *tree = new TREE();
  for (int s = 0; s < 64; s++) tree->pos.board[s] = 0;
  tree->pos.board[E1] = king;
  tree->pos.board[D4] = queen;
  tree->pos.board[E7] = -pawn;
  tree->pos.board[C6] = -knight;
  tree->position[0] = {};
  tree->position[1] = {};
  SetChessBitBoards(tree);
  EXPECT_EQ(tree->pos.kingsq[black], 64);
  int moves[MAX_MOVES];
  for (int side = black; side <= white; side++) {
    GenerateCaptures(tree, 1, side, moves);
    GenerateNoncaptures(tree, 1, side, moves);
    GenerateChecks(tree, 1, side, moves);
    GenerateCheckEvasions(tree, 1, side, moves);
    EXPECT_EQ(PinnedOnKing(tree, side, C6), 0);
  }
  EXPECT_EQ(Attacked(tree, tree->pos.kingsq[black], white), 0);
  EXPECT_EQ(GenerateChecks(tree, 1, white, moves), moves);
  delete tree;
}

}  // namespace
