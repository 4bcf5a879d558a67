// Every position of the perft suite (castling, en passant, promotions, bare
// kings) searched to a fixed depth: the position comes back unchanged and
// the move chosen is legal.
#include <cstring>
#include <fstream>
#include <string>

#include "search_fixture.h"

TEST_F(SearchTest, EveryPerftSuitePositionSearchesCleanly) {
  std::ifstream in(VARKEL_TEST_DATA "/perftsuite.epd");
  ASSERT_TRUE(in.good());
  std::string line;
  int positions = 0;
  while (std::getline(in, line)) {
    std::string fen = line.substr(0, line.find(';'));
    InitializeHashTables();
    InitializeKillers();
    last_pv = PATH{};
    Fen(fen.c_str());
    POSITION before = tree->pos;
    IterateTo(6);
    EXPECT_EQ(memcmp(&before, &tree->pos, sizeof(POSITION)), 0) << fen;
    if (n_root_moves) {
      EXPECT_TRUE(VerifyMove(tree, 1, wtm, BestMove())) << fen;
    }
    positions++;
  }
  EXPECT_GT(positions, 100);
}
