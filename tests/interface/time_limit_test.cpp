// The engine's move under a front end's clock: with one move left in the
// control, the hard limit is half the clock and the move comes well inside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include "support/program.h"

namespace {

const char *const kTimeout = EngineProcess::kTimeout;
constexpr const char *kKiwipete =
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

// The hard limit of "time limit T (+E) (H)", in centiseconds; -1 when absent.
int HardLimit(const std::string &line) {
  size_t open = line.rfind('(');
  if (open == std::string::npos) return -1;
  return (int)(std::strtod(line.c_str() + open + 1, nullptr) * 100 + 0.5);
}

TEST(TimeLimit, MoveComesWellInsideTheLastSecondsOfTheClock) {
  for (int clock : {41, 200, 1000}) {
    for (const char *pondering : {"hard", "easy"}) {
      for (const char *threads : {"mt 1", "mt 4"}) {
        const std::string name = std::to_string(clock) + " cs, " + pondering + ", " + threads;
        EngineProcess engine({.arguments = {"xboard"}});
        for (std::string line : {"protover 2", "new", "computer", pondering, threads,
                                 "level 1 0:10 0", "display general"})
          engine.Send(line);
        engine.Send(std::string("setboard ") + kKiwipete);
        engine.Send("time " + std::to_string(clock));
        engine.Send("otim 100");
        engine.Send("ping 1");
        ASSERT_NE(engine.Expect("pong 1"), kTimeout) << name << "\n" << engine.Transcript();
        auto start = std::chrono::steady_clock::now();
        engine.Send("go");
        std::string limit = engine.ExpectContaining("time limit ");
        EXPECT_LE(HardLimit(limit), clock / 2) << name << "\n" << limit;
        // Progress text without a line end may come before the move on its line.
        std::string move = engine.WaitFor(
            [](const std::string &l) { return l.find("move ") != std::string::npos; });
        EXPECT_NE(move, kTimeout) << name << "\n" << engine.Transcript();
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Half the clock, the last poll of the search and a busy machine:
        // still far from the flag. A sanitizer build starts its threads too
        // slowly for a clock this short; there the hard limit shows the rule.
        if (TestTimeScale() == 1) {
          EXPECT_LT(seconds, std::min(0.95, 0.65 + 10.0 / clock) * clock / 100) << name;
        }
        engine.Send("quit");
        EXPECT_EQ(engine.Wait(), 0) << name;
      }
    }
  }
}

}  // namespace
