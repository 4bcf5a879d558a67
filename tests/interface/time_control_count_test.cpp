// The moves left to the time control when the engine starts thinking after
// moves it did not play: counted from the move number, as the front end does.
#include <gtest/gtest.h>

#include <string>

#include "support/program.h"

namespace {

// Eight half-moves entered in force mode: White is to play move 5.
constexpr const char *kForcedOpening =
    "xboard\nprotover 2\nlevel 40 15 0\nsd 1\nforce\n"
    "g1f3\ng8f6\nf3g1\nf6g8\ng1f3\ng8f6\nf3g1\nf6g8\ndisplay general\n";

TEST(TimeControlCount, RestartsFromTheMoveNumberAfterForceMode) {
  struct {
    const char *how;
    const char *lines;
  } cases[] = {
      {"go", "go\n"},
      {"playother", "playother\ne2e4\n"},
  };
  for (const auto &c : cases) {
    TempDir dir;
    // "force" stops the think at once and runs after the move, so "clock"
    // reports the count after the engine's own move 5.
    RUN_RESULT r =
        RunProgram(dir.path(), std::string(kForcedOpening) + c.lines + "force\nclock\nquit\n");
    EXPECT_EQ(r.status, 0) << c.how << "\n" << r.out;
    EXPECT_NE(r.out.find("move "), std::string::npos) << c.how << "\n" << r.out;
    EXPECT_NE(r.out.find("35 moves to next time control (Varkel)"), std::string::npos)
        << c.how << "\n"
        << r.out;
  }
}

// In a game the engine plays itself the count is its own moves'; a count set
// by "settc" holds.
TEST(TimeControlCount, OwnMovesAndSettcKeepTheirCount) {
  TempDir dir;
  RUN_RESULT r =
      RunProgram(dir.path(), "level 40 15 0\nsd 1\ne4\nsettc 7 10:00 10:00\nd4\nclock\nquit\n");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("6 moves to next time control (Varkel)"), std::string::npos) << r.out;
}

}  // namespace
