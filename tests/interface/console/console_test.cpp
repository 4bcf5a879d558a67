// Console input, the tokenizer and Print with its mask and log copy.
#include "interface/console/console.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "globals.h"

namespace {

class Console : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (int i = 0; i < MAX_ARGS; i++)
      if (!args[i]) args[i] = new char[ARG_SIZE]();
  }
  void SetUp() override {
    input_stream = stdin;
    ReadClear();
  }
  void TearDown() override {
    if (input_stream && input_stream != stdin) fclose(input_stream);
    input_stream = stdin;
    ReadClear();
  }
  // Makes a file holding text the current input.
  void Feed(const std::string &text) {
    FILE *f = tmpfile();
    fwrite(text.data(), 1, text.size(), f);
    rewind(f);
    input_stream = f;
  }
  // Every line Read(1) delivers until the end of the file.
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    char line[BUFFER_SIZE];
    while (Read(1, line) == 1 && lines.size() < 100) {
      lines.push_back(line);
      if (input_stream == stdin) break;  // the file has ended on a completed last line
    }
    return lines;
  }
};

TEST_F(Console, ReadParseSplitsAtRunsOfDelimiters) {
  struct {
    const char *text;
    const char *delimiters;
    std::vector<std::string> words;
  } cases[] = {
      {"  a  b  ;;c", " \t;", {"a", "b", "c"}},
      {"     ", " \t;", {}},
      {"hash=64M", " \t;=", {"hash", "64M"}},
      {"g1/f3", " \t;=/", {"g1", "f3"}},
      {"\ta\t", " \t;", {"a"}},
  };
  for (const auto &c : cases) {
    strcpy(args[5], "stale");
    int n = ReadParse(c.text, args, c.delimiters);
    ASSERT_EQ(n, (int)c.words.size()) << c.text;
    for (int i = 0; i < n; i++) EXPECT_EQ(args[i], c.words[i]);
    EXPECT_STREQ(args[5], "") << "every word buffer is emptied";
  }
}

TEST_F(Console, ReadParseBoundsWordsAndCount) {
  std::string long_word(1000, 'x');
  EXPECT_EQ(ReadParse(long_word.c_str(), args, " "), 1);
  EXPECT_EQ(strlen(args[0]), (size_t)ARG_SIZE - 1);
  std::string many;
  for (int i = 0; i < 600; i++) many += "w ";
  EXPECT_EQ(ReadParse(many.c_str(), args, " "), MAX_ARGS);
}

TEST_F(Console, ReadDeliversLinesAndTurnsCarriageReturnIntoBlank) {
  Feed("e4\r\nperft 1\n\nlast");
  std::vector<std::string> expected = {"e4 ", "perft 1", "", "last"};
  EXPECT_EQ(Lines(), expected);
  EXPECT_EQ(input_stream, stdin) << "the file is closed at its end";
}

TEST_F(Console, ReadReportsEndOfAFileOnce) {
  Feed("one\n");
  char line[BUFFER_SIZE];
  EXPECT_EQ(Read(1, line), 1);
  EXPECT_STREQ(line, "one");
  EXPECT_EQ(Read(1, line), -1);
  EXPECT_EQ(input_stream, stdin);
}

TEST_F(Console, OverlongLineIsDroppedAndNextLineSurvives) {
  Feed(std::string(9000, 'a') + "\nnext\n" + std::string("a\0b\n", 4));
  testing::internal::CaptureStdout();
  std::vector<std::string> lines = Lines();
  std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "next");
  EXPECT_EQ(lines[1], "a b") << "a NUL byte becomes a blank";
  EXPECT_NE(out.find("input line longer than 4095 characters ignored"), std::string::npos);
}

TEST_F(Console, ManyLinesLongerThanTheBufferArriveWhole) {
  std::string text;
  for (int i = 0; i < 2000; i++) text += "line " + std::to_string(i) + "\n";
  Feed(text);
  std::vector<std::string> lines;
  char line[BUFFER_SIZE];
  while (Read(1, line) == 1) lines.push_back(line);
  ASSERT_EQ(lines.size(), 2000u);
  EXPECT_EQ(lines[1999], "line 1999");
}

TEST_F(Console, ReadWithoutWaitOnRedirectedInputReturnsAtOnce) {
  if (isatty(0)) GTEST_SKIP() << "standard input is a terminal";
  // A pipe or a file is polled too; with no complete line there, Read
  // without wait returns at once.
  char line[BUFFER_SIZE];
  EXPECT_EQ(Read(0, line), 0);
}

TEST_F(Console, StrCntAndReverseVideo) {
  EXPECT_EQ(StrCnt("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", '/'), 7);
  EXPECT_EQ(StrCnt("", '/'), 0);
  ansi = 0;
  EXPECT_STREQ(Reverse(), "");
  EXPECT_STREQ(Normal(), "");
  ansi = 1;
  EXPECT_STREQ(Reverse(), "\033[7m");
  EXPECT_STREQ(Normal(), "\033[0m");
}

TEST_F(Console, PrintMaskAndLogCopy) {
  FILE *log = tmpfile();
  log_file = log;
  int saved = display_options;
  struct {
    int mask, vb;
    bool shown;
  } cases[] = {{0, 4095, false},
               {1, 4095, true},
               {3327 & ~128, 128, false},
               {3327, 128, true},
               {3327, 256, false}};
  std::string expected_log;
  for (const auto &c : cases) {
    display_options = c.mask;
    testing::internal::CaptureStdout();
    Print(c.vb, "m%d\n", c.vb);
    std::string out = testing::internal::GetCapturedStdout();
    char message[32];
    snprintf(message, sizeof(message), "m%d\n", c.vb);
    EXPECT_EQ(out, c.shown ? message : "") << c.mask << " " << c.vb;
    expected_log += message;
  }
  display_options = saved;
  log_file = nullptr;
  rewind(log);
  char text[256] = {0};
  fread(text, 1, sizeof(text) - 1, log);
  fclose(log);
  EXPECT_EQ(expected_log, text) << "every message reaches an open log";
}

// Standard input ending while the engine ponders stops that search (it has no
// time limit); the game loop then finds the end of input. Runs last: standard
// input stays ended for this process.
TEST_F(Console, EndOfStandardInputStopsAPonderSearch) {
  int saved = dup(0);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  dup2(fds[0], 0);
  close(fds[0]);
  close(fds[1]);    // the writer is gone: end of file
  initialized = 1;  // input is polled only after start-up
  xboard = 1;
  pondering = 1;
  abort_search = 0;
  char line[BUFFER_SIZE];
  EXPECT_NE(CheckInput(), 0);
  EXPECT_EQ(Read(0, line), 0);
  EXPECT_EQ(abort_search, 1);
  EXPECT_EQ(InputEnded(), 1);
  EXPECT_EQ(Read(1, line), -1);
  xboard = pondering = 0;
  abort_search = 0;
  dup2(saved, 0);
  close(saved);
}

#ifndef _WIN32
// The child reaper runs between any two instructions of the program: errno,
// which its waitpid sets, is as it found it.
TEST_F(Console, ChildReaperLeavesErrnoAsItWas) {
  auto previous = signal(SIGCHLD, SignalInterrupt);
  errno = EDOM;
  raise(SIGCHLD);
  EXPECT_EQ(errno, EDOM);
  signal(SIGCHLD, previous);
}
#endif

}  // namespace
