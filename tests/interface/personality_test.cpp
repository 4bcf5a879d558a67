// The personality table: setting rows, the listing, and personality files
// saved, changed and loaded back, inside a session and at start-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/program.h"

namespace {

RUN_RESULT RunSession(const TempDir &dir, const std::string &input) {
  RUN_RESULT r = RunProgram(dir.path(), input);
  EXPECT_EQ(r.status, 0) << r.out;
  return r;
}

// A listing line: the row number, the description filled out to 37
// characters, and the value when the row has one.
std::string ListedRow(int row, const char *description) {
  char line[128];
  snprintf(line, sizeof(line), "%3d  %-37s", row, description);
  return line;
}

std::string ListedRow(int row, const char *description, int value) {
  char line[128];
  snprintf(line, sizeof(line), " %7d\n", value);
  return ListedRow(row, description) + line;
}

bool Has(const RUN_RESULT &r, const std::string &text) {
  return r.out.find(text) != std::string::npos;
}

TEST(Personality, SettingRows) {
  TempDir dir;
  RUN_RESULT r =
      RunSession(dir,
                 "personality 21 100\npersonality 22 7\npersonality 8 1\npersonality 300 1\n"
                 "personality 21\npersonality 22 7 9\npersonality list\nquit\n");
  EXPECT_TRUE(Has(r, "bad trade bonus/penalty               old:90  new:100")) << r.out;
  EXPECT_TRUE(Has(r, "this eval term (wtm bonus [22]) requires exactly 2 values, found 1."));
  EXPECT_TRUE(Has(r, "ERROR.  evaluation term 8 is not defined"));
  EXPECT_TRUE(Has(r, "ERROR.  evaluation term 300 is not defined"));
  EXPECT_TRUE(Has(r, "this eval term requires exactly 1 value."));
  EXPECT_TRUE(Has(r, ListedRow(21, "bad trade bonus/penalty", 100)));
  EXPECT_TRUE(Has(r, ListedRow(22, "wtm bonus") + "       7 (mg)       9 (eg)\n"));
}

// Headers, single values, pairs and the table layouts; row 94 shows only the
// first four of its sixteen values.
TEST(Personality, Listing) {
  TempDir dir;
  RUN_RESULT r = RunSession(dir, "personality list\nquit\n");
  const std::string rule(50, '=');
  EXPECT_TRUE(Has(r, "\n" + rule + "\n=         search options                         =\n" + rule))
      << r.out;
  EXPECT_TRUE(Has(r, ListedRow(1, "check extension", 1)));
  EXPECT_TRUE(Has(r, ListedRow(38, "pawn islands [0-4]") +
                         "\n    ----- Middlegame -----       ------- Endgame ------\n"
                         "      0   0   0  10  20   |     |    0   0   0  20  30 \n"));
  EXPECT_TRUE(Has(
      r, ListedRow(31, "pawn piece/square table (white)") +
             "\n    ----------- Middlegame -----------       ------------- Endgame -----------\n"
             "      0   0   0   0   0   0   0   0   |  8  |    0   0   0   0   0   0   0   0 \n"));
  EXPECT_TRUE(
      Has(r, "      a   b   c   d   e   f   g   h              a   b   c   d   e   f   g   h\n"));
  EXPECT_TRUE(Has(r, ListedRow(71, "rook open file [2[[9][8]") + "\n"));
  EXPECT_TRUE(Has(r, "  |  0  |"));
  EXPECT_TRUE(Has(r, ListedRow(53, "knight king tropism [distance]") + "\n  0   3   3   2 \n"));
  size_t row94 = r.out.find(" 94  king safety pawn-shield vector");
  ASSERT_NE(row94, std::string::npos);
  std::string values = r.out.substr(row94, r.out.find(" 95  ", row94) - row94);
  EXPECT_EQ(std::count(values.begin(), values.end(), '\n'), 2) << values;
}

// The rows of a personality file: row number and values, in file order.
std::vector<std::pair<int, std::vector<long>>> FileRows(const std::string &text) {
  std::istringstream in(text);
  std::vector<std::pair<int, std::vector<long>>> rows;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string word;
    int row;
    if (!(words >> word) || word != "personality" || !(words >> row)) continue;
    std::vector<long> values;
    for (long value; words >> value;) values.push_back(value);
    rows.emplace_back(row, values);
  }
  return rows;
}

// Every value moved by one (up, or down from 100 on, so that the skill row,
// at most 100, stays in range), written as "personality save" writes rows.
std::string Perturbed(const std::string &saved) {
  std::string out;
  for (const auto &[row, values] : FileRows(saved)) {
    char text[32];
    snprintf(text, sizeof(text), "personality %3d ", row);
    out += text;
    for (long value : values) {
      const long moved = value < 100 ? value + 1 : value - 1;
      snprintf(text, sizeof(text), values.size() > 1 ? "%ld " : "%7ld", moved);
      out += text;
    }
    out += "\n";
  }
  return out;
}

// Every value changed by typing the rows in: the saved file is the one the
// test wrote, and loading it, or the file saved before the change, sets
// every value again. The load echoes no old/new lines.
TEST(Personality, SaveAndLoadRoundTripEveryValue) {
  TempDir dir;
  RunSession(dir, "personality save before\nquit\n");
  const std::string saved = dir.Read("before.cpf");
  const std::string header = saved.substr(0, saved.find('\n') + 1);
  ASSERT_EQ(header.rfind("# Varkel v", 0), 0u) << saved;
  const std::string file_line = " personality file\n";
  EXPECT_EQ(header.substr(header.size() - file_line.size()), file_line);
  EXPECT_NE(saved.find("\npersonality   1       1\n"), std::string::npos);
  EXPECT_EQ(saved.substr(saved.size() - 5), "exit\n");
  const std::string changes = Perturbed(saved);
  const std::string changed = header + changes + "exit\n";
  dir.Write("mine.cpf", changed);
  RUN_RESULT r = RunSession(dir, changes +
                                     "personality save changed.cpf\npersonality load before\n"
                                     "personality save after\npersonality load mine\n"
                                     "personality save again\nquit\n");
  EXPECT_TRUE(Has(r, "Loading personality file before.cpf")) << r.out;
  EXPECT_TRUE(Has(r, "saving to file \"after.cpf\""));
  const size_t load = r.out.find("Loading personality file");
  EXPECT_NE(r.out.find(" old:"), std::string::npos) << "typed single values echo";
  EXPECT_EQ(r.out.find(" old:", load), std::string::npos) << "loaded ones do not";
  EXPECT_EQ(dir.Read("changed.cpf"), changed);
  EXPECT_EQ(dir.Read("after.cpf"), saved);
  EXPECT_EQ(dir.Read("again.cpf"), changed);
}

// "personality save" writes every row that "personality list" shows, whole:
// a single value or a pair as listed, an array with all its values (the
// listing shows some only in part; a row of one line shows its first four).
TEST(Personality, SaveWritesEveryListedRowWhole) {
  const std::map<int, size_t> array_sizes = {
      {31, 256}, {33, 32},  {34, 32},  {38, 10},  {51, 256}, {52, 128}, {53, 8}, {54, 4},
      {61, 256}, {62, 8},   {63, 4},   {64, 4},   {71, 144}, {72, 8},   {73, 4}, {81, 256},
      {82, 8},   {91, 128}, {92, 128}, {93, 128}, {94, 16},  {95, 16},  {96, 8}, {97, 8}};
  TempDir dir;
  RUN_RESULT r = RunSession(dir, "personality list\npersonality save all\nquit\n");
  std::map<int, std::vector<long>> saved;
  for (const auto &[row, values] : FileRows(dir.Read("all.cpf"))) saved[row] = values;
  // A row line: "%3d  " and a description of 37 characters, then the values.
  const std::regex row_line(R"(^(\s*\d+)  \S.{36}(.*)$)");
  std::istringstream listing(r.out);
  std::set<int> listed;
  for (std::string line; std::getline(listing, line);) {
    std::smatch m;
    if (line.size() < 5 || !std::isdigit(static_cast<unsigned char>(line[2])) ||
        !std::regex_match(line, m, row_line))
      continue;
    const int row = std::stoi(m.str(1));
    listed.insert(row);
    std::vector<long> shown;
    std::istringstream values(std::regex_replace(m.str(2), std::regex(R"(\((mg|eg)\))"), ""));
    for (long value; values >> value;) shown.push_back(value);
    if (!shown.empty()) {
      EXPECT_EQ(saved[row], shown) << "row " << row;
      continue;
    }
    ASSERT_EQ(array_sizes.count(row), 1u) << "row " << row << " lists no value";
    EXPECT_EQ(saved[row].size(), array_sizes.at(row)) << "row " << row;
    std::string next;
    if (std::getline(listing, next) && next.rfind("    -", 0) != 0) {
      std::istringstream first(next);
      std::vector<long> four;
      for (long value; first >> value;) four.push_back(value);
      saved[row].resize(4);
      EXPECT_EQ(four, saved[row]) << "row " << row;
    }
  }
  std::set<int> rows_saved;
  for (const auto &entry : saved) rows_saved.insert(entry.first);
  EXPECT_EQ(rows_saved, listed);
  EXPECT_EQ(listed.size(), 60u) << r.out;
}

// The closing "exit" ends the personality file only: the lines piped after
// the load still run, and file lines after the exit do not.
TEST(Personality, LoadEndsAtItsOwnExit) {
  TempDir dir;
  dir.Write("t.cpf",
            "# Varkel v1.0 personality file\r\n"
            "personality  23 0 -> the draw score, annotated\r\n"
            "personality  21 77\n"
            "exit\n"
            "noise 4242\n");
  RUN_RESULT r = RunSession(dir, "personality load t\nperft 3\npersonality list\nquit\n");
  EXPECT_TRUE(Has(r, "total moves=8902")) << r.out;
  EXPECT_TRUE(Has(r, ListedRow(23, "draw score", 0)));
  EXPECT_TRUE(Has(r, ListedRow(21, "bad trade bonus/penalty", 77)));
  EXPECT_FALSE(Has(r, "old:"));
  EXPECT_FALSE(Has(r, "noise level set to 4242"));
}

// At start-up: a load line of the rc file, the lines after it, and the
// default personality file.
TEST(Personality, LoadedFromTheRcFileAndByDefault) {
  TempDir dir;
  dir.Write("p.cpf", "personality 21 55\n");  // ends without "exit"
  dir.Write(".varkelrc", "personality load p.cpf\nnoise 1234\n");
  dir.Write("varkel.cpf", "personality 39 444\nexit\n");
  RUN_RESULT r = RunSession(dir, "personality list\nquit\n");
  EXPECT_TRUE(Has(r, "noise level set to 1234.")) << r.out;
  EXPECT_TRUE(Has(r, "using default personality file \"varkel.cpf\""));
  EXPECT_TRUE(Has(r, ListedRow(21, "bad trade bonus/penalty", 55)));
  EXPECT_TRUE(Has(r, ListedRow(39, "pawn can promote", 444)));
}

// A value outside the score range is refused whole, whether typed or read
// from a damaged default file at start-up: the row keeps its old values and
// the king-safety table built from rows 94 and 95 never overflows.
TEST(Personality, ValuesOutOfRangeAreRefused) {
  TempDir dir;
  const std::string fifteen_zeros = " 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n";
  dir.Write("varkel.cpf", "personality 94 30000000" + fifteen_zeros + "exit\n");
  RUN_RESULT r = RunSession(dir, "personality 95 -2147483649" + fifteen_zeros +
                                     "personality 21 32768\npersonality 24 0\n"
                                     "personality 95 32767" +
                                     fifteen_zeros + "personality list\nquit\n");
  for (const char *refused :
       {"ERROR, king safety pawn-shield vector must be >= -32767 and <= 32767",
        "ERROR, king safety tropism vector must be >= -32767 and <= 32767",
        "ERROR, bad trade bonus/penalty must be >= -32767 and <= 32767",
        "ERROR, skill level setting must be >= 1 and <= 100"})
    EXPECT_TRUE(Has(r, refused)) << refused << "\n" << r.out;
  EXPECT_TRUE(Has(r, ListedRow(21, "bad trade bonus/penalty", 90)));
  EXPECT_TRUE(Has(r, ListedRow(24, "skill level setting", 100)));
  EXPECT_TRUE(Has(r, ListedRow(94, "king safety pawn-shield vector") + "\n  0   7  14  21 \n"));
  EXPECT_TRUE(Has(r, ListedRow(95, "king safety tropism vector") + "\n32767   0   0   0 \n"));
}

// Without a file name "save" and "load" answer with the usage line.
TEST(Personality, SaveAndLoadWithoutANameShowTheUsage) {
  TempDir dir;
  RUN_RESULT r = RunSession(dir, "personality save\npersonality load\npersonality\nquit\n");
  EXPECT_EQ(Occurrences(r.out, "usage:  personality list|load <file>|save <file>|<row> <values>"),
            3)
      << r.out;
  EXPECT_FALSE(Has(r, "is not defined"));
}

TEST(Personality, FilesThatCannotBeUsed) {
  TempDir dir;
  dir.Write("self.cpf", "personality load self\n");
  RUN_RESULT r =
      RunSession(dir,
                 "personality save no/such/dir/x\npersonality load missing\npersonality load self\n"
                 "perft 1\nquit\n");
  EXPECT_TRUE(Has(r, "ERROR.  Unable to open no/such/dir/x for writing")) << r.out;
  EXPECT_TRUE(Has(r, "Loading personality file missing.cpf"));
  EXPECT_TRUE(Has(r, "ERROR.  personality files nested more than 8 deep"));
  EXPECT_TRUE(Has(r, "total moves=20"));
}

}  // namespace
