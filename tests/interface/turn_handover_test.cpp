// "white" and "black" hand the turn over without a move: the en passant right
// lapses, and a side in check cannot pass.
#include <gtest/gtest.h>

#include <string>

#include "support/program.h"

namespace {

TEST(TurnHandover, PassDropsTheEnPassantTarget) {
  struct {
    const char *fen;
    const char *handover;
    const char *count;  // legal moves of the side that gets the turn
  } cases[] = {
      {"rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3", "black", "24"},
      {"rnbqkbnr/ppp2ppp/8/8/3pPp2/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 3", "white", "28"},
  };
  for (const auto &c : cases) {
    TempDir dir;
    std::string input = std::string("ponder off\nsetboard ") + c.fen + "\n" + c.handover +
                        "\nperft 1\nsd 2\ngo\nquit\n";
    RUN_RESULT r = RunProgram(dir.path(), input);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find(std::string("total moves=") + c.count + "  time="), std::string::npos)
        << c.fen << "\n"
        << r.out;
    EXPECT_EQ(r.out.find("is wrong"), std::string::npos) << r.out;
  }
}

TEST(TurnHandover, SideInCheckCannotPass) {
  TempDir dir;
  RUN_RESULT r = RunProgram(
      dir.path(), "ponder off\nsetboard 6Qk/8/6K1/8/8/8/8/8 b - - 0 1\nwhite\nsd 3\ngo\nquit\n", {},
      30);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("ERROR side to move is in check, it cannot pass"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("Kxg8"), std::string::npos) << r.out;
}

}  // namespace
