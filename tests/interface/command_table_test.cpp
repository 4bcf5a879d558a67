// A walk over the whole command table: the line for every entry selects that
// entry, and the program runs it and ends cleanly at the end of its input.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>

#include "globals.h"
#include "interface/console/console.h"
#include "interface/option.h"
#include "support/program.h"

namespace {

// The line that reaches an entry when its name alone does not (an exact
// entry shadowed by an earlier one, or a special entry).
std::string LineFor(int index) {
  static const std::map<std::string, std::string> special = {
      {"create", "books create none.pgn"},
      {"/", "8/8/8/8/8/8/8/K1k5 w"},
  };
  const std::string name = option_table[index].name;
  if (special.count(name)) return special.at(name);
  if (name == "white" && index > 13) return "whit";
  return name;
}

class CommandTable : public ::testing::TestWithParam<int> {};

TEST_P(CommandTable, EveryEntryIsSelectedAndEndsCleanly) {
  const int index = GetParam();
  const std::string name = option_table[index].name;
  const std::string line = LineFor(index);
  TempDir dir;
  for (int i = 0; i < MAX_ARGS; i++)
    if (!args[i]) args[i] = new char[ARG_SIZE]();
  snprintf(buffer, BUFFER_SIZE, "%s", line.c_str());
  nargs = ReadParse(buffer, args, StrCnt(buffer, '/') > 6 ? " \t;=" : " \t;=/");
  ASSERT_EQ(OptionFind(), index) << line;
  // The benchmark runs for minutes: it is only started.
  const bool long_run = name == "bench";
  RUN_RESULT r = RunProgram(dir.path(), line + "\n", {}, long_run ? 3 : 60);
  if (!long_run) {
    EXPECT_EQ(r.status, 0) << line << "\n" << r.out;
  }
}

std::string EntryName(const testing::TestParamInfo<int> &info) {
  std::string name = option_table[info.param].name, label;
  for (char c : name) label += isalnum((unsigned char)c) ? c : '_';
  return std::to_string(info.param) + "_" + label;
}

INSTANTIATE_TEST_SUITE_P(Entries, CommandTable, testing::Range(0, option_table_size), EntryName);

}  // namespace
