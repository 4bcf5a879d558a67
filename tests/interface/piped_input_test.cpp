// Console scripts on a pipe or a file: standard input is polled during every
// search. A line stops a ponder or an analysis search; while the engine
// thinks on its own move the queued lines wait for the main loop, and only
// the end of the script stops the think.
#include <gtest/gtest.h>

#include <string>

#include "support/program.h"

namespace {

const char *const kNoLine = EngineProcess::kTimeout;

// Runs the program with standard input from a regular file, killed after seconds.
RUN_RESULT RunFromFile(const TempDir &dir, const std::string &script, int seconds) {
  dir.Write("in.txt", script);
  return RunProgram(dir.path(), "", {.input_file = dir.File("in.txt")}, seconds);
}

TEST(PipedInput, ScriptFromAFileEndsPromptlyInEveryState) {
  struct CASE {
    const char *state;
    const char *script;
    const char *expected;  // output that shows the state was reached
  } cases[] = {
      {"thinking, input ended", "ponder off\nst 600\ne4\n", "Black(1): "},
      {"thinking, then quit", "ponder off\nst 0.5\ne4\nquit\n", "Black(1): "},
      {"after the engine's move, input ended", "st 0.5\ne4\n", "Black(1): "},
      {"analysing, input ended", "analyze\n", "Analyze Mode"},
      {"analysing, then quit", "sd 3\ne4\nanalyze\nd4\nquit\n", "Analyze Mode"},
  };
  for (const CASE &c : cases) {
    TempDir dir;
    RUN_RESULT r = RunFromFile(dir, c.script, 15);
    EXPECT_EQ(r.status, 0) << c.state;
    EXPECT_NE(r.out.find(c.expected), std::string::npos) << c.state << "\n" << r.out;
  }
}

// The lines of a script that arrive while the engine thinks wait for the main
// loop: the moves after the first are all played, none refused.
TEST(PipedInput, ScriptLinesSentDuringAThinkAreKept) {
  TempDir dir;
  RUN_RESULT r = RunFromFile(dir, "ponder off\nst 0.3\ne4\nd4\nperft 1\nquit\n", 15);
  EXPECT_EQ(r.status, 0);
  const std::string &out = r.out;
  EXPECT_NE(out.find("Black(2): "), std::string::npos) << out;
  EXPECT_NE(out.find("total moves="), std::string::npos) << out;
  EXPECT_EQ(out.find("command not legal now"), std::string::npos) << out;
  EXPECT_EQ(out.find("unrecognized/illegal command"), std::string::npos) << out;
}

// On a pipe a move stops the ponder search, and the end of input stops a
// long think.
TEST(PipedInput, PipeStopsPonderingAndEndStopsAThink) {
  EngineProcess engine;
  engine.Send("st 0.5");
  engine.Send("e4");
  ASSERT_NE(engine.ExpectContaining("Black(1): ", 10), kNoLine) << engine.Transcript();
  ASSERT_NE(engine.ExpectContaining("[pondering]", 10), kNoLine) << engine.Transcript();
  engine.Send("st 600");
  engine.Send("a3");
  ASSERT_NE(engine.ExpectContaining("time limit 10:00", 10), kNoLine) << engine.Transcript();
  EXPECT_EQ(engine.CloseAndWait(10), 0) << engine.Transcript();
}

// Analysis on a pipe runs, answers a ping at once and ends on "exit".
TEST(PipedInput, AnalysisOnAPipe) {
  EngineProcess engine;
  engine.Send("analyze");
  ASSERT_NE(engine.ExpectContaining("Analyze Mode"), kNoLine) << engine.Transcript();
  engine.Send("ping 3");
  ASSERT_NE(engine.ExpectContaining("pong 3", 10), kNoLine) << engine.Transcript();
  engine.Send("sd 2");
  engine.Send("e4");
  engine.Send("ping 4");
  ASSERT_NE(engine.ExpectContaining("pong 4", 10), kNoLine) << engine.Transcript();
  engine.Send("exit");
  ASSERT_NE(engine.ExpectContaining("analyze complete", 10), kNoLine) << engine.Transcript();
  engine.Send("quit");
  EXPECT_EQ(engine.Wait(10), 0) << engine.Transcript();
}

}  // namespace
