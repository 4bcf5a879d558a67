// The game loop after the engine's search: a search stopped before it chose
// a move still plays one; only a position without legal moves ends the game.
#include <gtest/gtest.h>

#include <string>

#include "support/program.h"

namespace {

TEST(GameLoopNoMove, OnlyAPositionWithoutMovesEndsTheGame) {
  struct CASE {
    const char *input;
    const char *expected;
    const char *absent;
  } cases[] = {
      // A node limit reached in the first iteration.
      {"xboard\nsn 1\ngo\n", "move ", "stalemate"},
      {"xboard\nsn 1\nsetboard 4k3/8/8/8/8/8/8/R3K3 b Q - 0 1\ngo\n", "move K", "stalemate"},
      {"xboard\nsetboard 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1\ngo\n", "1/2-1/2 {stalemate}", "move "},
      {"xboard\nsetboard 7k/6Q1/6K1/8/8/8/8/8 b - - 0 1\ngo\n", "1-0 {White mates}", "move "},
  };
  for (const CASE &c : cases) {
    TempDir dir;
    RUN_RESULT r = RunProgram(dir.path(), c.input, {}, 20);
    EXPECT_EQ(r.status, 0) << c.input;
    EXPECT_NE(r.out.find(c.expected), std::string::npos) << c.input << r.out;
    EXPECT_EQ(r.out.find(c.absent), std::string::npos) << c.input << r.out;
  }
}

// The ICS greeting reaches the server at once, before any input arrives.
TEST(GameLoopStart, IcsGreetingIsSentWithoutWaitingForInput) {
  EngineProcess engine({.arguments = {"ics"}});
  EXPECT_NE(engine.ExpectContaining("*whisper Hello from Varkel v", 10), EngineProcess::kTimeout)
      << engine.Transcript();
  EXPECT_EQ(engine.CloseAndWait(10), 0) << engine.Transcript();
}

}  // namespace
