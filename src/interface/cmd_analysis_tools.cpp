// The "annotate", "test" and "bench" commands: the game annotator, the
// test-suite runner and the benchmark.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "globals.h"
#include "interface/commands.h"
#include "interface/game_commands.h"
#include "tools/annotate.h"
#include "tools/bench.h"
#include "tools/test_suite.h"

// Both replace the game position and the hash tables: the command table
// keeps them out of a running search.
int CmdTest(TREE *) {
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
  Bench();
  return COMMAND_DONE;
}

// "annotate", "annotateh" and "annotatet": the annotator reads its output
// form from the command word itself.
int CmdAnnotate(TREE *) {
  Annotate();
  return COMMAND_DONE;
}

int CmdAnnotateh(TREE *tree) { return CmdAnnotate(tree); }

int CmdAnnotatet(TREE *tree) { return CmdAnnotate(tree); }
