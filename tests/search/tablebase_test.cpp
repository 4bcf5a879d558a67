// When the search may consult the tablebases (never with a castling right
// left, whatever a side that castled in the search holds), and how far from
// the root a mate the tables find inside the tree lies.
#include <filesystem>

#include "egtb/probe.h"
#include "search_fixture.h"
#include "support/three_man_solver.h"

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

// At depth 10 the search reaches the three-man tables through 1... Ke5 2. d6
// Ke6 3. d7 Kxd7, five plies from the root; the tables' distance from there
// is counted on top of those plies.
TEST(TablebaseSearch, AMateFoundInsideTheTreeCountsThePliesFromTheRoot) {
  TempDir dir;
  const std::string tb = dir.File("TB");
  std::filesystem::create_directory(tb);
  WriteThreeManFiles(tb);
  const int table_plies = ThreeManTables()[queen].At(1, A1, D7, H1);
  ASSERT_EQ(table_plies, 17);  // White mates in nine from there
  const RUN_RESULT r = RunProgram(dir.path(), "tbpath " + tb +
                                                  "\negtb\nsetboard 8/8/3k4/3P4/8/8/8/K6Q b\n"
                                                  "sd 10\ngo\nquit\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("3 piece tablebase files found"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Kxd7 <EGTB>"), std::string::npos) << r.out;
  const int mating_ply = 5 + table_plies;  // White's eleventh move mates
  EXPECT_NE(r.out.find("mated in " + std::to_string(mating_ply / 2) + " moves."), std::string::npos)
      << r.out;
}

}  // namespace
