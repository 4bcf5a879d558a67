// The benchmark on a shortened workload (every depth lowered), run inside this
// test program: its exact report, its node total as a reproducible signature
// (twice in one process and once in a fresh process), and the settings it
// puts back. The full-depth run is bench/compare_nps.sh's business.
#include "tools/bench.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "board/board.h"
#include "globals.h"
#include "support/engine_started.h"

namespace {

constexpr int kReduction = 6;  // depths 7 to 10 instead of 13 to 16

class BenchTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { StartEngineOnce(); }
};

std::string RunBench() {
  testing::internal::CaptureStdout();
  Bench(kReduction);
  return testing::internal::GetCapturedStdout();
}

// True when text is a number as "%f" writes it: digits, a point, six digits.
bool IsFixedSix(const std::string &text) {
  const size_t point = text.find('.');
  return point != std::string::npos && point > 0 && text.size() == point + 7 &&
         text.find_first_not_of("0123456789.") == std::string::npos &&
         text.find('.', point + 1) == std::string::npos;
}

// The node total of a report that has exactly the benchmark's form, or "".
std::string TotalNodes(const std::string &report) {
  std::vector<std::string> lines;
  size_t at = 0;
  for (size_t end; (end = report.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(report.substr(at, end - at));
  if (at != report.size() || lines.size() != 5) return "";
  const std::string nodes_label = "Total nodes: ", rate_label = "Raw nodes per second: ",
                    time_label = "Total elapsed time: ";
  if (lines[0] != "Running benchmark. . ." || lines[1] != "......") return "";
  if (lines[2].rfind(nodes_label, 0) || lines[3].rfind(rate_label, 0) ||
      lines[4].rfind(time_label, 0))
    return "";
  const std::string nodes = lines[2].substr(nodes_label.size());
  if (nodes.empty() || nodes.find_first_not_of("0123456789") != std::string::npos) return "";
  if (!IsFixedSix(lines[3].substr(rate_label.size())) ||
      !IsFixedSix(lines[4].substr(time_label.size())))
    return "";
  return nodes;
}

TEST_F(BenchTest, ReportIsExactAndTotalReproducesInOneProcess) {
  const std::string first = RunBench();
  const std::string total = TotalNodes(first);
  ASSERT_NE(total, "") << first;
  EXPECT_NE(total, "0");
  EXPECT_EQ(TotalNodes(RunBench()), total);
}

// Run in a fresh process by the next test (disabled otherwise); prints the total.
TEST_F(BenchTest, DISABLED_ChildPrintsItsTotal) {
  const std::string total = TotalNodes(RunBench());
  printf("child total: %s\n", total.c_str());
}

TEST_F(BenchTest, SameTotalInAFreshProcess) {
  const std::string total = TotalNodes(RunBench());
  char self[4096];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
  ASSERT_GT(length, 0);
  self[length] = '\0';
  const std::string command =
      std::string(self) +
      " --gtest_also_run_disabled_tests --gtest_filter=BenchTest.DISABLED_ChildPrintsItsTotal 2>&1";
  FILE *child = popen(command.c_str(), "r");
  ASSERT_NE(child, nullptr);
  std::string out;
  char chunk[4096];
  for (size_t n; (n = fread(chunk, 1, sizeof(chunk), child)) > 0;) out.append(chunk, n);
  EXPECT_EQ(pclose(child), 0) << out;
  EXPECT_NE(out.find("child total: " + total + "\n"), std::string::npos) << out;
}

TEST_F(BenchTest, PutsBackWhatItChanged) {
  FILE *book = tmpfile(), *books = tmpfile(), *commands = tmpfile();
  FILE *const saved_input = input_stream;
  input_stream = commands;  // as while a command file is read
  search_depth = 7;
  search_time_limit = 500;
  display_options = 3327 | 64;
  early_exit = 3;
  book_file = book;
  books_file = books;
  normal_bs_file = books;  // the book a new game installs
  const char *words[] = {"4k3/8/8/8/8/8/8/R3K3", "w", "", ""};
  SetBoard(block[0], 2, words, 0);
  RunBench();
  EXPECT_EQ(search_depth, 7);
  EXPECT_EQ(search_time_limit, 500);
  EXPECT_EQ(display_options, 3327 | 64);
  EXPECT_EQ(early_exit, 99);
  EXPECT_EQ(book_file, book);
  EXPECT_EQ(books_file, books);
  EXPECT_EQ(input_stream, commands);
  input_stream = saved_input;
  fclose(commands);
  // A new game: the start position with White to move.
  EXPECT_EQ(block[0]->pos.board[E1], king);
  EXPECT_EQ(block[0]->pos.board[D8], -queen);
  EXPECT_EQ(wtm, 1);
  book_file = books_file = normal_bs_file = nullptr;
  fclose(book);
  fclose(books);
  search_depth = 0;
  search_time_limit = 0;
  display_options = 3327;
}

TEST(BenchRate, ZeroTimeGivesZero) {
  EXPECT_EQ(BenchRate(123456, 0), 0.0);
  EXPECT_DOUBLE_EQ(BenchRate(300000, 150), 200000.0);
}

}  // namespace
