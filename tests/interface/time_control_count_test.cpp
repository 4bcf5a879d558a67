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

// Forty moves entered in force mode (rooks touring without a repetition):
// the engine's first move is the first of the next control.
TEST(TimeControlCount, FortyMovesInForceModeStartTheNextControl) {
  const char *white[] = {"b1", "c1", "d1", "e1", "f1", "f2", "f3", "e3", "e2",
                         "d2", "d3", "c3", "c2", "b2", "b3", "a3", "a2", "a1"};
  const char *black[] = {"b8", "c8", "d8", "e8", "f8", "f7", "f6", "e6", "e7",
                         "d7", "d6", "c6", "c7", "b7", "b6", "a6", "a8"};
  std::string input =
      "xboard\nprotover 2\nlevel 40 15 0\nsd 1\nforce\n"
      "setboard r6k/8/8/8/8/8/8/R6K w - - 0 1\n";
  for (int move = 0; move < 40; move++)
    input += std::string("R") + white[move % 18] + "\nR" + black[move % 17] + "\n";
  TempDir dir;
  RUN_RESULT r = RunProgram(dir.path(), input + "display general\ngo\nforce\nclock\nquit\n");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("Illegal move"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("move R"), std::string::npos) << r.out;
  // 40 moves to the next control at move 41, one of them played.
  EXPECT_NE(r.out.find("39 moves to next time control (Varkel)"), std::string::npos) << r.out;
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
