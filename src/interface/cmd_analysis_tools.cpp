// The "test" and "bench" commands: the test-suite runner and the benchmark.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "globals.h"
#include "interface/commands.h"
#include "interface/game_commands.h"
#include "tools/bench.h"
#include "tools/test_suite.h"

// Both replace the game position and the hash tables, so neither may run
// inside a search.
static int SearchRunning() { return thinking || pondering; }

int CmdTest(TREE *) {
  if (SearchRunning()) return COMMAND_BUSY;
  // Split again without "/" so that the file name keeps its directories.
  const std::vector<std::string> words = SplitWords(buffer, " \t;=");
  if (words.size() < 2) {
    printf("usage:  test <filename> [exitcnt]\n");
    return COMMAND_DONE;
  }
  if (words.size() > 2) {
    char *end = nullptr;
    const long count = strtol(words[2].c_str(), &end, 10);
    if (*end || count < 1 || count > 99) {
      printf("usage:  test <filename> [exitcnt]\n");
      return COMMAND_DONE;
    }
    early_exit = (int)count;
  }
  Test(words[1].c_str());
  ForgetVariation();
  return COMMAND_DONE;
}

int CmdBench(TREE *) {
  if (SearchRunning()) return COMMAND_BUSY;
  Bench();
  return COMMAND_DONE;
}
