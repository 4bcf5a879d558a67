// The test-suite runner's report: the banner above each position and the
// summary of a run.
#include <cstdio>

#include "interface/console/console.h"
#include "interface/console/display.h"
#include "tools/test_suite.h"

namespace {

// Formats the output of a suite run: a framed title before a position, and totals once the run is
// over. Both functions only print what they are given; the counting is done by the caller.
constexpr int kTitleWidth = 65;  // title words are written until their length passes this
constexpr const char *kRule =
    "======================================================================\n";

}  // namespace

void SuiteBanner(const std::vector<std::string> &words) {
  Print(DISPLAY_ALL, "%s", kRule);
  Print(DISPLAY_ALL, "! ");
  int length = 0;
  for (const std::string &word : words) {
    Print(DISPLAY_ALL, "%s ", word.c_str());
    length += (int)word.size() + 1;
    // The test follows the printing, so the word that passes the limit is still written whole, as
    // is a long title given as one word.
    if (length > kTitleWidth) break;
  }
  // Pads the title to 67 characters, putting the closing "!" in column 70; a longer title pushes
  // it right.
  for (int i = length; i < kTitleWidth + 2; i++) printf(" ");
  Print(DISPLAY_ALL, "!\n");
  Print(DISPLAY_ALL, "%s", kRule);
}

void SuiteSummary(const SUITE_TOTALS &totals) {
  const int total = totals.right + totals.wrong;
  // Also keeps the divisions below from dividing by zero.
  if (total == 0) return;
  // Stands in for a zero time in the speed line only; the total time still prints as measured.
  const uint64_t time = totals.time ? totals.time : 1;
  Print(DISPLAY_ALL, "\n\n\n");
  Print(DISPLAY_ALL, "test results summary:\n\n");
  Print(DISPLAY_ALL, "total positions searched..........%12d\n", total);
  Print(DISPLAY_ALL, "number right......................%12d\n", totals.right);
  Print(DISPLAY_ALL, "number wrong......................%12d\n", totals.wrong);
  // Whole-number division: 2 right of 3 print as 66 and 33.
  Print(DISPLAY_ALL, "percentage right..................%12d\n", totals.right * 100 / total);
  Print(DISPLAY_ALL, "percentage wrong..................%12d\n", totals.wrong * 100 / total);
  Print(DISPLAY_ALL, "total nodes searched..............%12llu\n",
        (unsigned long long)totals.nodes);
  Print(DISPLAY_ALL, "average search depth..............%12.1f\n", totals.depth_sum / total);
  // Time is in centiseconds: 500000 nodes in 250 give 200000.
  Print(DISPLAY_ALL, "nodes per second..................%12llu\n",
        (unsigned long long)(totals.nodes * 100 / time));
  Print(DISPLAY_ALL, "total time........................%12s\n", DisplayTime(totals.time));
}
