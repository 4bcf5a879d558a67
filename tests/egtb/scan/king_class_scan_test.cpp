// Within chosen king classes of every five- and six-man table, two positions
// share an index only when one is a symmetry image of the other. The men run
// over a spread of squares (pawn squares beside one another included, so that
// en passant positions occur) and every placement on them is numbered.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../all_tables.h"
#include "../table_scan.h"
#include "chess.h"

namespace {

constexpr uint64_t SpreadSquares() {
  uint64_t set = 0;
  for (int s : {A1, B3, D4, E4, D5, E5, C5, G6, A7, H2, C7, H7, G8, H8}) set |= uint64_t{1} << s;
  return set;
}

struct Scan {
  int men, side;
};

class KingClassInjectivity : public testing::TestWithParam<Scan> {};

TEST_P(KingClassInjectivity, OnlySymmetryImagesShareAnIndex) {
  const auto [men, side] = GetParam();
  EnumerationTables();
  // The reference king first: one pair off the diagonal, one on it.
  const std::pair<int, int> kings[] = {{C2, F5}, {B2, G7}};
  std::vector<std::pair<INDEX, uint64_t>> numbered;
  for (const TableFunctions &table : TablesOfMen(men)) {
    const Material m(table.name.c_str());
    const bool pawns = HasPawns(m);
    for (auto [reference, other] : kings) {
      numbered.clear();
      const int wk = side == 0 ? reference : other, bk = side == 0 ? other : reference;
      ForEachLegalPosition(
          m, side == 0, wk, bk,
          [&](const TablePosition &p) {
            numbered.push_back({ProbeOf(m, p).Call(table.side[side]), CanonicalCode(m, p, pawns)});
          },
          SpreadSquares());
      std::sort(numbered.begin(), numbered.end());
      size_t clashes = 0;
      for (size_t i = 1; i < numbered.size(); i++)
        clashes += numbered[i].first == numbered[i - 1].first &&
                   numbered[i].second != numbered[i - 1].second;
      EXPECT_EQ(clashes, 0u) << table.name << " side " << side << " kings " << reference << " "
                             << other;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Tables, KingClassInjectivity,
                         testing::Values(Scan{5, 0}, Scan{5, 1}, Scan{6, 0}, Scan{6, 1}),
                         [](const testing::TestParamInfo<Scan> &info) {
                           return std::to_string(info.param.men) + "men_side" +
                                  std::to_string(info.param.side);
                         });

}  // namespace
