// Bit operations, square tables, attack boards and the magic slider lookup.
#include "board_fixture.h"

namespace {

BITBOARD Squares(std::initializer_list<int> list) {
  BITBOARD b = 0;
  for (int s : list) b |= 1ULL << s;
  return b;
}

TEST(Bits, ScansOfEmptyBoardGive64AndIndexEmptyEntries) {
  BoardTree();
  EXPECT_EQ(LowestBit(0), 64);
  EXPECT_EQ(HighestBit(0), 64);
  EXPECT_EQ(LowestBit(Squares({C3, H8})), C3);
  EXPECT_EQ(HighestBit(Squares({C3, H8})), H8);
  EXPECT_EQ(CountBits(~0ULL), 64);
  EXPECT_EQ(set_mask[64], 0u);
  EXPECT_EQ(clear_mask[64], 0u);
  for (const BITBOARD *ray :
       {plus1dir, plus7dir, plus8dir, plus9dir, minus1dir, minus7dir, minus8dir, minus9dir})
    EXPECT_EQ(ray[64], 0u);
  // A side without a king has kingsq 64: the attack tables read an empty entry.
  EXPECT_EQ(
      pawn_attacks[white][64] | pawn_attacks[black][64] | knight_attacks[64] | king_attacks[64],
      0u);
  EXPECT_EQ(BishopAttacks(64, ~0ULL) | RookAttacks(64, 0), 0u);
  EXPECT_EQ(lsb_8bit[0], 8);
  EXPECT_EQ(msb_8bit[0], 8);
  EXPECT_EQ(pop_cnt_8bit[0xA5], 4);
  EXPECT_EQ(file_mask[FILEA], 0x0101010101010101ULL);
  EXPECT_EQ(rank_mask[RANK1], 0xFFULL);
}

TEST(Tables, DirectionsAndObstructed) {
  BoardTree();
  for (int s = 0; s < 64; s++) {
    EXPECT_EQ(directions[s][s], 0);
    EXPECT_EQ(obstructed[s][s], ~0ULL);
  }
  EXPECT_EQ(obstructed[A1][H8], Squares({B2, C3, D4, E5, F6, G7}));
  EXPECT_EQ(obstructed[A1][B3], ~0ULL);
  EXPECT_EQ(obstructed[A1][A2], 0u);
  EXPECT_EQ(directions[H1][A8], 7);
  EXPECT_EQ(directions[A8][H1], -7);
  EXPECT_EQ(directions[A1][A8], 8);
  EXPECT_EQ(directions[H1][A1], -1);
  EXPECT_EQ(directions[A1][B3], 0);
  // No ray wraps around an edge.
  EXPECT_EQ(plus1dir[G1], Squares({H1}));
  EXPECT_EQ(plus9dir[H1], 0u);
  EXPECT_EQ(minus7dir[H8], 0u);
}

TEST(Tables, PawnKnightKingAttacksStayOnTheBoard) {
  BoardTree();
  EXPECT_EQ(pawn_attacks[white][H4], Squares({G5}));
  EXPECT_EQ(pawn_attacks[black][A5], Squares({B4}));
  EXPECT_EQ(pawn_attacks[white][E8], 0u);
  EXPECT_EQ(pawn_attacks[black][E1], 0u);
  EXPECT_EQ(knight_attacks[A1], Squares({B3, C2}));
  EXPECT_EQ(knight_attacks[H8], Squares({G6, F7}));
  EXPECT_EQ(CountBits(knight_attacks[D4]), 8);
  EXPECT_EQ(king_attacks[A1], Squares({A2, B1, B2}));
  EXPECT_EQ(CountBits(king_attacks[E4]), 8);
}

// Every subset of every square's relevant mask against a plain ray walk.
TEST(Magic, EveryBlockerSubsetMatchesRayWalk) {
  BoardTree();
  int checked = 0;
  for (int s = 0; s < 64; s++)
    for (int kind = 0; kind < 2; kind++) {
      BITBOARD mask = kind ? magic_rook_mask[s] : magic_bishop_mask[s];
      // Carry-rippler walk over all subsets of the mask.
      BITBOARD subset = 0;
      do {
        BITBOARD expect = kind ? InitializeMagicRook(s, subset) : InitializeMagicBishop(s, subset);
        BITBOARD got = kind ? RookAttacks(s, subset) : BishopAttacks(s, subset);
        ASSERT_EQ(got, expect) << "square " << s << (kind ? " rook" : " bishop");
        // Squares outside the mask never change the answer.
        ASSERT_EQ(kind ? RookAttacks(s, subset | ~mask) : BishopAttacks(s, subset | ~mask), expect);
        checked++;
        subset = (subset - mask) & mask;
      } while (subset);
    }
  EXPECT_EQ(checked, 5248 + 102400);
}

TEST(Magic, KnownAttackSets) {
  BoardTree();
  EXPECT_EQ(CountBits(magic_bishop_mask[D4]), 9);
  EXPECT_EQ(CountBits(magic_rook_mask[A1]), 12);
  EXPECT_EQ(RookAttacks(A8, ~0ULL), Squares({A7, B8}));
  EXPECT_EQ(CountBits(RookAttacks(A8, 0)), 14);
  EXPECT_EQ(BishopAttacks(A1, 0), Squares({B2, C3, D4, E5, F6, G7, H8}));
  EXPECT_EQ(QueenAttacks(D4, 0), RookAttacks(D4, 0) | BishopAttacks(D4, 0));
  EXPECT_EQ(InitializeFindAttacks(3, 0x22, 8), 0x36);
}

TEST(Attacked, QueenLinesAndBlockers) {
  TREE *tree = BoardTree();
  ASSERT_EQ(SetFen("4k3/8/8/8/8/8/8/Q3K3 w - - 0 1"), "");
  EXPECT_EQ(Attacked(tree, H8, white), 1);
  EXPECT_EQ(Attacked(tree, A8, white), 1);
  EXPECT_EQ(Attacked(tree, B3, white), 0);
  for (const char *fen : {"4k3/8/8/8/8/8/1p6/Q3K3 w - - 0 1", "4k3/8/8/8/8/8/1P6/Q3K3 w - - 0 1"}) {
    ASSERT_EQ(SetFen(fen), "");
    EXPECT_EQ(Attacked(tree, H8, white), 0) << fen;
  }
  // A square held by an own man is still attacked when another own man covers it.
  ASSERT_EQ(SetFen("4k3/8/8/8/8/8/8/R3K3 w - - 0 1"), "");
  EXPECT_EQ(Attacked(tree, E1, white), 1);
  EXPECT_EQ(Attacked(tree, F1, white), 1);
  EXPECT_EQ(Attacked(tree, G1, white), 0);
  EXPECT_EQ(Attacked(tree, A1, white), 0);
  EXPECT_EQ(Attacked(tree, D2, white), 1);
}

TEST(AttacksTo, BothSidesExceptHiddenSliders) {
  TREE *tree = BoardTree();
  ASSERT_EQ(SetFen("4k3/8/8/3p4/2N1P3/3R4/3R4/4K3 w - - 0 1"), "");
  // The d2 rook stands behind the d3 rook and is not counted.
  EXPECT_EQ(AttacksTo(tree, D5), Squares({E4, D3}));
  EXPECT_EQ(AttacksTo(tree, E3), Squares({D3, C4}));
  EXPECT_EQ(AttacksTo(tree, C4), Squares({D5}));
}

}  // namespace
