// Positions set up by FEN text, bare and through setboard, counted by perft
// (published counts).
#include <gtest/gtest.h>

#include <string>

#include "support/program.h"

namespace {

// Positions set up by FEN text, bare and through setboard, counted by perft.
TEST(ProgramFen, PerftOfPositionsSetUpByFen) {
  struct {
    const char *line;
    int depth;
    const char *count;
  } cases[] = {
      {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 3, "97862"},
      {"setboard 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", 4, "43238"},
      {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 3, "9467"},
      {"setboard rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 3, "62379"},
  };
  for (const auto &c : cases) {
    TempDir dir;
    std::string input = std::string(c.line) + "\nperft " + std::to_string(c.depth) + "\nquit\n";
    RUN_RESULT r = RunProgram(dir.path(), input);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find(std::string("total moves=") + c.count + "  time="), std::string::npos)
        << c.line << "\n"
        << r.out;
  }
}

}  // namespace
