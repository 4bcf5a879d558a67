// The search threads as a front end drives them: thread counts changed up and
// down between and during searches, new games, analysis, and the end of the
// program while threads search. Built with ThreadSanitizer, these sessions
// are also its race check: a report fails them.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iterator>
#include <thread>

#include "support/program.h"

namespace {

struct ThreadedEngine : EngineProcess {
  ThreadedEngine() : EngineProcess(PROGRAM_SETUP{{"xboard"}}) {
    Send("protover 2");
    EXPECT_EQ(Expect("feature done=1"), "feature done=1") << Transcript();
    Send("hard");  // helpers then survive between searches
    Send("post");
  }
  // Waits for the engine's move after "go".
  void Move() { EXPECT_NE(ExpectPrefix("move "), kTimeout) << Transcript(); }
  // Waits for a thinking line: a search is running.
  void Thinking() { EXPECT_NE(ExpectPrefix("\t"), kTimeout) << Transcript(); }
  // The search threads running beside the main thread, from the process's
  // task list, once there are no more than expected of them. A thread that
  // the engine has joined leaves that list a moment after the join returns,
  // so a count above the expected one is read again until it comes down or
  // the wait times out; the engine starts its helpers before it searches, so
  // a count below it is final. ThreadSanitizer adds a thread of its own with
  // the first thread the program starts.
  int Helpers(int expected) const {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(10 * TestTimeScale());
    int running = TasksBesideMain();
    while (running > expected && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      running = TasksBesideMain();
    }
    return running;
  }
  int TasksBesideMain() const {
    auto tasks = std::filesystem::directory_iterator("/proc/" + std::to_string(Pid()) + "/task");
    int others = (int)std::distance(tasks, std::filesystem::directory_iterator()) - 1;
#if defined(__SANITIZE_THREAD__)
    if (others > 0) others--;
#endif
    return others;
  }
  void Pong(int n) {
    Send("ping " + std::to_string(n));
    EXPECT_EQ(ExpectPrefix("pong"), "pong " + std::to_string(n)) << Transcript();
  }
  // Sends quit (or closes the input when line is empty) and expects the
  // program to end at once with status 0, with no race reported.
  void ExpectPromptEnd(const std::string &line) {
    auto start = std::chrono::steady_clock::now();
    int status = line.empty() ? CloseAndWait(20) : (Send(line), Wait(20));
    EXPECT_EQ(status, 0) << Transcript();
    auto seconds = std::chrono::steady_clock::now() - start;
    EXPECT_LT(std::chrono::duration<double>(seconds).count(), 10.0 * TestTimeScale());
    EXPECT_EQ(Transcript().find("ThreadSanitizer"), std::string::npos) << Transcript();
  }
};

// Helpers survive a search while the engine ponders; a smaller count ends
// the extra ones at once, a larger one starts them with the next search.
TEST(SearchThreads, CountChangesBetweenSearchesThenNewAndQuitEndPromptly) {
  ThreadedEngine engine;
  engine.Send("sd 6");
  int pongs = 0;
  for (int threads : {2, 4, 1, 3}) {
    // Arrives while the engine ponders, after the first move.
    engine.Send("mt " + std::to_string(threads));
    engine.Send("go");
    engine.Move();
    engine.Pong(++pongs);
    EXPECT_EQ(engine.Helpers(threads - 1), threads - 1) << "mt " << threads << "\n"
                                                        << engine.Transcript();
  }
  engine.Send("mt 1");
  engine.Pong(++pongs);
  EXPECT_EQ(engine.Helpers(0), 0) << engine.Transcript();
  engine.Send("new");
  engine.Pong(++pongs);
  engine.ExpectPromptEnd("quit");
}

TEST(SearchThreads, EndOfInputDuringAnEightThreadSearchExitsCleanly) {
  ThreadedEngine engine;
  engine.Send("mt 8");
  EXPECT_EQ(engine.Barrier("ERROR"), "") << engine.Transcript();
  engine.Send("st 60");
  engine.Send("go");
  engine.Thinking();
  EXPECT_EQ(engine.Helpers(7), 7) << engine.Transcript();
  engine.ExpectPromptEnd("");
}

// Thread counts up and down around searches and pondering, a new game, an
// analysis, and quit in the middle of a long search.
TEST(SearchThreads, ScriptedFourThreadSessionEndsWithoutARace) {
  ThreadedEngine engine;
  engine.Send("mt 4");
  engine.Send("sd 7");
  engine.Send("go");
  engine.Move();
  engine.Send("mt 2");  // while pondering: the ponder search stops first
  engine.Pong(1);
  EXPECT_EQ(engine.Helpers(1), 1) << engine.Transcript();
  engine.Send("mt 4");
  engine.Send("new");  // a new game ends the helpers
  engine.Pong(2);
  EXPECT_EQ(engine.Helpers(0), 0) << engine.Transcript();
  engine.Send("go");
  engine.Move();
  EXPECT_EQ(engine.Helpers(3), 3) << engine.Transcript();
  engine.Send("force");
  engine.Send("sd 40");
  engine.Send("analyze");
  engine.Pong(3);  // answered while the analysis searches
  engine.Send("exit");
  engine.Send("st 60");
  engine.Send("go");
  engine.Thinking();
  engine.ExpectPromptEnd("quit");  // in the middle of the search
}

}  // namespace

namespace {

struct SettingCase {
  const char *line;
  const char *answer;  // a line of the answer
};

// Out-of-range values are refused with the range and change nothing; "mt"
// above the compiled limit is cut to it.
const SettingCase kSettings[] = {
    {"mt", "usage:  smpmt=<threads>"},
    {"mt -1", "ERROR, mt must be >= 0 and <= 8"},
    {"mt four", "ERROR, mt must be >= 0 and <= 8"},
    {"mt 12", "ERROR - Varkel was compiled with CPUS=8.  mt can not exceed this value."},
    {"mt 12", "max threads set to 8"},
    {"smpmt 3", "max threads set to 3"},
    {"mt 0", "parallel threads disabled."},
    {"smpgroup 0", "ERROR, smpgroup must be >= 1 and <= 8"},
    {"smpgroup 3", "maximum thread group size set to 3"},
    {"smpmin 101", "ERROR, smpmin must be >= 0 and <= 100"},
    {"smpmin 50", "minimum thread depth set to 50%"},
    {"smpnice 2", "ERROR, smpnice must be >= 0 and <= 1"},
    {"smpnice 0", "SMP keep extra processes when idle"},
    {"smproot 0", "SMP search split at ply > 1"},
    {"smproot", "usage:  smproot 0|1"},
};

TEST(ThreadSettings, ValuesAreCheckedAgainstTheirRanges) {
  for (const SettingCase &c : kSettings) {
    TempDir dir;
    RUN_RESULT run = RunProgram(dir.path(), std::string(c.line) + "\nquit\n");
    EXPECT_EQ(run.status, 0) << c.line;
    EXPECT_NE(run.out.find(c.answer), std::string::npos) << c.line << "\n" << run.out;
  }
}

}  // namespace
