// The tablebase commands at the console: the path, discovery, the tablebase
// line of a position and a search that plays the tablebase mate, from raw
// and from compressed files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <regex>
#include <string>

#include "support/program.h"
#include "support/three_man_solver.h"

namespace {

// White king a1, queen h1; black king c3; white mates in six.
constexpr const char *KQK = "setboard 8/8/8/8/8/2k5/8/K6Q w";
constexpr const char *MATING_LINE =
    "1. Qd5 Kc2! 2. Qd4 Kc1! 3. Ka2! Kc2 4. Ka3! Kc1! 5. Kb3! Kb1 6. Qb2#";

std::string TableDirectory(const TempDir &dir, bool compressed) {
  const std::string tb = dir.File("TB");
  mkdir(tb.c_str(), 0755);
  if (compressed)
    WriteCompressedThreeManFiles(tb);
  else
    WriteThreeManFiles(tb);
  return tb;
}

class TablebaseCommands : public testing::TestWithParam<bool> {};

TEST_P(TablebaseCommands, FindTheTablesAndPlayTheMate) {
  TempDir dir;
  const std::string tb = TableDirectory(dir, GetParam());
  const RUN_RESULT r = RunProgram(
      dir.path(), "tbpath " + tb + "\negtb\n" + KQK + "\negtb\ncache 4M\negtb\nsd 12\ngo\nquit\n");
  EXPECT_EQ(r.status, 0);
  const std::string &out = r.out;
  EXPECT_NE(
      out.find("EGTB access enabled\nusing tbpath=" + tb + "\n3 piece tablebase files found\n"),
      std::string::npos)
      << out;
  // Compressed files take memory for their decoders and decode blocks.
  EXPECT_EQ(
      std::regex_search(
          out, std::regex("found\n[0-9]+kb of RAM used for TB indices and decompression tables\n")),
      GetParam())
      << out;
  // The tablebase line, before and after the cache is replaced.
  const size_t first = out.find(MATING_LINE);
  ASSERT_NE(first, std::string::npos) << out;
  EXPECT_NE(out.find(MATING_LINE, first + 1), std::string::npos) << out;
  EXPECT_NE(out.find("EGTB cache memory =    4M bytes."), std::string::npos) << out;
  // The search mates as fast as the tables say, and the position it searched
  // was left intact by the tablebase lines.
  EXPECT_NE(out.find("mate in 6 moves."), std::string::npos) << out;
  EXPECT_TRUE(std::regex_search(out, std::regex("White\\(1\\): Qd5"))) << out;
  EXPECT_EQ(out.find("ERROR"), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(Files, TablebaseCommands, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &info) {
                           return std::string(info.param ? "Compressed" : "Raw");
                         });

TEST(TablebaseCommandsWithoutTables, FindNothingAndTryAgainLater) {
  TempDir dir;
  const RUN_RESULT r = RunProgram(
      dir.path(), "tbpath " + dir.File("TB") + "\negtb\negtb\n" + KQK + "\negtb\nquit\n");
  EXPECT_EQ(r.status, 0);
  size_t at = 0, scans = 0;
  while ((at = r.out.find("0 piece tablebase files found", at)) != std::string::npos) scans++, at++;
  EXPECT_EQ(scans, 3u) << r.out;
  EXPECT_EQ(r.out.find("Qb2#"), std::string::npos) << r.out;
}

}  // namespace
