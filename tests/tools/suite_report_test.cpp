// The test runner's banner and summary, without a search.
#include <gtest/gtest.h>

#include <string>

#include "tools/test_suite.h"

namespace {

// Takes a plain function pointer, so only lambdas without captures fit, and each test builds its
// data inside the lambda. googletest allows one stdout capture at a time, so print must not start
// another.
std::string Captured(void (*print)()) {
  testing::internal::CaptureStdout();
  print();
  return testing::internal::GetCapturedStdout();
}

TEST(SuiteReport, BannerIsSeventyCharactersWide) {
  const std::string rule(70, '=');
  const std::string out = Captured([] { SuiteBanner({"pos 1"}); });
  // The closing mark must land in column 70: 7 characters of text, 62 spaces, 1 mark.
  EXPECT_EQ(out, rule + "\n! pos 1" + std::string(62, ' ') + "!\n" + rule + "\n");
  const std::string words = Captured([] { SuiteBanner({"back", "rank"}); });
  EXPECT_NE(words.find("\n! back rank" + std::string(58, ' ') + "!\n"), std::string::npos);
}

TEST(SuiteReport, SummaryOfHalfRightAndOfZeroTime) {
  const std::string out = Captured([] {
    SUITE_TOTALS totals;
    totals.right = 1;
    totals.wrong = 1;
    totals.time = 0;
    totals.nodes = 5000000000ULL;  // more than 32 bits
    totals.depth_sum = 9;
    SuiteSummary(totals);
  });
  EXPECT_NE(out.find("total positions searched..........           2\n"), std::string::npos) << out;
  EXPECT_NE(out.find("percentage right..................          50\n"), std::string::npos);
  EXPECT_NE(out.find("percentage wrong..................          50\n"), std::string::npos);
  EXPECT_NE(out.find("total nodes searched..............  5000000000\n"), std::string::npos);
  EXPECT_NE(out.find("average search depth..............         4.5\n"), std::string::npos);
  // The expected rate is 5000000000 * 100, as if the zero time were one hundredth of a second; its
  // 12 digits fill the number column.
  EXPECT_NE(out.find("nodes per second..................500000000000\n"), std::string::npos);
  // With no positions counted there is no total to divide by, so nothing at all is printed.
  EXPECT_EQ(Captured([] { SuiteSummary(SUITE_TOTALS()); }), "");
}

}  // namespace
