// Kit SAN: the standard form, the tolerant and the coordinate readers and
// sorting by SAN.
#include "epd/kit_fixture.h"

namespace {

// The from and to squares of a move (and its promotion), "none" for no move.
std::string Squares(const mT *mptr) {
  // A missing move gets a word of its own, so a refused text and a wrong move both show up as a
  // plain string difference.
  if (!mptr) return "none";
  using namespace epdkit;
  // The low three bits of a square are its file and the rest its rank: square 12 has file 4 and
  // rank 1 and prints as e2. Codes from scmv_ppn upward get a promotion suffix. The tests expect
  // none for castling or en passant, so those codes must stay below it.
  return std::string(ascfv[mptr->m_frsq & 7]) + ascrv[mptr->m_frsq >> 3] + ascfv[mptr->m_tosq & 7] +
         ascrv[mptr->m_tosq >> 3] +
         (mptr->m_scmv >= scmv_ppn ? std::string("=") + ascpv[cv_p_scmvv[mptr->m_scmv]] : "");
}

// The squares of the move a text reads as.
std::string Reads(const std::string &text, siT strict = 0) {
  // The text is matched against the moves of the current position, so SetPosition has to come
  // first unless the fixture's own position is meant.
  return Squares(EPDSANDecodeAux(text.c_str(), strict));
}

struct ReadCase {
  const char *position;
  std::vector<const char *> texts;
  const char *move;
};

}  // namespace

// Bare squares work for a pawn, as in e2e4, but g1f3 is refused without its N. The king's target
// square alone is enough to castle, and "ed" needs no rank because just one pawn capture leads
// from the e file to the d file.
TEST_F(KitTest, TolerantReaderAcceptsTheUsualVariants) {
  const ReadCase cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", {"e4", "e2e4", "e2-e4"}, "e2e4"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
       {"Nf3", "nf3", "NF3", "Ng1f3", "Ng1-f3"},
       "g1f3"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
       {"g1f3", "e5", "Nf3extra_long_text"},
       "none"},
      {"4k3/8/8/8/8/8/8/R3K2R w KQ -",
       {"O-O", "0-0", "OO", "00", "o-o", "Kg1", "Ke1g1", "Ke1-g1"},
       "e1g1"},
      {"4k3/8/8/8/8/8/8/R3K2R w KQ -", {"O-O-O", "0-0-0", "OOO", "000", "Kc1"}, "e1c1"},
      {"2k5/4P3/8/8/8/8/8/4K3 w - -", {"e8=Q+", "e8Q", "e8/Q", "e8(Q)", "e8=q", "e8=Q"}, "e7e8=Q"},
      {"4k3/8/8/3p4/4P3/8/8/4K3 w - -", {"exd5", "ed5", "e:d5", "ed", "exd"}, "e4d5"},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", {"exd6", "exd6ep", "ed6"}, "e5d6"},
      {"4k3/8/8/8/8/8/8/R3K3 w - -", {"Ra8+", "Ra8", "Ra8ch"}, "a1a8"},
      {"6k1/5ppp/8/8/8/8/8/R5K1 w - -", {"Ra8#", "Ra8++", "Ra8+", "Ra8"}, "a1a8"},
      {"k7/8/8/2Q5/8/8/8/7K w - -", {"Qc7", "Qc7="}, "c5c7"},
      // With a bishop and a pawn both able to reach c4, "bc4" is the pawn capture.
      {"4k3/8/8/8/2p5/1P6/4B3/4K3 w - -", {"bc4", "bxc4"}, "b3c4"},
  };
  for (const ReadCase &c : cases) {
    ASSERT_TRUE(SetPosition(c.position)) << c.position;
    for (const char *text : c.texts) EXPECT_EQ(Reads(text), c.move) << text << " in " << c.position;
  }
}

// A leading piece letter or a trailing check sign is refused here. Castling is the king's
// two-square step, and a promotion must name its piece, so e7e8 alone gives no move.
TEST_F(KitTest, CoordinateReaderTakesEveryMoveWrittenAsItsSquares) {
  const ReadCase cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", {"g1f3", "g1-f3"}, "g1f3"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", {"e2e4", "e2-e4"}, "e2e4"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
       {"g1f4", "Ng1f3", "g1f3+", "g1", "i1f3", "g9f3", "", "e2e4q"},
       "none"},
      {"4k3/8/8/3p4/8/4N3/8/4K3 w - -", {"e3xd5", "e3:d5", "e3d5"}, "e3d5"},
      {"4k3/8/8/8/8/8/8/R3K2R w KQ -", {"e1g1"}, "e1g1"},
      {"4k3/8/8/8/8/8/8/R3K2R w KQ -", {"e1c1"}, "e1c1"},
      {"3q3k/4P3/8/8/8/8/8/4K3 w - -", {"e7e8q", "e7e8Q", "e7e8=Q"}, "e7e8=Q"},
      {"3q3k/4P3/8/8/8/8/8/4K3 w - -", {"e7xd8=n", "e7d8N"}, "e7d8=N"},
      {"3q3k/4P3/8/8/8/8/8/4K3 w - -", {"e7e8", "e7e8k", "e7e8qq", "e7e8=", "e8=Q"}, "none"},
  };
  for (const ReadCase &c : cases) {
    ASSERT_TRUE(SetPosition(c.position)) << c.position;
    for (const char *text : c.texts)
      EXPECT_EQ(Squares(EPDCoordinateDecode(text)), c.move) << text << " in " << c.position;
  }
}

TEST_F(KitTest, StrictReaderTakesOnlyTheStandardForm) {
  EXPECT_EQ(Reads("e4", 1), "e2e4");
  EXPECT_EQ(Reads("Nf3", 1), "g1f3");
  EXPECT_EQ(Reads("e2e4", 1), "none");
  EXPECT_EQ(Reads("nf3", 1), "none");
}

TEST_F(KitTest, StandardFormsOfEveryKindOfMove) {
  struct Case {
    const char *position, *text, *san;
  };
  // Knights on b1 and f1 both reach d2, so the file is added. The queen on a1 shares its file with
  // a3 and its rank with c1, so b2 needs both file and rank.
  const Case cases[] = {
      {"4k3/8/8/8/8/8/8/1N2KN2 w - -", "Nbd2", "Nbd2"},
      {"4k3/8/8/8/8/Q7/8/Q1Q1K3 w - -", "Qa1b2", "Qa1b2"},
      {"2k5/4P3/8/8/8/8/8/4K3 w - -", "e8Q", "e8=Q+"},
      {"3kr3/3P4/8/8/8/8/8/4K3 w - -", "dxe8=N", "dxe8=N"},
      {"r3k2r/8/8/8/8/8/8/4K3 b kq -", "0-0-0", "O-O-O"},
      {"6k1/5ppp/8/8/8/8/8/R5K1 w - -", "Ra8", "Ra8#"},
  };
  for (const Case &c : cases) {
    ASSERT_TRUE(SetPosition(c.position)) << c.position;
    mT *mptr = EPDSANDecodeAux(c.text, 0);
    ASSERT_NE(mptr, nullptr) << c.text;
    EXPECT_EQ(San(mptr), c.san);
  }
}

// Capital letters come before small ones in byte order, which puts the four knight moves ahead of
// the sixteen pawn moves.
TEST_F(KitTest, SortBySanInByteOrder) {
  EPDSortSAN();
  const std::vector<std::string> expected = {"Na3", "Nc3", "Nf3", "Nh3", "a3", "a4", "b3",
                                             "b4",  "c3",  "c4",  "d3",  "d4", "e3", "e4",
                                             "f3",  "f4",  "g3",  "g4",  "h3", "h4"};
  EXPECT_EQ(MoveList(), expected);
}

TEST_F(KitTest, BustMoveIsWrittenWithAStar) {
  ASSERT_TRUE(SetPosition("4k3/4r3/8/8/8/8/4B3/4K3 w - -"));
  EPDGeneratePL();
  for (siT i = 0; i < EPDFetchMoveCount(); i++) {
    mT *mptr = EPDFetchMove(i);
    // The bishop on e2 shields its king from the rook on e7, so each of its diagonal moves would
    // expose the king.
    if (mptr->m_frcp != cp_wb) continue;
    mT m = *mptr;
    // The flag is set on a copy, which leaves the entry in the move list as it was generated.
    m.m_flag |= mf_bust;
    EXPECT_EQ(San(&m)[0], '*');
    break;
  }
}

// Any text, however long or odd, reads as a move of the list or as none.
TEST_F(KitTest, ArbitraryTextReadsAsAMoveOrNone) {
  // Castling on both wings, promotion with and without capture, and en passant are all possible
  // here, so random texts can hit every special form.
  ASSERT_TRUE(SetPosition("r3k2r/1P6/8/3pP3/8/8/8/R3K2R w KQkq d6"));
  const char alphabet[] = "abcdefgh12345678NBRQKOo0-x:=+#/()ep ";
  unsigned state = 11;
  for (int i = 0; i < 3000; i++) {
    std::string text;
    for (int n = 1 + (state = state * 1103515245u + 12345u) % 20; n > 0; n--)
      text += alphabet[((state = state * 1103515245u + 12345u) >> 8) % (sizeof(alphabet) - 1)];
    mT *mptr = EPDSANDecodeAux(text.c_str(), 0);
    if (mptr) {
      // Comparing pointers demands the very same list entry, so the SAN written for a move must be
      // in strict form and fit no other move.
      EXPECT_EQ(EPDSANDecodeAux(San(mptr).c_str(), 1), mptr) << text;
    }
  }
  EXPECT_EQ(EPDSANDecodeAux(std::string(4000, 'e').c_str(), 0), nullptr);
}
