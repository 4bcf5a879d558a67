// Reader of perft records: "FEN ;D1 n ;D2 n ...".
#include <fstream>
#include <sstream>

#include "board_fixture.h"

// A file that cannot be opened gives an empty list, so callers must check for that.
std::vector<PERFT_CASE> ReadPerftFile(const std::string &path) {
  std::vector<PERFT_CASE> cases;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::stringstream fields(line);
    PERFT_CASE c;
    std::string field;
    std::getline(fields, c.fen, ';');
    while (std::getline(fields, field, ';')) {
      std::stringstream f(field);
      std::string depth;
      uint64_t count;
      // The depth label is read but dropped: counts[0] stands for depth 1, so records must list
      // depths in order from 1.
      if (f >> depth >> count) c.counts.push_back(count);
    }
    cases.push_back(c);
  }
  return cases;
}
