// Files of the exact stored length with known bytes at the indices worked
// out for given positions: the probe must read each position there. This
// keeps the engine compatible with table files made elsewhere.
#include <gtest/gtest.h>

#include "egtb/descriptors.h"
#include "egtb/probe.h"
#include "globals.h"
#include "support/program.h"
#include "tb_fixture.h"

namespace {

// clang-format off
enum { A1 = 0, B1 = 1, C1 = 2, E1 = 4, G1 = 6, D2 = 11, C3 = 18, D3 = 19, C4 = 26, D4 = 27, E4 = 28,
       // A square is its file plus eight times its rank, both counted from zero: F6 is 5 + 8 * 5 =
       // 45.
       B4 = 25, B5 = 33, C5 = 34, E5 = 36, F6 = 45, E8 = 60, G8 = 62, H8 = 63 };
// clang-format on
constexpr int DRAW_FOR_BLACK = -3, DRAW_FOR_WHITE = 5;

// The position is a function, so each tree is built just before its probe. The byte repeats what
// SetUpTestSuite stores at that position's index, and the two must change together. A winning byte
// b means 32768 - 2 * (127 - b), so 100 gives 32768 - 54; a losing one means -(32768 - 2 * (126 +
// b)), so -5 gives -(32768 - 2 * 121).
struct Marked {
  const char *what;
  int wtm;
  TREE *(*position)();
  int byte;
  int score;
};

class MarkerFiles : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir();
    SparseFile(dir_->File("knk.nbw"), 26282, {{19756, 126}});
    // The neighbouring bytes differ, so a probe one index too far returns a mate score instead of
    // the draw.
    SparseFile(dir_->File("knk.nbb"), 28644, {{804, 0}, {805, 9}});
    SparseFile(dir_->File("kpkp.nbw"), 3863492, {{252762, -126}, {3839856, 100}});
    SparseFile(dir_->File("kpkp.nbb"), 3863492);
    SparseFile(dir_->File("knpkp.nbw"), 219921779, {{218573136, 1}, {13815961, 2}});
    SparseFile(dir_->File("knpkp.nbb"), 231758952, {{231712930, 3}, {29382539, 4}});
    // knkn stores side 0 only: black to move is read there at IndCalcB's index.
    VInitDescriptors();
    UseTables(dir_->path());
    const INDEX knkn =
        rgtbdDesc[8].index_fn[1](KingAndKnight(A1, C3).sq, KingAndKnight(H8, F6).sq, XX, 0);
    SparseFile(dir_->File("knkn.nbw"), 1603202, {{knkn, -5}});
    // The knkn file can be written only once its index has been computed, so the folder is opened
    // a second time. The 5 matches the men of knpkp, the largest table here, not the number of
    // materials, which is four.
    ASSERT_EQ(UseTables(dir_->path()), 5);
  }
  static void TearDownTestSuite() { delete dir_; }
  // The two values differ, so a draw also shows whose draw score the probe took.
  void SetUp() override { draw_score[black] = DRAW_FOR_BLACK, draw_score[white] = DRAW_FOR_WHITE; }

  // A square list of a king and one knight.
  struct KingAndKnight {
    squaret sq[SQUARE_LIST_SIZE] = {};
    KingAndKnight(int king, int knight) {
      sq[KING_SLOT] = king;
      sq[MenSlot(2, 0)] = knight;
    }
  };
  static TempDir *dir_;
};
TempDir *MarkerFiles::dir_;

TEST_F(MarkerFiles, WorkedIndicesHoldTheValuesOfTheirPositions) {
  const Marked marked[] = {
      {"knk, white to move: mate in one", 1,
       [] {
         return PositionTree(F6, H8, {{2, B1}});
       },
       126, 32766},
      {"knk, black to move: a stored draw is the draw score", 0,
       [] {
         return PositionTree(F6, H8, {{2, B1}});
       },
       0, DRAW_FOR_BLACK},
      {"kpkp read with colours reversed: mated now", 0,
       [] {
         // The material lookup gives kpkp as -6, colours swapped, so black to move is read from
         // the white file; kpkp.nbb gets no marked bytes.
         return PositionTree(A1, G8, {{1, D2}, {-1, E5}});
       },
       -126, -32768},
      {"kpkp en passant, colours reversed: mate in 27", 0,
       [] {
         return PositionTree(A1, G8, {{1, D4}, {-1, E4}}, D3);
       },
       100, 32768 - 54},
      {"knpkp en passant", 1,
       [] {
         // Square 42 is c6, behind the black pawn that has just reached c5.
         return PositionTree(G1, E8, {{2, E4}, {1, B5}, {-1, C5}}, 42);
       },
       1, 32768 - 2 * 126},
      {"knpkp without en passant", 1,
       [] {
         return PositionTree(G1, E8, {{2, E4}, {1, B5}, {-1, C5}});
       },
       2, 32768 - 2 * 125},
      {"knpkp mirrored, colours reversed", 0,
       [] {
         // Turned over, the men on e5, b4 and c4 and the target c3 land on e4, b5, c5 and c6. That
         // is the first knpkp position again, hence the same byte.
         return PositionTree(E1, G8, {{-2, 36}, {-1, B4}, {1, C4}}, C3);
       },
       1, 32768 - 2 * 126},
      {"knpkp black to move, en passant", 0,
       [] {
         return PositionTree(G1, E8, {{2, C3}, {1, D4}, {-1, E4}}, D3);
       },
       3, 32768 - 2 * 124},
      {"knpkp black to move", 0,
       [] {
         return PositionTree(G1, E8, {{2, C3}, {1, D4}, {-1, E4}});
       },
       4, 32768 - 2 * 123},
      {"knkn black to move reads the white side", 0,
       [] {
         return PositionTree(A1, H8, {{2, C3}, {-2, F6}});
       },
       -5, -(32768 - 2 * 121)},
  };
  for (const Marked &m : marked) EXPECT_EQ(ProbeScore(m.position(), m.wtm), m.score) << m.what;
}

TEST_F(MarkerFiles, MaterialsWithoutTablesAreNotProbed) {
  // Four men on one side have no table at all, whereas krk below has one but no file in this
  // folder.
  EXPECT_EQ(ProbeScore(PositionTree(A1, H8, {{5, C3}, {5, D3}, {5, E4}, {5, C5}}), 1), NO_SCORE);
  EXPECT_EQ(ProbeScore(PositionTree(A1, H8, {{4, C3}}), 1), NO_SCORE);  // krk not on this path
  EXPECT_EQ(ProbeScore(PositionTree(A1, H8, {{2, C3}, {2, D3}, {2, E4}, {2, C5}}), 1), NO_SCORE);
}

}  // namespace
