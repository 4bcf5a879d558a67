// When the search may consult the tablebases: never with a castling right
// left, whatever a side that castled in the search holds.
#include "egtb/probe.h"
#include "search_fixture.h"

namespace {

TEST_F(SearchTest, TablebasesAreProbedOnlyWithoutCastlingRights) {
  Fen("4k2r/8/8/8/8/8/8/R3K3 w Qk - 0 1");  // four men
  struct {
    int white_castle, black_castle, limit;
    bool allowed;
  } cases[] = {
      {0, 0, 5, true},   {-3, -1, 5, true},  // both castled in the search: no right left
      {1, -1, 5, false},  // one side castled, the other keeps a right: the sum is 0
      {0, 2, 5, false},  {0, 0, 3, false},  // more men than the tables hold
      {0, 0, 0, false},                     // no tables
  };
  for (auto c : cases) {
    tree->position[3].castle[white] = (signed char)c.white_castle;
    tree->position[3].castle[black] = (signed char)c.black_castle;
    EXPECT_EQ(TbProbeAllowed(tree, 3, c.limit), c.allowed)
        << c.white_castle << " " << c.black_castle;
  }
}

TEST_F(SearchTest, WithoutTablesNothingIsRegisteredOrFound) {
  EXPECT_EQ(IInitializeTb("./TB"), 0);
  Fen("8/8/8/4k3/8/8/3QK3/8 w - - 0 1");
  int score = 12345;
  EXPECT_EQ(EGTBProbe(tree, 1, white, &score), 0);
  EXPECT_EQ(score, 12345);
}

}  // namespace
