// The Windows build as a front end runs it: on Windows pipes, with its
// start-up report, a two-thread search, the move-now command polled through
// the pipe, and its start-up file.
#include <gtest/gtest.h>

#include "engine_process.h"

namespace {

constexpr double kSeconds = 120;  // generous: wine on a loaded machine

TEST(WindowsEngine, StartUpReportsTheNodeLayoutBeforeTheBanner) {
  ENGINE_PROCESS engine(VARKEL_EXE);
  ASSERT_TRUE(engine.WaitFor("Varkel v", kSeconds)) << engine.Output();
  std::string out = engine.Output();
  size_t layout = out.find("\nInitializing multiple threads.\nSystem is SMP, not NUMA.\n");
  ASSERT_NE(layout, std::string::npos) << out;
  EXPECT_LT(layout, out.find("Varkel v"));
  engine.Send("quit");
  EXPECT_EQ(engine.WaitForExit(kSeconds), 0);
}

// A new game ends the helper; the next search starts it again on the
// blocks its thread number already has. Both searches split.
TEST(WindowsEngine, TwoThreadSearchesFinish) {
  ENGINE_PROCESS engine(VARKEL_EXE);
  engine.Send("mt 2");
  engine.Send("sd 7");
  engine.Send("go");
  ASSERT_TRUE(engine.WaitFor("time used:", kSeconds)) << engine.Output();
  size_t first = engine.Output().find("time used:") + 1;
  engine.Send("new");
  engine.Send("go");
  ASSERT_TRUE(engine.WaitFor("time used:", kSeconds, first)) << engine.Output();
  engine.Send("quit");
  EXPECT_EQ(engine.WaitForExit(kSeconds), 0) << engine.Output();
  std::string out = engine.Output();
  size_t start = out.find("starting thread 1");
  ASSERT_NE(start, std::string::npos) << out;
  EXPECT_NE(out.find("starting thread 1", start + 1), std::string::npos) << out;
  size_t splits = out.find("splits=");
  ASSERT_NE(splits, std::string::npos) << out;
  EXPECT_NE(out[splits + 7], '0') << out;
}

// The search would take 1000 seconds: only "?" read from the pipe while it
// runs ends it.
TEST(WindowsEngine, MovesAtOnceOnQuestionMarkThroughThePipe) {
  ENGINE_PROCESS engine(VARKEL_EXE, "xboard");
  engine.Send("post");
  engine.Send("st 1000");
  engine.Send("go");
  ASSERT_TRUE(engine.WaitFor("\t", kSeconds)) << engine.Output();  // a thinking line
  engine.Send("?");
  ASSERT_TRUE(engine.WaitFor("move ", kSeconds)) << engine.Output();
  engine.Send("quit");
  EXPECT_EQ(engine.WaitForExit(kSeconds), 0);
}

// varkel.rc is read from the rc path: "." by default, else VARKEL_RC_PATH.
TEST(WindowsEngine, StartUpFileComesFromTheRcPath) {
  struct CASE {
    const char *rc_path;  // null: unset
    const char *folder;
    bool read;
  } cases[] = {{nullptr, ".", true}, {"rc", "rc", true}, {"rc", ".", false}};
  for (const CASE &c : cases) {
    SetEnvironmentVariableA("VARKEL_RC_PATH", c.rc_path);
    ENGINE_PROCESS engine(VARKEL_EXE, "", {{std::string(c.folder) + "/varkel.rc", "smpmt=3\n"}});
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(kSeconds), 0);
    bool read = engine.Output().find("max threads set to 3") != std::string::npos;
    EXPECT_EQ(read, c.read) << (c.rc_path ? c.rc_path : "unset") << " " << c.folder;
  }
  SetEnvironmentVariableA("VARKEL_RC_PATH", nullptr);
}

// The book builder's files (run directory, temporary book, the move into
// place) follow Windows' rules; the new book is then the one in use.
TEST(WindowsEngine, BuildsABookFromPgn) {
  const char *pgn =
      "[Event \"a\"]\n[Result \"1-0\"]\n\n1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 1-0\n\n"
      "[Event \"b\"]\n[Result \"0-1\"]\n\n1. d4 d5 2. c4 e6 0-1\n";
  ENGINE_PROCESS engine(VARKEL_EXE, "", {{"small.pgn", pgn}});
  engine.Send("book create small.pgn 60 1");
  engine.Send("quit");
  EXPECT_EQ(engine.WaitForExit(kSeconds), 0);
  std::string out = engine.Output();
  EXPECT_NE(out.find("book contains 10 unique positions."), std::string::npos) << out;
  EXPECT_EQ(out.find("book not changed."), std::string::npos) << out;
}

}  // namespace
