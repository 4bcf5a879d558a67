// The engine probe on the solver's three-man tables against the Gaviota
// tables: every legal position of each material, either colour holding the
// man, both sides to move, raw and compressed files.
#include <gtb-probe.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "board/attacks.h"
#include "board/board.h"
#include "globals.h"
#include "support/three_man_solver.h"
#include "tb_fixture.h"

namespace {

constexpr const char *GAVIOTA_TABLES = "/usr/share/gaviotatb/gtb4";
constexpr int DRAW_SCORE = 7;  // a draw score no mate score can be

bool GaviotaReady() {
  // The path list stays reachable for the whole run: the library keeps using it.
  static const char **paths = tbpaths_init();
  static const bool ready = [] {
    paths = tbpaths_add(paths, GAVIOTA_TABLES);
    tb_init(0, tb_CP4, paths);
    tbcache_init(4 << 20, 0);
    return tb_availability() != 0;
  }();
  return ready;
}

// Gaviota's answer as a score of the side to move, NO_SCORE when it has none.
int GaviotaScore(int wtm, int wk, int bk, int piece, int square) {
  unsigned ws[3] = {(unsigned)wk, tb_NOSQUARE, tb_NOSQUARE},
           bs[3] = {(unsigned)bk, tb_NOSQUARE, tb_NOSQUARE};
  unsigned char wp[3] = {tb_KING, tb_NOPIECE, tb_NOPIECE},
                bp[3] = {tb_KING, tb_NOPIECE, tb_NOPIECE};
  if (piece > 0)
    ws[1] = square, wp[1] = (unsigned char)piece;
  else
    bs[1] = square, bp[1] = (unsigned char)-piece;
  unsigned info, plies;
  if (!tb_probe_hard(wtm ? tb_WHITE_TO_MOVE : tb_BLACK_TO_MOVE, tb_NOSQUARE, tb_NOCASTLE, ws, bs,
                     wp, bp, &info, &plies))
    return NO_SCORE;
  if (info == tb_DRAW) return DRAW_SCORE;
  const bool moverWins = (info == tb_WMATE) == (wtm == 1);
  return moverWins ? MATE - (int)(plies + 1) : -(MATE - (int)plies);
}

// Mismatches over every legal position of one man, both colours and sides.
int Disagreements(int kind, int *compared) {
  int wrong = 0;
  for (int colour : {1, -1})
    for (int wtm = 0; wtm < 2; wtm++)
      for (int wk = 0; wk < 64; wk++)
        for (int bk = 0; bk < 64; bk++)
          for (int square = 0; square < 64; square++) {
            const int piece = colour * kind;
            if (!LegalWithMan(wtm, wk, bk, piece, square)) continue;
            const int expected = GaviotaScore(wtm, wk, bk, piece, square);
            const int found = ProbeScore(PositionTree(wk, bk, {{piece, square}}), wtm);
            (*compared)++;
            if (found != expected && wrong++ < 5)
              ADD_FAILURE() << "kind " << kind << (colour > 0 ? " white" : " black") << " wtm "
                            << wtm << " wk " << wk << " bk " << bk << " man " << square
                            << ": engine " << found << ", gaviota " << expected;
          }
  return wrong;
}

class GaviotaOracle : public testing::TestWithParam<bool> {};

TEST_P(GaviotaOracle, EveryLegalThreeManPositionAgrees) {
  ASSERT_TRUE(GaviotaReady()) << GAVIOTA_TABLES;
  InitializeBoardTables();
  const bool compressed = GetParam();
  ASSERT_EQ(UseTables(compressed ? CompressedThreeManDir() : RawThreeManDir()), 3);
  draw_score[0] = draw_score[1] = DRAW_SCORE;
  int compared = 0;
  for (int kind = pawn; kind <= queen; kind++) EXPECT_EQ(Disagreements(kind, &compared), 0);
  EXPECT_GT(compared, 2000000);
}

INSTANTIATE_TEST_SUITE_P(Files, GaviotaOracle, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &info) {
                           return std::string(info.param ? "Compressed" : "Raw");
                         });

}  // namespace
