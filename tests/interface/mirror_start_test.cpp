// A mirrored board ("flip", "flop") becomes the game's start: a take-back
// replays from the mirrored position, not from the board before the mirror.
#include <gtest/gtest.h>

#include <string>

#include "support/program.h"

namespace {

TEST(MirrorStart, TakeBackReplaysFromTheMirroredBoard) {
  struct {
    const char *setup;  // set-up, mirror and a move for the side to move
    const char *count;  // perft 2 of the mirrored position (stockfish)
  } cases[] = {
      {"setboard 4k3/8/8/8/8/8/8/R3K3 w Q - 0 1\nflop\nh1h5", "68"},
      {"setboard 4k3/8/8/8/8/8/8/R3K3 b Q - 0 1\nflip\ne1e2", "80"},
  };
  for (const auto &c : cases) {
    TempDir dir;
    std::string input = std::string("xboard\nforce\n") + c.setup + "\nundo\nperft 2\nquit\n";
    RUN_RESULT r = RunProgram(dir.path(), input);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find(std::string("total moves=") + c.count + "  time="), std::string::npos)
        << c.setup << "\n"
        << r.out;
    EXPECT_EQ(r.out.find("Illegal move"), std::string::npos) << r.out;
  }
}

}  // namespace
