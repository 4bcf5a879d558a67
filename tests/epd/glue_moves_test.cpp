// Engine moves turned into kit moves, and the engine's variations written as
// the kit's pv operations.
#include "chess.h"
#include "epd/epdglue.h"
#include "epd/kit_fixture.h"
#include "support/case_name.h"

namespace {

// Compares moves packed by MakeMoveWord with the SAN that EGVariationEOP writes for them. A test
// sets the kit's position with SetPosition, hands an array of move words and its length to
// EGVariationEOP, joins the operands of the result with Operands and compares the text. The
// position has to come first, because the words carry squares and pieces but no board. The
// returned operation is the test's to give back with EPDReleaseEOP.
struct CONVERSION {
  const char *name;
  const char *position;
  // Arguments run from-square, to-square, moving piece, captured piece, promotion piece. An en
  // passant capture names the pawn although its target square is empty; a promotion without
  // capture passes 0 to keep the places.
  int move;
  const char *san;
};

std::string Operands(eopT *eopptr) {
  std::string text;
  for (eovT *eovptr = eopptr->eop_headeov; eovptr; eovptr = eovptr->eov_next)
    text += (text.empty() ? "" : " ") + std::string(eovptr->eov_str);
  return text;
}

class GlueMoves : public KitTest, public ::testing::WithParamInterface<CONVERSION> {};

// Squares count from a1 = 0 along the ranks to h8 = 63, so White's e1 to g1 is 4 to 6. Castling is
// given as the king's move alone.
const char kCastling[] = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -";

// clang-format off
const CONVERSION kConversions[] = {
    {"quiet", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", MakeMoveWord(6, 21, knight), "Nf3"},
    {"white_king_side", kCastling, MakeMoveWord(4, 6, king), "O-O"},
    {"white_queen_side", kCastling, MakeMoveWord(4, 2, king), "O-O-O"},
    {"black_king_side", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", MakeMoveWord(60, 62, king), "O-O"},
    {"black_queen_side", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", MakeMoveWord(60, 58, king), "O-O-O"},
    {"en_passant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6", MakeMoveWord(36, 43, pawn, pawn), "exd6"},
    {"black_en_passant", "4k3/8/8/8/3pP3/8/8/4K3 b - e3", MakeMoveWord(27, 20, pawn, pawn), "dxe3"},
    {"queen_promotion", "8/4P3/8/8/8/8/k7/4K3 w - -", MakeMoveWord(52, 60, pawn, 0, queen), "e8=Q"},
    {"knight_promotion", "8/4P3/8/8/8/8/k7/4K3 w - -", MakeMoveWord(52, 60, pawn, 0, knight), "e8=N"},
    {"file_disambiguated", "4k3/8/8/8/8/8/8/1N2KN2 w - -", MakeMoveWord(1, 11, knight), "Nbd2"},
    {"rank_disambiguated", "4k3/8/8/N7/8/8/8/N3K3 w - -", MakeMoveWord(0, 17, knight), "N1b3"},
    {"capture_promotion", "3r4/4P3/8/8/8/8/k7/4K3 w - -", MakeMoveWord(52, 59, pawn, rook, rook), "exd8=R"},
};
// clang-format on

TEST_P(GlueMoves, EngineMoveIsTheKitsMove) {
  ASSERT_TRUE(SetPosition(GetParam().position));
  const int move = GetParam().move;
  eopT *pv = EGVariationEOP(&move, 1);
  EXPECT_EQ(Operands(pv), GetParam().san);
  EPDReleaseEOP(pv);
}

INSTANTIATE_TEST_SUITE_P(Moves, GlueMoves, ::testing::ValuesIn(kConversions), CaseName());

using GlueVariation = KitTest;

TEST_F(GlueVariation, StopsBeforeAMoveTheKitFindsIllegal) {
  ASSERT_TRUE(SetPosition("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -"));
  const int e4 = MakeMoveWord(12, 28, pawn), e5 = MakeMoveWord(52, 36, pawn);
  // The third word moves a pawn from e2, which the first word has emptied. Nf3 behind it would be
  // legal, so the result also shows that the rest is cut off, not just the bad move.
  const int path[] = {e4, e5, e4, MakeMoveWord(6, 21, knight)};
  eopT *pv = EGVariationEOP(path, 4);
  EXPECT_EQ(Operands(pv), "e4 e5");
  EPDReleaseEOP(pv);
  // The variation is played on a copy: the kit's position is as it was.
  EXPECT_EQ(Current(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
  EXPECT_EQ(EPDFetchPly(), 0);
}

TEST_F(GlueVariation, MarksChecksAndMates) {
  ASSERT_TRUE(SetPosition("r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq -"));
  // The words say nothing of check or mate, so + and # have to come from the position each move
  // reaches.
  const int path[] = {MakeMoveWord(35, 45, knight), MakeMoveWord(54, 45, pawn, knight),
                      MakeMoveWord(26, 53, bishop, pawn)};
  eopT *pv = EGVariationEOP(path, 3);
  EXPECT_EQ(Operands(pv), "Nf6+ gxf6 Bxf7#");
  EPDReleaseEOP(pv);
}

}  // namespace
