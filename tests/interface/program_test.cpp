// The program as a whole: start-up from arguments, environment and rc file,
// log numbering, input handling and the perft counter.
#include "support/program.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <latch>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(Program, StartsPrintsBannerAndEndsAtEndOfInput) {
  TempDir dir;
  RUN_RESULT r = RunProgram(dir.path(), "perft 1\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("\nVarkel v"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("White(1): "), std::string::npos);
  EXPECT_NE(r.out.find("total moves=20  time="), std::string::npos) << r.out;
  EXPECT_TRUE(dir.Exists("log.001"));
  EXPECT_TRUE(dir.Exists("game.001"));
  EXPECT_NE(dir.Read("log.001").find("Varkel v"), std::string::npos);
}

TEST(Program, NoInputAtAllEndsWithStatusZero) {
  TempDir dir;
  EXPECT_EQ(RunProgram(dir.path(), "").status, 0);
}

TEST(Program, PerftCountsAndDepthLimits) {
  TempDir dir;
  RUN_RESULT r = RunProgram(dir.path(), "perft 3\nperft 0\nperft 64\nperft\nperft 2\nquit\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("total moves=8902  time="), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("total moves=400  time="), std::string::npos);
  EXPECT_EQ(Occurrences(r.out, "usage:  perft <maxply>"), 2);
  EXPECT_NE(r.out.find("usage:  perftest <depth>"), std::string::npos);
}

// In force mode the engine makes each move typed for the side to move and
// thinks on none: a move of the other side is refused.
TEST(Program, MovesTypedAreMadeForTheSideToMove) {
  TempDir dir;
  RUN_RESULT r = RunProgram(dir.path(), "xboard\nforce\ne4\nNf3\ne5\nperft 1\nxyzzy\nquit\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("Illegal move: Nf3\n"), std::string::npos) << r.out;
  EXPECT_EQ(Occurrences(r.out, "Illegal move"), 2) << r.out;
  // 29 replies after 1. e4 e5: both moves were made.
  EXPECT_NE(r.out.find("total moves=29  time="), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Illegal move: xyzzy"), std::string::npos);
  EXPECT_EQ(r.out.find("\nmove "), std::string::npos) << r.out;
}

// Arguments containing "path" or "log" run before initialisation, all others
// but "c" after it; an argument no command takes is named.
TEST(Program, CommandLineArguments) {
  TempDir dir;
  RUN_RESULT r =
      RunProgram(dir.path(), "quit\n", {.arguments = {"perft 2", "c", "nonsense", "cx"}});
  EXPECT_EQ(r.status, 0);
  size_t perft = r.out.find("total moves=400");
  size_t banner = r.out.find("\nVarkel v");
  ASSERT_NE(perft, std::string::npos) << r.out;
  EXPECT_LT(perft, banner);
  EXPECT_NE(r.out.find("ERROR \"nonsense\" is unknown command-line option"), std::string::npos);
  EXPECT_NE(r.out.find("ERROR \"cx\" is unknown command-line option"), std::string::npos);
  EXPECT_EQ(r.out.find("ERROR \"c\""), std::string::npos);
}

TEST(Program, XboardEnvironmentSendsFeatureDoneFirst) {
  TempDir dir;
  RUN_RESULT r = RunProgram(dir.path(), "quit\n", {.env = {"VARKEL_XBOARD=1"}});
  EXPECT_EQ(r.out.rfind("feature done=0\n", 0), 0u) << r.out;
}

TEST(Program, LogPathFromEnvironment) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("logs"));
  RunProgram(dir.path(), "quit\n", {.env = {"VARKEL_LOG_PATH=logs"}});
  EXPECT_TRUE(dir.Exists("logs/log.001"));
  EXPECT_TRUE(dir.Exists("logs/game.001"));
  EXPECT_FALSE(dir.Exists("log.001"));
}

TEST(Program, GameHistoryThatCannotBeCreatedIsFatal) {
  TempDir dir;
  RUN_RESULT r = RunProgram(dir.path(), "quit\n", {.env = {"VARKEL_LOG_PATH=missing/dir"}});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("ERROR, unable to open game history file, exiting"), std::string::npos);
}

// The rc file runs twice: lines with "path" before initialisation, the others
// after it. A last line without newline still runs, and nothing of it is glued
// to the first line read from standard input.
TEST(Program, RcFileInWorkingDirectory) {
  TempDir dir;
  dir.Write(".varkelrc", "perft 1\nbogus-rc-line\nperft 2");
  RUN_RESULT r = RunProgram(dir.path(), "perft 3\nquit\n");
  EXPECT_NE(r.out.find("total moves=20  time="), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("total moves=400  time="), std::string::npos);
  EXPECT_NE(r.out.find("total moves=8902  time="), std::string::npos);
  EXPECT_NE(r.out.find("ERROR \"bogus-rc-line\" is unknown rc-file option"), std::string::npos);
  EXPECT_EQ(r.status, 0);
}

// A user without a password entry (a container's arbitrary uid) reads the rc
// file of $HOME.
TEST(Program, RcFileInHomeWithoutPasswordEntry) {
  if (getuid() != 0) GTEST_SKIP() << "needs root to run as a uid without a password entry";
  TempDir dir, home;
  home.Write(".varkelrc", "perft 2\n");
  for (const TempDir *d : {&dir, &home})
    std::filesystem::permissions(d->path(), std::filesystem::perms::all);
  // A copy of the program that the other user can reach.
  std::string binary = dir.File("varkel");
  std::filesystem::copy_file(VARKEL_BINARY, binary);
  RUN_RESULT r = RunProgram(dir.path(), "quit\n",
                            {.env = {"HOME=" + home.path()}, .uid = 54321, .binary = binary});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("total moves=400  time="), std::string::npos) << r.out;
}

// Log numbering: a short last log that no engine holds is taken back unless
// its game file holds moves, a long one is kept, and a number whose game file
// exists is skipped, not overwritten.
TEST(Program, LogNumbering) {
  {
    TempDir dir;
    for (const char *n : {"log.001", "log.002", "log.003"}) dir.Write(n, std::string(5000, 'x'));
    dir.Write("log.004", std::string(200, 'x'));
    RunProgram(dir.path(), "quit\n");
    EXPECT_NE(dir.Read("log.004").find("Varkel v"), std::string::npos);
    EXPECT_FALSE(dir.Exists("log.005"));
  }
  {
    TempDir dir;
    dir.Write("log.001", std::string(5000, 'x'));
    RunProgram(dir.path(), "quit\n");
    EXPECT_EQ(dir.Read("log.001"), std::string(5000, 'x'));
    EXPECT_TRUE(dir.Exists("log.002"));
  }
  {
    TempDir dir;
    dir.Write("log.001", std::string(5000, 'x'));
    dir.Write("game.002", "keep");
    RunProgram(dir.path(), "quit\n");
    EXPECT_EQ(dir.Read("game.002"), "keep");
    EXPECT_FALSE(dir.Exists("log.002"));
    EXPECT_TRUE(dir.Exists("log.003"));
    EXPECT_TRUE(dir.Exists("game.003"));
  }
  {
    TempDir dir;
    RunProgram(dir.path(), "xboard\nforce\ne4\ne5\nquit\n");
    RunProgram(dir.path(), "quit\n");
    EXPECT_EQ(dir.Read("game.001"), "       e4\n       e5\n");
    EXPECT_NE(dir.Read("log.001").find("e5"), std::string::npos) << dir.Read("log.001");
    EXPECT_TRUE(dir.Exists("log.002"));
  }
  {
    // A new game counts on: it never takes back the short log of the game
    // that just ended.
    TempDir dir;
    RunProgram(dir.path(), "sd 1\ne4\nnew\ne4\nnew\nquit\n");
    for (const char *n : {"log.001", "log.002", "log.003", "game.003"})
      EXPECT_TRUE(dir.Exists(n)) << n;
    EXPECT_NE(dir.Read("log.001").find("Varkel v"), std::string::npos);
  }
}

// Two engines started in one directory: the second does not take back the
// first one's short log while the first is still running.
TEST(Program, RunningEngineKeepsItsLog) {
  TempDir dir;
  EngineProcess first({}, dir.path());
  first.Send("ping 1");
  ASSERT_NE(first.ExpectContaining("pong 1"), EngineProcess::kTimeout) << first.Transcript();
  ASSERT_TRUE(dir.Exists("log.001"));
  RunProgram(dir.path(), "quit\n");
  EXPECT_TRUE(dir.Exists("log.002")) << "the second engine took another number";
  EXPECT_TRUE(dir.Exists("game.002"));
  // The first engine still writes its own log, to the line it ends on.
  first.Send("quit");
  EXPECT_EQ(first.Wait(), 0);
  const std::string log = dir.Read("log.001");
  EXPECT_NE(log.find("Varkel v"), std::string::npos) << log;
  EXPECT_NE(log.find("quit"), std::string::npos) << log;
}

// Engines started together in one folder each keep a log and a game file of
// their own: none takes over or empties the files another has just made. All
// of them answer a ping before any ends, since a short log of a run that has
// ended may be taken back.
TEST(Program, EnginesStartedTogetherKeepTheirOwnFiles) {
  constexpr int kEngines = 8;
  for (int round = 0; round < 20 && !HasFailure(); round++) {
    TempDir dir;
    std::unique_ptr<EngineProcess> engines[kEngines];
    std::latch gate(kEngines);  // the engines start at one moment
    std::vector<std::thread> starts;
    for (auto &engine : engines)
      starts.emplace_back([&engine, &dir, &gate] {
        gate.arrive_and_wait();
        engine = std::make_unique<EngineProcess>(PROGRAM_SETUP{}, dir.path());
      });
    for (std::thread &start : starts) start.join();
    for (int i = 0; i < kEngines; i++) {
      engines[i]->Send("echo marker-" + std::to_string(i + 1));
      for (const char *line : {"sd 2", "st 0.05", "e4", "d4", "ping 1"}) engines[i]->Send(line);
    }
    for (auto &engine : engines)
      ASSERT_NE(engine->ExpectContaining("pong 1"), EngineProcess::kTimeout)
          << engine->Transcript();
    for (auto &engine : engines) engine->Send("quit");
    for (auto &engine : engines) EXPECT_EQ(engine->Wait(), 0);
    std::set<std::string> markers;
    for (int n = 1; n <= kEngines; n++) {
      char log[16], game[16];
      snprintf(log, sizeof(log), "log.%03d", n);
      snprintf(game, sizeof(game), "game.%03d", n);
      const std::string text = dir.Read(log);
      EXPECT_TRUE(dir.Exists(game)) << "round " << round << ": " << game;
      EXPECT_EQ(Occurrences(text, "echo marker-"), 1) << "round " << round << ": " << log;
      const size_t at = text.find("marker-");
      if (at != std::string::npos) markers.insert(text.substr(at, 8));
    }
    EXPECT_EQ(markers.size(), size_t{kEngines}) << "round " << round;
  }
}

// Book version word: the last 4 bytes, major << 16 | minor, little endian,
// after an index of 32768 entries (here all empty).
TEST(Program, BookVersionTest) {
  const std::string index = [] {
    std::string bytes;
    for (int i = 0; i < 32768; i++) bytes += std::string("\xff\xff\xff\xff", 4);
    return bytes;
  }();
  struct {
    std::string file;
    const char *message;  // printed at start-up, or null
  } cases[] = {
      {index + std::string("\x10\x00\x14\x00", 4), "not made by version 20.17 or later"},  // 20.16
      {index + std::string("\x11\x00\x14\x00", 4), nullptr},                               // 20.17
      {index + std::string("\x00\x00\x15\x00", 4), nullptr},                               // 21.0
      {std::string("\x11\x00\x14\x00", 4), "book.bin is not a sound book file (too short)"},
  };
  for (const auto &c : cases) {
    TempDir dir;
    dir.Write("book.bin", c.file);
    RUN_RESULT r = RunProgram(dir.path(), "quit\n");
    if (c.message)
      EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    else
      EXPECT_EQ(r.out.find("ERROR!  book.bin"), std::string::npos) << r.out;
  }
}

TEST(Program, OverlongAndBinaryLinesAreHandled) {
  TempDir dir;
  std::string many_words;
  for (int i = 0; i < 700; i++) many_words += "w ";
  std::string input = std::string(10000, 'a') + "\nperft 1\n" + std::string("per\0ft 1\n", 9) +
                      "perft " + std::string(500, '9') + "\n" + many_words + "\n" +
                      std::string(300, '/') + "\n;;;===\t\t\n#" + std::string(5000, '#') + "\n" +
                      std::string(200, 'K') + "/" + std::string(200, '8') +
                      "/8/8/8/8/8/8 w KQkq e3\nperft 1\nquit\n";
  RUN_RESULT r = RunProgram(dir.path(), input);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("input line longer than 4095 characters ignored"), std::string::npos);
  EXPECT_EQ(Occurrences(r.out, "total moves=20  time="), 2) << r.out.substr(0, 3000);
}

// The shell escape never runs a line that came from a pipe or a file.
TEST(Program, ShellEscapeRefusedFromPipeAndRcFile) {
  TempDir dir;
  dir.Write(".varkelrc", "!touch from-rc\n");
  RUN_RESULT r = RunProgram(dir.path(), "!touch from-pipe\nquit\n");
  EXPECT_FALSE(dir.Exists("from-rc"));
  EXPECT_FALSE(dir.Exists("from-pipe"));
  EXPECT_NE(r.out.find("shell escape is only accepted from the console"), std::string::npos);
}

}  // namespace
