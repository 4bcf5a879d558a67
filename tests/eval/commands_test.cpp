// The evaluation commands through the program: "score" lays out the term
// table, "evtest" finds no asymmetry in the symmetry file, "flip" and "flop".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/program.h"

namespace {

// What the program writes on the given input, run in a scratch directory
// that holds a copy of the file copy, if any.
std::string RunVarkel(const std::string &input, const std::string &copy = "") {
  TempDir dir;
  if (!copy.empty())
    std::filesystem::copy_file(copy, dir.File(std::filesystem::path(copy).filename()));
  return RunProgram(dir.path(), input).out;
}

std::vector<std::string> Lines(const std::string &text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
    lines.push_back(text.substr(start, nl - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

TEST(Commands, ScoreShowsTheTermTableOfTheStartPosition) {
  std::string out = RunVarkel("score\nquit\n");
  auto lines = Lines(out);
  size_t first = 0;
  while (first < lines.size() &&
         lines[first].find("note: scores are for the white side") == std::string::npos)
    first++;
  ASSERT_LT(first + 12, lines.size()) << out;
  const char *expected[] = {
      "                        +-----------white----------+-----------black----------+",
      "material.......   0.05  |    comp     mg      eg   |    comp     mg      eg   |",
  };
  EXPECT_EQ(lines[first + 1], expected[0]);
  EXPECT_EQ(lines[first + 2], expected[1]);
  const char *rows[] = {"pawns..........", "passed pawns...", "knights........", "bishops........",
                        "rooks..........", "queens.........", "kings..........", "development...."};
  for (int i = 0; i < 8; i++) {
    const std::string &row = lines[first + 3 + i];
    EXPECT_EQ(row.substr(0, 15), rows[i]);
    // The sides cancel in the start position; each half has three columns.
    EXPECT_EQ(row.substr(15, 10), "   0.00  |") << row;
    EXPECT_EQ(row.size(), lines[first + 1].size()) << row;
  }
  EXPECT_EQ(lines[first + 11],
            "pawn races.....   0.00  +--------------------------+--------------------------+");
  EXPECT_EQ(lines[first + 12], "total..........   0.05");
}

TEST(Commands, EvtestFindsNoAsymmetry) {
  // A slash splits a command word, so the file is named from the working directory.
  std::string file = std::string(VARKEL_TEST_DATA) + "/evtest_symmetry.epd";
  std::string out = RunVarkel("evtest evtest_symmetry.epd\nquit\n", file);
  EXPECT_EQ(out.find("does not exist"), std::string::npos) << out;
  EXPECT_EQ(out.find("FEN ="), std::string::npos) << out;
  EXPECT_EQ(out.find("score="), std::string::npos) << out;
  out = RunVarkel("evtest nosuchfile.epd\nevtest\nquit\n");
  EXPECT_NE(out.find("file nosuchfile.epd does not exist."), std::string::npos) << out;
  EXPECT_NE(out.find("usage:  evtest <filename>"), std::string::npos) << out;
}

TEST(Commands, FlipTwiceAndFlopTwiceRestoreTheScore) {
  std::string out = RunVarkel("flop\nflip\nscore\nflip\nflop\nscore\nquit\n");
  size_t a = out.find("total..........");
  ASSERT_NE(a, std::string::npos) << out;
  size_t b = out.find("total..........", a + 1);
  ASSERT_NE(b, std::string::npos) << out;
  // Flipped, white's view of black to move; restored, the start again.
  EXPECT_EQ(out.substr(a, 22), "total..........  -0.05");
  EXPECT_EQ(out.substr(b, 22), "total..........   0.05");
}

}  // namespace
