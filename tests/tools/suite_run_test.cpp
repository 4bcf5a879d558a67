// The "test" and "bench" commands run through the program itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "globals.h"
#include "interface/commands.h"
#include "interface/option.h"
#include "support/program.h"

namespace {

TEST(TestCommand, EpdSuiteOfCertainAnswers) {
  TempDir dir;
  const RUN_RESULT run =
      RunProgram(dir.path(), "sd 4\ntest " + TestData("suites/tactics.epd") + "\nquit\n");
  // The search text stops at the bracket, so it matches whatever the running tally is; the tally
  // itself, right answers over positions so far, is checked next.
  EXPECT_EQ(Occurrences(run.out, "----------------------> solution correct ("), 4) << run.out;
  EXPECT_NE(run.out.find("solution correct (4/4)"), std::string::npos);
  EXPECT_NE(run.out.find("! back rank mate "), std::string::npos);
  EXPECT_NE(run.out.find("solution 1. Rd8#  \n"), std::string::npos);
  EXPECT_NE(run.out.find("solution 1. Ra7  2. Rb7  \n"), std::string::npos);
  EXPECT_NE(run.out.find("solution 1. Qxb7+? \n"), std::string::npos);
  EXPECT_NE(run.out.find("test results summary:"), std::string::npos);
  EXPECT_NE(run.out.find("number right......................           4\n"), std::string::npos);
  EXPECT_NE(run.out.find("average search depth..............         4.0\n"), std::string::npos);
}

// The average depths of the runs' summaries, in order.
std::vector<double> AverageDepths(const std::string &out) {
  std::vector<double> depths;
  const std::string label = "average search depth..............";
  // Moving on by one character keeps find from returning the same label forever. atof skips the
  // padding before the number and stops at the line end.
  for (size_t at = out.find(label); at != std::string::npos; at = out.find(label, at + 1))
    depths.push_back(atof(out.c_str() + at + label.size()));
  return depths;
}

TEST(TestCommand, ExitCountStopsRightSearchesEarlyForOneRunOnly) {
  // Without a depth limit the searches stop after one right iteration; the
  // next run, with the count back at its default, searches to the depth set.
  TempDir dir;
  // The order of the commands matters: "sd 3" comes after the first run, so only the exit count 1
  // can end those searches early, and only the depth limit applies to the second run.
  const RUN_RESULT run =
      RunProgram(dir.path(), "test " + TestData("suites/tactics.epd") + " 1\nsd 3\ntest " +
                                 TestData("suites/tactics.epd") + "\nquit\n");
  // Four positions in each of two runs give eight right answers.
  EXPECT_EQ(Occurrences(run.out, "----------------------> solution correct ("), 8) << run.out;
  const std::vector<double> depths = AverageDepths(run.out);
  // An assertion that ends the test here, because the lines below index both elements.
  ASSERT_EQ(depths.size(), 2u);
  EXPECT_LT(depths[0], 2.0);
  // The summary prints one decimal, and "3.0" converts to exactly 3.0, so comparing doubles for
  // equality works. One search cut short would lower the average: depths 3, 3, 3 and 2 give 2.75.
  EXPECT_EQ(depths[1], 3.0);
}

TEST(TestCommand, HalfRightGivesFiftyPercent) {
  TempDir dir;
  const RUN_RESULT run =
      RunProgram(dir.path(), "sd 3\ntest " + TestData("suites/half.epd") + "\nquit\n");
  EXPECT_NE(run.out.find("! pos 1 "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("solution correct (1/1)"), std::string::npos);
  // The second position raises only the total, so the tally goes from 1/1 to 1/2.
  EXPECT_NE(run.out.find("solution incorrect (1/2)"), std::string::npos);
  EXPECT_NE(run.out.find("percentage right..................          50\n"), std::string::npos);
  EXPECT_NE(run.out.find("percentage wrong..................          50\n"), std::string::npos);
}

TEST(TestCommand, EpdRecordWhoseIdSaysTitleIsStillEpd) {
  TempDir dir;
  const RUN_RESULT run =
      RunProgram(dir.path(), "sd 2\ntest " + TestData("suites/title_id.epd") + "\nquit\n");
  // The word "title" inside the id must come out as banner text and must not change how the record
  // is read.
  EXPECT_NE(run.out.find("! title: back rank "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("solution correct (1/1)"), std::string::npos);
}

TEST(TestCommand, MalformedRecordsAreReportedAndSkipped) {
  TempDir dir;
  const RUN_RESULT run =
      RunProgram(dir.path(), "sd 3\ntest " + TestData("suites/malformed.epd") + "\nquit\n");
  const std::string out = run.out;
  // Two line ends in a row mean that the echoed input was empty: a blank line gets the same report
  // as a record without the field.
  EXPECT_NE(out.find("Error am/bm field missing, input string follows\n\n"), std::string::npos)
      << out;
  EXPECT_NE(out.find("Error am/bm field missing, input string follows\n6k1/"), std::string::npos);
  EXPECT_NE(out.find("Error position is not FEN text, input string follows\n!touch pwned bm e4;\n"),
            std::string::npos);
  EXPECT_NE(out.find("Error position is not FEN text, input string follows\nquit bm e4;\n"),
            std::string::npos);
  EXPECT_NE(out.find("Error side to move is not w or b, input string follows\n"),
            std::string::npos);
  EXPECT_NE(
      out.find("Error illegal position, input string follows\n8/8/8/8/8/8/8/8 w - - bm e4;\n"),
      std::string::npos);
  // The record lists twelve moves. The first ten are kept, e4 being the tenth, and the surplus two
  // are named in the message instead of being stored.
  EXPECT_NE(out.find("Error more than 10 solution moves, ignored: f3 f4\n"), std::string::npos);
  EXPECT_NE(out.find("10. e4  \n"), std::string::npos);
  EXPECT_NE(out.find("! still judged "), std::string::npos);
  // Neither the shell line nor "quit" ran: the summary of both good records follows.
  EXPECT_FALSE(dir.Exists("pwned"));
  // Rejected records do not enter the total, so it counts just the two that were searched.
  EXPECT_NE(out.find("total positions searched..........           2\n"), std::string::npos);
}

TEST(TestCommand, OverlongLineIsSkipped) {
  TempDir dir;
  const std::string path = dir.File("suite.epd");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the program opens it. The 6000 spaces push the first record over the limit while its
  // start still looks like a good position.
  std::ofstream(path) << "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - bm" << std::string(6000, ' ')
                      << "Rd8;\n"
                      << "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - bm Rd8#;\n";
  const RUN_RESULT run = RunProgram(dir.path(), "sd 2\ntest " + path + "\nquit\n");
  EXPECT_NE(run.out.find("Error line 1 is longer than 4094 characters, skipped\n"),
            std::string::npos)
      << run.out;
  // A total of 1 shows that the rest of the long line was dropped too, and not read as a record of
  // its own.
  EXPECT_NE(run.out.find("total positions searched..........           1\n"), std::string::npos);
}

TEST(TestCommand, UsageAndMissingFile) {
  TempDir dir;
  const RUN_RESULT run =
      RunProgram(dir.path(), "test\ntest 3 nosuch.epd\ntest /no/such/suite.epd\nquit\n");
  // The file name comes first and the count second, so the bare command and the swapped arguments
  // each print the usage line.
  EXPECT_EQ(Occurrences(run.out, "usage:  test <filename> [exitcnt]\n"), 2) << run.out;
  EXPECT_NE(run.out.find("file /no/such/suite.epd does not exist.\n"), std::string::npos);
}

// The command table refuses both while a search runs; neither starts.
TEST(CommandsDuringSearch, BenchAndTestAreBusy) {
  // Option is called here without the program's own startup, so empty argument slots get zeroed
  // storage first; slots already filled are left alone.
  for (int i = 0; i < MAX_ARGS; i++)
    if (!args[i]) args[i] = new char[ARG_SIZE]();
  // The command line travels through the global buffer, and snprintf cuts it to fit and terminates
  // it. No locals are captured, since everything used is global.
  const auto run = [](const char *line) {
    snprintf(buffer, BUFFER_SIZE, "%s", line);
    return Option(block[0]);
  };
  // These flags are globals shared with other tests in the process, so each is set back to 0 after
  // use. The checks are EXPECT, not ASSERT, so a failure still reaches the reset.
  thinking = 1;
  EXPECT_EQ(run("bench"), 2);
  EXPECT_EQ(run("test suite.epd"), 2);
  thinking = 0;
  // With thinking back at 0, this shows that pondering alone is enough for a refusal.
  pondering = 1;
  EXPECT_EQ(run("bench"), 2);
  pondering = 0;
}

}  // namespace
