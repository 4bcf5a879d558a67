// Move-path enumeration against the published perft counts.
#include <cstdlib>

#include "epd/kit_fixture.h"

namespace {

struct PerftRecord {
  std::string position;          // the four EPD position fields
  std::vector<long long> count;  // count[d - 1] for depth d
};

std::vector<PerftRecord> ReadSuite() {
  std::vector<PerftRecord> suite;
  std::ifstream file(TestData("perftsuite.epd"));
  for (std::string line; std::getline(file, line);) {
    std::stringstream fields(line.substr(0, line.find(';')));
    std::string a, b, c, d;
    fields >> a >> b >> c >> d;
    PerftRecord record{a + " " + b + " " + c + " " + d, {}};
    for (size_t at = line.find(";D"); at != std::string::npos; at = line.find(";D", at + 1))
      record.count.push_back(std::atoll(line.c_str() + line.find(' ', at) + 1));
    if (!a.empty()) suite.push_back(record);
  }
  return suite;
}

// The acn operand of an EPD line.
long long Acn(const std::string &line) {
  size_t at = line.find(" acn ");
  return at == std::string::npos ? -1 : std::atoll(line.c_str() + at + 5);
}

}  // namespace

// The file tool over the whole suite at depth 3, record by record.
TEST_F(KitTest, EnumerateFileGivesThePublishedCounts) {
  const auto suite = ReadSuite();
  ASSERT_GT(suite.size(), 100u);
  TempDir dir;
  std::string input;
  long long expected_total = 0;
  for (const auto &record : suite) {
    input += record.position + " id \"x\";\n";
    expected_total += record.count[2];
  }
  dir.Write("suite.epd", input);
  lliT total = 0;
  ASSERT_TRUE(
      EPDEnumerateFile(3, dir.File("suite.epd").c_str(), dir.File("out.epd").c_str(), &total));
  EXPECT_EQ(total, expected_total);
  const auto lines = Lines(dir.Read("out.epd"));
  ASSERT_EQ(lines.size(), suite.size());
  for (size_t i = 0; i < suite.size(); i++) {
    EXPECT_EQ(Acn(lines[i]), suite[i].count[2]) << suite[i].position;
    EXPECT_NE(lines[i].find(" acd 3; acn "), std::string::npos) << lines[i];
  }
}

// Deeper counts wherever they stay small, so every record is checked past depth 3.
TEST_F(KitTest, EnumerateGivesDeeperPublishedCounts) {
  for (const auto &record : ReadSuite()) {
    for (size_t depth = 4; depth <= record.count.size(); depth++) {
      if (record.count[depth - 1] > 300000) break;
      ASSERT_TRUE(SetPosition(record.position)) << record.position;
      EXPECT_EQ(EPDEnumerate((siT)depth), record.count[depth - 1])
          << record.position << " depth " << depth;
    }
  }
}

TEST_F(KitTest, EnumerateDepthZeroAndOne) {
  ASSERT_TRUE(SetPosition("7k/5Q2/6K1/8/8/8/8/8 b - -"));  // stalemated
  EXPECT_EQ(EPDEnumerate(0), 1);
  EXPECT_EQ(EPDEnumerate(1), 0);
  ASSERT_TRUE(SetPosition("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -"));
  EXPECT_EQ(EPDEnumerate(1), 20);
  EXPECT_EQ(EPDFetchPly(), 0);
}
