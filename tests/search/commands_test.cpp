// The search-limit commands and "go"/"move", run through the program itself.
#include <gtest/gtest.h>

#include <string>

#include "support/program.h"

namespace {

// What the program writes on the given input, run in a scratch directory.
std::string Output(const std::string &input) {
  TempDir dir;
  return RunProgram(dir.path(), input).out;
}

TEST(SearchCommands, SetTheLimitsAndSayWhatTheySet) {
  struct {
    const char *line, *expected;
  } cases[] = {
      {"sd 7", "search depth set to 7."},   {"st 2.5", "search time set to 2.50."},
      {"st 2", "search time set to 2.00."}, {"sn 50000", "search nodes set to 50000."},
      {"sd", "usage:  sd <depth>"},         {"st", "usage:  st <time>"},
      {"sn", "usage:  sn <nodes>"},
  };
  for (auto c : cases) {
    std::string out = Output(std::string(c.line) + "\nquit\n");
    EXPECT_NE(out.find(c.expected), std::string::npos) << c.line << "\n" << out;
  }
}

TEST(SearchCommands, StIsOnlyTheWholeWord) {
  std::string out = Output("sta 3\nquit\n");
  EXPECT_EQ(out.find("search time set"), std::string::npos) << out;
}

TEST(SearchCommands, GoAndMoveMakeTheEnginePlayTheSideToMove) {
  for (const char *command : {"go", "move"}) {
    std::string out = Output(std::string("sd 4\n") + command + "\nquit\n");
    // After White's move the prompt asks for Black's.
    EXPECT_NE(out.find("Black(1): "), std::string::npos) << command << "\n" << out;
  }
}

}  // namespace
