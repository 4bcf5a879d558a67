// A test suite in the line format: a command script of titles, positions,
// limits and solutions, run through the program itself.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "support/program.h"

namespace {

TEST(TestCommand, LineFormatSuite) {
  TempDir dir;
  const RUN_RESULT run =
      RunProgram(dir.path(), "test " + TestData("suites/lines.txt") + "\nquit\n");
  EXPECT_EQ(Occurrences(run.out, "----------------------> solution correct ("), 3) << run.out;
  EXPECT_NE(run.out.find("! two rooks, either first move mates in two "), std::string::npos);
  EXPECT_NE(run.out.find("solution 1. Ra7  2. Rb7  \n"), std::string::npos);
  EXPECT_NE(run.out.find("solution 1. Qxb7+? \n"), std::string::npos);
  EXPECT_NE(run.out.find("Error shell lines are not run from a suite file: !touch pwned"),
            std::string::npos);
  EXPECT_FALSE(dir.Exists("pwned"));
  EXPECT_EQ(run.out.find("never reached"), std::string::npos);  // after "end"
  EXPECT_NE(run.out.find("total positions searched..........           3\n"), std::string::npos);
}

TEST(TestCommand, SuiteCannotStartAnotherSuite) {
  // A suite that names itself would recurse without end.
  TempDir dir;
  const std::string path = dir.File("suite.epd");
  std::ofstream(path) << "title nested\ntest " << path << "\nend\n";
  const RUN_RESULT run = RunProgram(dir.path(), "test " + path + "\nquit\n");
  EXPECT_EQ(Occurrences(run.out, "Error a test suite cannot start another one: test "), 1)
      << run.out;
}

}  // namespace
