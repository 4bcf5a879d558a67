// Commands typed while the engine searches see the game as it stands: the
// opponent's move just played is in the move list and the move number.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "support/program.h"

namespace {

// "history" while the engine thinks on its own move, and while it ponders on
// the reply it expects: the list ends with the last move played, and the log
// echoes the line with the move number of the side to move.
TEST(Interrupt, HistoryDuringASearchShowsTheGameAsItStands) {
  const struct {
    const char *name;
    std::vector<std::string> lines;  // the last starts the search
    const char *wait_for;            // the line that shows the search runs
    const char *list;                // the history's last line
    const char *echo;                // in the log
  } cases[] = {
      {"thinking as Black",
       {"st 60", "e4"},
       nullptr,
       "  1  e4          \\.\\.\\.",
       "Black(1): history"},
      {"thinking as White",
       {"force", "e4", "e5", "st 60", "go"},
       nullptr,
       "  1  e4          e5 *",
       "White(2): history"},
      {"pondering",
       {"post", "hard", "st 0.5", "go"},
       "Hint: ",
       "  1  \\S+ +\\.\\.\\.",
       "Black(1): history"},
  };
  for (const auto &c : cases) {
    TempDir dir;
    EngineProcess engine({}, dir.path());
    engine.Send("xboard");
    for (const std::string &line : c.lines) engine.Send(line);
    if (c.wait_for) {
      ASSERT_NE(engine.ExpectPrefix(c.wait_for), EngineProcess::kTimeout) << engine.Transcript();
    }
    engine.Send("history");
    ASSERT_NE(engine.Expect("    white       black"), EngineProcess::kTimeout)
        << c.name << "\n"
        << engine.Transcript();
    const std::string list = engine.WaitFor([](const std::string &) { return true; });
    EXPECT_TRUE(std::regex_match(list, std::regex(c.list))) << c.name << ": \"" << list << "\"\n"
                                                            << engine.Transcript();
    engine.Send("quit");
    EXPECT_EQ(engine.Wait(), 0) << c.name;
    EXPECT_NE(dir.Read("log.001").find(c.echo), std::string::npos) << c.name << "\n"
                                                                   << dir.Read("log.001");
  }
}

}  // namespace
