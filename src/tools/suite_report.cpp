// The test-suite runner's report: the banner above each position and the
// summary of a run.
#include <cstdio>

#include "interface/console.h"
#include "interface/display.h"
#include "tools/test_suite.h"

namespace {

constexpr int kTitleWidth = 65;  // title words are written until their length passes this
constexpr const char *kRule =
    "======================================================================\n";

}  // namespace

void SuiteBanner(const std::vector<std::string> &words) {
  Print(4095, "%s", kRule);
  Print(4095, "! ");
  int length = 0;
  for (const std::string &word : words) {
    Print(4095, "%s ", word.c_str());
    length += (int)word.size() + 1;
    if (length > kTitleWidth) break;
  }
  for (int i = length; i < kTitleWidth + 2; i++) printf(" ");
  Print(4095, "!\n");
  Print(4095, "%s", kRule);
}

void SuiteSummary(const SUITE_TOTALS &totals) {
  const int total = totals.right + totals.wrong;
  if (total == 0) return;
  const uint64_t time = totals.time ? totals.time : 1;
  Print(4095, "\n\n\n");
  Print(4095, "test results summary:\n\n");
  Print(4095, "total positions searched..........%12d\n", total);
  Print(4095, "number right......................%12d\n", totals.right);
  Print(4095, "number wrong......................%12d\n", totals.wrong);
  Print(4095, "percentage right..................%12d\n", totals.right * 100 / total);
  Print(4095, "percentage wrong..................%12d\n", totals.wrong * 100 / total);
  Print(4095, "total nodes searched..............%12llu\n", (unsigned long long)totals.nodes);
  Print(4095, "average search depth..............%12.1f\n", totals.depth_sum / total);
  Print(4095, "nodes per second..................%12llu\n",
        (unsigned long long)(totals.nodes * 100 / time));
  Print(4095, "total time........................%12s\n", DisplayTime(totals.time));
}
