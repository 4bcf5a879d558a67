// The staged move picker: hash move, good captures by value, killers, the
// rest (losing captures among them); the evasion picker; killers; the
// repetition tests.
#include <vector>

#include "search_fixture.h"

namespace {

class PickTest : public SearchTest {
 protected:
  std::vector<std::pair<int, int>> Picks(int ply, int side) {
    std::vector<std::pair<int, int>> picks;
    tree->next_status[ply].phase = PHASE_HASH_MOVE;
    tree->last[ply] = tree->last[ply - 1];
    for (int phase;
         (phase = tree->inchk[ply] ? NextEvasion(tree, ply, side) : NextMove(tree, ply, side));)
      picks.push_back({phase, tree->curmv[ply]});
    return picks;
  }
  int Count(const std::vector<std::pair<int, int>> &picks, int move) {
    int n = 0;
    for (auto &p : picks) n += p.second == move;
    return n;
  }
};

TEST_F(PickTest, StagesComeInOrder) {
  // White can take the queen with the pawn or the queen, and the knight (defended
  // by a pawn) with the rook.
  Fen("4k3/8/2p5/1n1q4/2P5/8/1R1Q4/4K3 w - - 0 1");
  int pxq = MakeMoveWord(C4, D5, pawn, queen);
  int rxn = MakeMoveWord(B2, B5, rook, knight);
  int qxq = MakeMoveWord(D2, D5, queen, queen);
  int killer = MakeMoveWord(E1, F1, king);
  int hash = MakeMoveWord(D2, D4, queen);
  tree->hash_move[1] = hash;
  tree->killers[1] = {killer, 0};
  auto picks = Picks(1, white);
  ASSERT_GE(picks.size(), 5u);
  EXPECT_EQ(picks[0], std::make_pair((int)PHASE_HASH_MOVE, hash));
  EXPECT_EQ(picks[1],
            std::make_pair((int)PHASE_CAPTURES, pxq));  // most valuable victim, least attacker
  EXPECT_EQ(picks[1 + 1].first, (int)PHASE_CAPTURES);
  int last_capture = 1;
  while (picks[last_capture + 1].first == PHASE_CAPTURES) last_capture++;
  EXPECT_EQ(picks[last_capture + 1], std::make_pair((int)PHASE_KILLER_1, killer));
  EXPECT_EQ(Count(picks, rxn), 1);
  EXPECT_EQ(Count(picks, qxq), 1);
  EXPECT_EQ(Count(picks, hash), 2);    // a quiet hash move comes again in the rest
  EXPECT_EQ(Count(picks, killer), 2);  // and so does a killer
}

TEST_F(PickTest, ACaptureHashMoveIsSearchedOnce) {
  Fen("4k3/8/8/3q4/2P5/8/8/4K3 w - - 0 1");
  int pxq = MakeMoveWord(C4, D5, pawn, queen);
  tree->hash_move[1] = pxq;
  auto picks = Picks(1, white);
  EXPECT_EQ(picks[0].second, pxq);
  EXPECT_EQ(Count(picks, pxq), 1);
}

TEST_F(PickTest, EvasionsTakeOnlyAHashMoveThatEvades) {
  Fen("4k3/8/8/8/8/8/4q3/R3K3 w - - 0 1");  // the queen on e2 checks
  tree->inchk[1] = 1;
  int bogus = MakeMoveWord(A1, A8, rook);  // pseudo-legal, leaves the king in check
  tree->hash_move[1] = bogus;
  auto picks = Picks(1, white);
  EXPECT_EQ(Count(picks, bogus), 0);
  EXPECT_EQ(picks.size(), 1u);  // Kxe2 is the only evasion
  EXPECT_EQ(picks[0].second, MakeMoveWord(E1, E2, king, queen));
  tree->hash_move[1] = MakeMoveWord(E1, E2, king, queen);
  picks = Picks(1, white);
  EXPECT_EQ(picks[0].first, (int)PHASE_HASH_MOVE);
  EXPECT_EQ(picks.size(), 1u);
  tree->inchk[1] = 0;
}

TEST_F(PickTest, KillersKeepTheTwoNewestQuietMoves) {
  int a = MakeMoveWord(E2, E4, pawn), b = MakeMoveWord(G1, F3, knight);
  Killer(tree, 3, a);
  Killer(tree, 3, a);
  EXPECT_EQ(tree->killers[3].move1, a);
  EXPECT_EQ(tree->killers[3].move2, 0);
  Killer(tree, 3, b);
  Killer(tree, 3, MakeMoveWord(D1, D7, queen, pawn));  // captures are no killers
  EXPECT_EQ(tree->killers[3].move1, b);
  EXPECT_EQ(tree->killers[3].move2, a);
}

TEST_F(PickTest, RepetitionTestsCountWithinTheirWindows) {
  Fen("4k3/8/8/8/8/8/8/4K2R w - - 0 1");
  BITBOARD key = tree->pos.hash_key;
  tree->rep_index[white] = 3;
  tree->rep_list[white][0] = key;
  tree->rep_list[white][1] = 1;
  tree->rep_list[white][2] = 2;
  struct {
    int fifty, check;
  } cases[] = {{0, 0}, {3, 0}, {5, 1}, {99, 1}, {100, 1}};
  for (auto c : cases) {
    tree->position[1].rule_50_moves = c.fifty;
    EXPECT_EQ(RepetitionCheck(tree, 1, white), c.check) << c.fifty;
  }
  tree->position[1].rule_50_moves = 10;
  EXPECT_EQ(RepetitionDraw(tree, 1, white), 0);  // seen once before
  tree->rep_list[white][2] = key;
  EXPECT_EQ(RepetitionDraw(tree, 1, white), 1);  // third occurrence
  tree->rep_list[white][1] = key;
  EXPECT_EQ(RepetitionDraw(tree, 1, white), 1);  // fourth: still a draw to claim
  tree->position[1].rule_50_moves = 100;
  EXPECT_EQ(RepetitionDraw(tree, 1, white), 2);
}

}  // namespace
