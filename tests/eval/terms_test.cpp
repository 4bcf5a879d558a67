// Exact values of the evaluation terms on positions whose result follows
// from the weights by hand.
#include <cstring>

#include "eval_fixture.h"

namespace {

using Terms = EvalTest;

TEST_F(Terms, StartPositionIsTheSideToMoveBonus) {
  Fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  EXPECT_EQ(Eval(white), 5);
  EXPECT_EQ(Eval(black), 5);
}

TEST_F(Terms, BareKingsScoreTheDrawScore) {
  draw_score[white] = 7;
  Fen("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
  EXPECT_EQ(Eval(white), 7);
  EXPECT_EQ(Eval(black), -7);
}

// Pawnless endings take the mating path: material (with the rook's dynamic
// 32 and the bad-trade 90) plus the losing king's corner term.
TEST_F(Terms, PawnlessMatingTerms) {
  struct Case {
    const char *fen;
    int side, expected;
  } cases[] = {
      // KRK: 500 + 8 + 32 + 90 + mate[a8] 200 + 10 (kings two apart).
      {"k7/8/2K5/8/8/8/8/7R w - - 0 1", white, 840},
      {"k7/8/2K5/8/8/8/8/7R b - - 0 1", black, -824},
      // KBNK, light bishop: 650 + 8 - 16 + 90 and the corner table.
      {"8/8/8/5N2/8/2KB4/8/k7 w - - 0 1", white, 732 + 30},
      {"8/8/8/2N5/8/5K2/4B3/7k w - - 0 1", white, 732 + 99},
      // KNNK cannot win: (650 + 8 - 27 + 90 + 210) / 4.
      {"k7/8/2K5/8/8/8/8/5NN1 w - - 0 1", white, 931 / 4},
      // KR against KB: neither can win, (175 + 8 + 32 + 210) / 4.
      {"k7/8/2K5/8/8/8/8/4R2b w - - 0 1", white, 425 / 4},
  };
  for (const Case &c : cases) {
    Fen(c.fen);
    EXPECT_EQ(Eval(c.side), c.expected) << c.fen;
  }
}

TEST_F(Terms, RookPawnWithDefenderInTheCornerIsExactlyDrawn) {
  draw_score[white] = 3;
  Fen("k7/8/8/8/P7/8/2K5/8 w - - 0 1");
  EXPECT_EQ(Eval(white), 3);
  EXPECT_EQ(Eval(black), -3);
}

// The rook-pawn rule counts the tempo of the evaluated node, whatever the
// game's side to move is.
TEST_F(Terms, RookPawnRuleUsesTheNodeSideToMove) {
  Fen("8/4k3/6K1/7P/8/8/8/8 w - - 0 1");
  for (int game_side = 0; game_side < 2; game_side++) {
    wtm = game_side;
    EXPECT_EQ(EvaluateWinningChances(tree, white, white), 1);
    EXPECT_EQ(EvaluateWinningChances(tree, white, black), 0);
  }
}

TEST_F(Terms, WinningChances) {
  struct Case {
    const char *fen;
    int side, expected;
  } cases[] = {
      {"4k3/8/8/8/8/8/8/4KB2 w - - 0 1", white, 0},     // a lone minor
      {"4k3/8/8/8/8/8/8/3NKN2 w - - 0 1", white, 0},    // two knights
      {"4k3/8/8/8/8/8/8/3BKB2 w - - 0 1", white, 1},    // two bishops
      {"4k3/4b3/8/8/8/8/8/3BKB2 w - - 0 1", white, 0},  // two bishops against a bishop
      {"4k3/4n3/8/8/8/8/8/3BKB2 w - - 0 1", white, 1},  // two bishops against a knight
      {"4k3/4n3/8/8/8/8/8/3BKN2 w - - 0 1", white, 0},  // bishop and knight against a minor
      {"4k3/8/8/8/8/8/P6P/4K3 w - - 0 1", white, 1},    // pawns on both rook files
      {"k7/8/8/8/8/8/P7/2B1K3 w - - 0 1", white, 0},    // a-pawn, wrong bishop, king in the corner
      {"k7/8/8/8/8/8/P7/1B2K3 w - - 0 1", white, 1},    // a-pawn, bishop of the corner's colour
  };
  for (const Case &c : cases) {
    Fen(c.fen);
    EXPECT_EQ(EvaluateWinningChances(tree, c.side, wtm), c.expected) << c.fen;
  }
}

TEST_F(Terms, FiftyMoveBlendNeverTurnsTheSign) {
  draw_score[white] = 10;
  Fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  struct Case {
    int r, expected;
  } cases[] = {{0, 200},  {80, 200}, {81, 210}, {90, 10 + 11 * 200 / 20}, {100, 20}, {101, 20},
               {102, 20}, {150, 20}, {255, 20}};
  for (const Case &c : cases) {
    tree->position[1].rule_50_moves = (unsigned char)c.r;
    EXPECT_EQ(EvaluateDraws(tree, 1, 3, 200), c.expected) << "r=" << c.r;
  }
}

TEST_F(Terms, OppositeBishopsAndCanWinClamp) {
  // One bishop each on opposite colours and three pawns each: halved.
  Fen("4kb2/ppp5/8/8/8/8/PPP5/4KB2 w - - 0 1");
  EXPECT_EQ(EvaluateDraws(tree, 1, 3, 101), 50);
  // A rook each as well: three quarters.
  Fen("r3kb2/ppp5/8/8/8/8/PPP5/R3KB2 w - - 0 1");
  EXPECT_EQ(EvaluateDraws(tree, 1, 3, 101), 75);
  draw_score[white] = 4;
  Fen("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
  struct Case {
    int can_win, in, out;
  } cases[] = {{0, 300, 4},  {0, -300, 4}, {1, 300, 300},
               {1, -300, 4}, {2, 300, 4},  {2, -300, -300}};
  for (const Case &c : cases) EXPECT_EQ(EvaluateDraws(tree, 1, c.can_win, c.in), c.out);
}

TEST_F(Terms, KingSafetyTableRows) {
  InitializeKingSafety();
  const int row0[16] = {0, 1, 3, 5, 7, 9, 19, 36, 57, 84, 117, 154, 198, 246, 300, 360};
  const int row6[16] = {75, 77, 79, 82, 84, 88, 102, 126, 156, 194, 241, 295, 356, 424, 502, 586};
  const int row15[16] = {189, 192, 196, 199, 203, 207, 228, 262,
                         306, 361, 428, 505, 594, 693, 804, 927};
  for (int j = 0; j < 16; j++) {
    EXPECT_EQ(king_safety[0][j], row0[j]);
    EXPECT_EQ(king_safety[6][j], row6[j]);
    EXPECT_EQ(king_safety[15][j], row15[j]);
  }
}

// A knight on d5: nval 24, mobility 4x2 + 4x3 + 1x4 - 12 = 12, and the outpost.
TEST_F(Terms, KnightOutposts) {
  struct Case {
    const char *fen;
    int expected;
  } cases[] = {
      {"6k1/p6p/8/3N4/4P3/8/8/6K1 w - - 0 1",
       24 + 12 + 8 + 4 + 8},                               // defended, no minor to trade it
      {"6k1/p6p/8/3N4/8/8/8/6K1 w - - 0 1", 24 + 12 + 8},  // not defended by a pawn
      {"6k1/p2b3p/8/3N4/4P3/8/8/6K1 w - - 0 1",
       24 + 12 + 8 + 4},                                   // a light-squared bishop can take it
      {"6k1/p1p4p/8/3N4/4P3/8/8/6K1 w - - 0 1", 24 + 12},  // a pawn can still chase it
  };
  for (const Case &c : cases) {
    Fen(c.fen);
    auto [mg, eg] = Term([&] { EvaluateKnights(tree, white); });
    EXPECT_EQ(mg, c.expected) << c.fen;
    EXPECT_EQ(eg, c.expected) << c.fen;
  }
}

// A bishop on a7 shut in by b6: bval 0, mobility 1 + 1 + 2 - 16, trapped 174.
TEST_F(Terms, TrappedBishop) {
  Fen("6k1/B7/1p6/8/8/8/8/7K w - - 0 1");
  auto [mg, eg] = Term([&] { EvaluateBishops(tree, white); });
  EXPECT_EQ(mg, -186);
  EXPECT_EQ(eg, -186);
  Fen("7k/8/8/8/8/6P1/7b/K7 w - - 0 1");  // the same seen from black
  std::tie(mg, eg) = Term([&] { EvaluateBishops(tree, black); });
  EXPECT_EQ(mg, 186);
  EXPECT_EQ(eg, 186);
}

TEST_F(Terms, RookOnTheOnlyOpenFile) {
  // Pawns on every file but one; the rook stands on it, mobility aside.
  struct Case {
    const char *fen;
    int file_bonus;
  } cases[] = {
      {"4k3/1ppppppp/8/8/8/8/1PPPPPPP/R3K3 w - - 0 1", 12},
      {"4k3/p1pppppp/8/8/8/8/P1PPPPPP/1R2K3 w - - 0 1", 16},
      {"4k3/ppp1pppp/8/8/8/8/PPP1PPPP/3RK3 w - - 0 1", 24},
  };
  for (const Case &c : cases) {
    Fen(c.fen);
    EvaluatePawnStructure(tree);
    auto [mg, eg] = Term([&] { EvaluateRooks(tree, white); });
    // The same rook with the file weights cleared: only the file term differs.
    int weights[2][9][8];
    std::memcpy(weights, rook_open_file, sizeof(weights));
    std::memset(rook_open_file, 0, sizeof(rook_open_file));
    auto [mg0, eg0] = Term([&] { EvaluateRooks(tree, white); });
    std::memcpy(rook_open_file, weights, sizeof(weights));
    EXPECT_EQ(mg - mg0, c.file_bonus) << c.fen;
    EXPECT_EQ(eg - eg0, c.file_bonus) << c.fen;
  }
}

TEST_F(Terms, PawnStructure) {
  struct Case {
    const char *fen;
    int mg, eg;
  } cases[] = {
      // An isolated pawn on a file without enemy pawns pays 1.5 times.
      {"4k3/8/8/8/3P4/8/8/4K3 w - - 0 1", 13 - 24, 13 - 36},
      // Doubled isolated pawns: the isolated penalty each, no doubled penalty.
      {"4k3/8/8/3P4/3P4/8/8/4K3 w - - 0 1", 29 - 48, 29 - 72},
      // The start position's pawns cancel.
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0, 0},
  };
  for (const Case &c : cases) {
    Fen(c.fen);
    EvaluatePawnStructure(tree);
    EXPECT_EQ(tree->pawn_score.score_mg, c.mg) << c.fen;
    EXPECT_EQ(tree->pawn_score.score_eg, c.eg) << c.fen;
  }
}

TEST_F(Terms, PawnFacts) {
  Fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  EvaluatePawnStructure(tree);
  const PAWN_HASH_ENTRY &ps = tree->pawn_score;
  EXPECT_EQ(ps.open_files, 0);
  EXPECT_EQ(ps.all[white], 0xFF);
  EXPECT_EQ(ps.defects_k[white], 0);
  EXPECT_EQ(ps.passed[white] | ps.passed[black], 0);
  // No pawn on f-h: 4 + 5 + 6 for both sides; none on a-c: 6 + 5 + 4.
  Fen("4k3/2ppp3/8/8/8/8/2PPP3/4K3 w - - 0 1");
  EvaluatePawnStructure(tree);
  EXPECT_EQ(ps.defects_k[white], 15);
  EXPECT_EQ(ps.defects_k[black], 15);
  EXPECT_EQ(ps.defects_q[white], 6 + 5 + 0);
  EXPECT_EQ(ps.open_files, 0xE3);
  Fen("4k3/3ppp2/8/8/8/8/3PPP2/4K3 w - - 0 1");
  EvaluatePawnStructure(tree);
  EXPECT_EQ(ps.defects_q[white], 15);
  EXPECT_EQ(ps.defects_q[black], 15);
  // A lone pawn is passed; a side without pawns has empty facts.
  Fen("4k3/8/8/8/3P4/8/8/4K3 w - - 0 1");
  EvaluatePawnStructure(tree);
  EXPECT_EQ(ps.passed[white], 1 << FILED);
  EXPECT_EQ(ps.all[white], 1 << FILED);
  EXPECT_EQ(ps.all[black] | ps.passed[black] | ps.candidates[black], 0);
}

TEST_F(Terms, PassedPawnSplitBonus) {
  // a- and h-pawns against a bare king: file spread 6, split bonus 5 x 50.
  Fen("4k3/P6P/8/8/8/8/8/4K3 w - - 0 1");
  EvaluatePawnStructure(tree);
  auto [mg, eg] = Term([&] { EvaluatePassedPawns(tree, white); });
  int saved = split_passed[EG];
  split_passed[EG] = 0;
  auto [mg0, eg0] = Term([&] { EvaluatePassedPawns(tree, white); });
  split_passed[EG] = saved;
  EXPECT_EQ(mg - mg0, 0);
  EXPECT_EQ(eg - eg0, 250);
}

// Each square nearer the square in front of a passed pawn is worth its rank
// bonus (6 on the fifth rank) to the king that comes nearer.
TEST_F(Terms, PassedPawnKingDistances) {
  struct Case {
    const char *near, *far;
    int difference;  // White's endgame score with the king near less far
  } cases[] = {
      // White's king, four squares nearer e6.
      {"7k/8/5K2/4P3/8/8/8/8 w - - 0 1", "7k/8/8/4P3/8/8/8/K7 w - - 0 1", 24},
      // Black's king, four squares nearer e6.
      {"8/4k3/8/4P3/8/8/8/K7 w - - 0 1", "8/8/8/4P3/8/8/8/K6k w - - 0 1", -24},
      // Black's pawn and king, four squares nearer d3.
      {"K7/8/8/8/3p4/2k5/8/8 w - - 0 1", "K6k/8/8/8/3p4/8/8/8 w - - 0 1", -24},
  };
  for (const Case &c : cases) {
    int eg[2];
    for (int i = 0; i < 2; i++) {
      Fen(i ? c.far : c.near);
      EvaluatePawnStructure(tree);
      eg[i] = Term([&] {
                EvaluatePassedPawns(tree, white);
                EvaluatePassedPawns(tree, black);
              }).second;
    }
    EXPECT_EQ(eg[0] - eg[1], c.difference) << c.near;
  }
}

TEST_F(Terms, PawnRaces) {
  struct Case {
    const char *fen;
    int expected;
  } cases[] = {
      {"k7/4P3/8/8/8/8/8/K7 w - - 0 1", 565},   // runner on the seventh
      {"7K/8/8/8/8/8/4P3/k7 w - - 0 1", 525},   // runner on the second (double step)
      {"8/4K3/8/4P3/8/8/8/k7 w - - 0 1", 525},  // king two ranks ahead escorts it
      {"1K6/P7/3k4/8/8/8/8/8 w - - 0 1", 525},  // a-pawn with the king on b8
      {"7k/8/8/8/8/8/4p3/K7 b - - 0 1", -565},  // black runner on its seventh
      {"8/8/8/K7/4P3/3k4/8/8 b - - 0 1", 0},    // the black king catches it
      // Kept as the rule stands: the king one rank ahead with "opposition"
      // wins the race although black takes the pawn.
      {"8/8/8/K7/3kP3/8/8/8 w - - 0 1", 525},
      {"8/8/8/K7/3kP3/8/8/8 b - - 0 1", 525},
  };
  for (const Case &c : cases) {
    Fen(c.fen);
    EvaluatePawnStructure(tree);
    auto [mg, eg] = Term([&] { EvaluatePassedPawnRaces(tree, wtm); });
    EXPECT_EQ(mg, 0) << c.fen;
    EXPECT_EQ(eg, c.expected) << c.fen;
  }
}

TEST_F(Terms, Opposition) {
  EXPECT_EQ(EvaluateHasOpposition(0, E1, E3), 1);  // even distance, the other side to move
  EXPECT_EQ(EvaluateHasOpposition(0, E1, E4), 0);
  EXPECT_EQ(EvaluateHasOpposition(1, E1, E4), 1);  // with the side on move: always 1
  EXPECT_EQ(EvaluateHasOpposition(0, E4, D5), 1);  // ranks at most one apart
}

TEST_F(Terms, Drawn) {
  draw_score[white] = draw_score[black] = 0;
  struct Case {
    const char *fen;
    int value, expected;
  } cases[] = {
      {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", 0, 0},    // a pawn: never
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", 0, 2},      // bare kings
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", 5, 0},      // not the draw score
      {"4kb2/8/8/8/8/8/8/4KN2 w - - 0 1", 0, 2},    // a minor each
      {"3nkb2/8/8/8/8/8/8/3NKB2 w - - 0 1", 0, 1},  // two minors each
      {"4kr2/8/8/8/8/8/8/4KR2 w - - 0 1", 0, 0},    // a rook each
      {"4kn2/8/8/8/8/8/8/4KR2 w - - 0 1", 0, 0},    // rook against knight
      {"4k3/8/8/8/8/8/8/3NKN2 w - - 0 1", 0, 2},    // two knights against a bare king
  };
  for (const Case &c : cases) {
    Fen(c.fen);
    EXPECT_EQ(Drawn(tree, c.value), c.expected) << c.fen;
  }
}

TEST_F(Terms, LazyCutoffSkipsPiecesAndKings) {
  Fen("r1bq1rk1/ppp2ppp/2n2n2/3pp3/1bPP4/2N1PN2/PP1B1PPP/R2QKB1R w KQ - 0 1");
  int full = Eval(white);
  EXPECT_GT(tree->tropism[white] + tree->tropism[black], 0);
  int lazy = Evaluate(tree, 1, white, -100000, -99999);
  EXPECT_EQ(tree->tropism[white], 0);
  EXPECT_EQ(tree->tropism[black], 0);
  EXPECT_NE(full, lazy);
}

TEST_F(Terms, SkillScalesAndAddsBoundedNoise) {
  Fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  skill = 50;
  for (int i = 0; i < 200; i++) {
    int v = Eval(white);
    EXPECT_GE(v, 50 * 5 / 100);
    EXPECT_LE(v, 50 * 5 / 100 + 49);
  }
  skill = 100;
}

TEST_F(Terms, Development) {
  const char *start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
  struct Case {
    const char *fen;
    int root, now, expected;
  } cases[] = {
      {start, 3, 3, -20 - 24},  // not castled yet, two knights at home
      {start, 3, 0, -60 - 24},  // all rights lost in the search, enemy queen on
      {start, 3, 1, -30 - 24},  // one right lost
      {start, 3, -5, -24},      // castled in the search
      {"rnbqkbnr/pppppppp/8/8/3P4/2N5/PPP1PPPP/R1BQKBNR w KQkq - 0 1", 3, 3,
       -12 - 20 - 12},  // thematic
  };
  for (const Case &c : cases) {
    Fen(c.fen);
    tree->position[1].castle[white] = (signed char)c.root;
    tree->position[2].castle[white] = (signed char)c.now;
    auto [mg, eg] = Term([&] { EvaluateDevelopment(tree, 2, white); });
    EXPECT_EQ(mg, c.expected) << c.fen << " " << c.root << " " << c.now;
    EXPECT_EQ(eg, 0);
  }
}

// The start position's white king: kval_n of e1 in the endgame; in the
// middlegame the shield defects count at least 3 while it may castle, and the
// attack pressure is clamped to 0..15 and kept clamped.
TEST_F(Terms, KingSafety) {
  Fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  EvaluatePawnStructure(tree);
  tree->dangerous[black] = 1;
  struct Case {
    int castle, tropism, mg, kept;
  } cases[] = {{3, 0, -37, 0}, {0, 0, 0, 0}, {3, 40, -473, 15}, {3, -5, -37, 0}};
  for (const Case &c : cases) {
    tree->position[1].castle[white] = (signed char)c.castle;
    tree->tropism[black] = c.tropism;
    auto [mg, eg] = Term([&] { EvaluateKings(tree, 1, white); });
    EXPECT_EQ(mg, c.mg) << c.castle << " " << c.tropism;
    EXPECT_EQ(eg, -40);
    EXPECT_EQ(tree->tropism[black], c.kept);
  }
}

TEST_F(Terms, TrojanHorsePattern) {
  Fen("r2q2k1/5ppp/8/7p/6n1/7P/5PP1/6K1 w - - 0 1");
  PreEvaluate(tree);
  EXPECT_EQ(trojan_check, 1);
  Fen("r2q2k1/5ppp/8/7p/8/7P/5PP1/6K1 w - - 0 1");
  PreEvaluate(tree);
  EXPECT_EQ(trojan_check, 0);
}

}  // namespace
