// Pawn and evaluation masks, the rule of the square, and the random sequence.
#include "board_fixture.h"

namespace {

BITBOARD Squares(std::initializer_list<int> list) {
  BITBOARD b = 0;
  for (int s : list) b |= 1ULL << s;
  return b;
}

// Makes a set with one bit per file, the index form of file_spread, islands and is_outside.
constexpr int Files(std::initializer_list<int> files) {
  int set = 0;
  for (int f : files) set |= 1 << f;
  return set;
}

TEST(PawnMasks, KnownSquares) {
  BoardTree();
  EXPECT_EQ(mask_pawn_passed[white][E4], Squares({D5, E5, F5, D6, E6, F6, D7, E7, F7, D8, E8, F8}));
  EXPECT_EQ(mask_pawn_passed[black][E5], Squares({D1, E1, F1, D2, E2, F2, D3, E3, F3, D4, E4, F4}));
  // Holds the squares from which a pawn of that side attacks the square now or after advancing.
  // Black reaches a2 from b3, or from b4 to b8 by way of b3; White only from b1.
  EXPECT_EQ(mask_no_pattacks[black][A2], Squares({B3, B4, B5, B6, B7, B8}));
  EXPECT_EQ(mask_no_pattacks[white][A2], Squares({B1}));
  for (int side = black; side <= white; side++) {
    EXPECT_EQ(mask_no_pattacks[side][A1], 0u);
    EXPECT_EQ(mask_no_pattacks[side][H8], 0u);
  }
  // These are the squares beside a pawn that has just made a double step. a4 has one neighbour,
  // without wrapping to the h-file, and e3 has none because no double step ends there.
  EXPECT_EQ(mask_eptest[A4], Squares({B4}));
  EXPECT_EQ(mask_eptest[E5], Squares({D5, F5}));
  EXPECT_EQ(mask_eptest[E3], 0u);
  EXPECT_EQ(mask_hidden_left[white][FILEB], Squares({A6, A7}));
  EXPECT_EQ(mask_hidden_right[white][FILEH], 0u);
  EXPECT_EQ(mask_hidden_right[black][FILEA], Squares({B2, B3, C2, C3}));
  EXPECT_EQ(mask_pawn_isolated[A5], file_mask[FILEB]);
  EXPECT_EQ(mask_pawn_duo[E4], Squares({D4, F4}));
  EXPECT_EQ(mask_pawn_duo[E1], 0u);
  EXPECT_EQ(mask_pawn_connected[A2], Squares({B1, B2, B3}));
  EXPECT_EQ(dark_squares & set_mask[A1], set_mask[A1]);
  EXPECT_EQ(mask_clear_entry, 0xE7FFFFFFFFFE0000ULL);
}

TEST(PawnMasks, FileSetTables) {
  BoardTree();
  // Counts the files strictly between the outermost two: a and h give 6, and a single file gives
  // 0, not -1.
  EXPECT_EQ(file_spread[Files({FILEA, FILEB})], 0);
  EXPECT_EQ(file_spread[Files({FILEA, FILEC})], 1);
  EXPECT_EQ(file_spread[Files({FILEA, FILEH})], 6);
  EXPECT_EQ(file_spread[Files({FILED})], 0);
  EXPECT_EQ(islands[0], 0);
  EXPECT_EQ(islands[Files({FILEA, FILEB, FILED, FILEF, FILEG})], 3);
  // A passed pawn on a is outside when the nearest enemy file is c, but not when it is b. Passed
  // pawns on both sides of the enemy files score 2.
  struct {
    int passed, enemy, value;
  } cases[] = {
      {Files({FILEA}), Files({FILEC, FILED}), 1},
      {Files({FILEA}), Files({FILEB, FILED}), 0},
      {Files({FILEA, FILEH}), Files({FILED, FILEE}), 2},
      {Files({FILEA}), 0, 1},
      {Files({FILEC, FILED}), 0, 2},
      {0, Files({FILEA}), 0},
      {Files({FILEH}), Files({FILEA, FILEB}), 1},
  };
  for (auto &c : cases)
    EXPECT_EQ(is_outside[c.passed][c.enemy], c.value) << c.passed << " " << c.enemy;
}

TEST(PawnMasks, RuleOfTheSquare) {
  BoardTree();
  // The pawn needs four steps to e8. The king on a4 also needs four and catches it; from a3 it
  // needs five, which is enough only when the king moves first (last argument 0).
  EXPECT_EQ(KingPawnSquare(E4, A4, E8, 1), 1);
  EXPECT_EQ(KingPawnSquare(E4, A3, E8, 1), 0);
  EXPECT_EQ(KingPawnSquare(E4, A3, E8, 0), 1);
  // A pawn on its second rank races from the square ahead (its double step).
  for (int side = black; side <= white; side++) {
    BITBOARD from_e3 = 0;
    for (int k = 0; k < 64; k++)
      if (KingPawnSquare(E3, k, E8, side == white)) from_e3 |= set_mask[k];
    EXPECT_EQ(pawn_race[white][side][E2], from_e3);
  }
  EXPECT_EQ(pawn_race[white][white][E1], 0u);
  EXPECT_EQ(pawn_race[black][black][D8], 0u);
}

TEST(Random, SequenceStartsFromTheSeedTable) {
  BoardTree();
  // Keys are the first draws: the first Random32 is seed words 54 + 23.
  EXPECT_EQ(randoms[white][pawn][A1] & 0xFFFFFFFFULL, 0x039b11bfULL);
  // Target 0 means none, so its zero entry lets the key be XORed without a test.
  EXPECT_EQ(enpassant_random[0], 0u);
  EXPECT_NE(enpassant_random[64], 0u);
  EXPECT_NE(wtm_random[0], wtm_random[1]);
}

}  // namespace
