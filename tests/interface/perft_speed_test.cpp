// The perft counter's last ply counts most moves without making them; its
// totals must still be those of the full legal move tree. Every position of
// the published perft tables (pins, en passant that uncovers a check along
// the rank, promotions, castling through and out of check, mates) is counted
// by the program at every published depth that stays small, against the
// published count.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/program.h"

namespace {

constexpr uint64_t LEAF_LIMIT = 300000;  // largest published count taken

struct PERFT_RECORD {
  std::string fen;
  int depth;
  std::string count;
};

// Reads "FEN ;D1 n ;D2 n ..." lines, one record per count within LEAF_LIMIT
// (and always the first depth, so that every position is counted).
std::vector<PERFT_RECORD> ReadRecords(const std::string &path) {
  std::vector<PERFT_RECORD> records;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string fen, field;
    std::getline(fields, fen, ';');
    bool first = true;
    while (std::getline(fields, field, ';')) {
      int depth = 0;
      unsigned long long count = 0;
      if (sscanf(field.c_str(), " D%d %llu", &depth, &count) != 2) continue;
      if (first || count <= LEAF_LIMIT) records.push_back({fen, depth, std::to_string(count)});
      first = false;
    }
  }
  return records;
}

TEST(PerftSpeed, FastLeafCountMatchesPublishedCounts) {
  for (const char *file : {"perftsuite.epd", "chessjs-perft.epd"}) {
    std::vector<PERFT_RECORD> records = ReadRecords(std::string(VARKEL_TEST_DATA) + "/" + file);
    ASSERT_GT(records.size(), 60u) << file;
    std::string input;
    for (const PERFT_RECORD &r : records)
      input += r.fen + "\nperft " + std::to_string(r.depth) + "\n";
    input += "quit\n";
    TempDir dir;
    RUN_RESULT run = RunProgram(dir.path(), input, {}, 600);
    ASSERT_EQ(run.status, 0) << run.out;
    size_t at = 0;
    for (const PERFT_RECORD &r : records) {
      at = run.out.find("total moves=", at);
      ASSERT_NE(at, std::string::npos) << r.fen;
      at += 12;
      EXPECT_EQ(run.out.substr(at, run.out.find(' ', at) - at), r.count)
          << r.fen << " depth " << r.depth;
    }
  }
}

}  // namespace
