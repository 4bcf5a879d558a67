// The kit's board and move machinery: generation order, special moves,
// flags, legality of positions, execution and retraction.
#include "epd/kit_fixture.h"

// Checks the kit's move lists, move flags, position legality and undo on the one position the kit
// holds. The fixture starts the kit afresh for each test, so a test that sets no position begins
// at the start position with its moves already generated. SetPosition and Play change the position
// and regenerate the legal moves, and EPDSANDecodeAux then looks a move up in that list. A list
// therefore goes stale when a move is executed without regeneration, which one test relies on.
TEST_F(KitTest, StartPositionMovesInGenerationOrder) {
  const std::vector<std::string> expected = {"Nc3", "Na3", "Nh3", "Nf3", "a3", "a4", "b3",
                                             "b4",  "c3",  "c4",  "d3",  "d4", "e3", "e4",
                                             "f3",  "f4",  "g3",  "g4",  "h3", "h4"};
  EXPECT_EQ(MoveList(), expected);
  EXPECT_EQ(Current(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
}

TEST_F(KitTest, DoubleStepSetsTheTargetEvenWithoutACapturer) {
  ASSERT_TRUE(Play("e4"));
  // Square 20 is e3: two full ranks of 8, plus 4 for the e-file with a1 as 0.
  EXPECT_EQ(EPDFetchEPSQ(), 20);
  EXPECT_TRUE(EPDIsLegal());
  EXPECT_EQ(Current(), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3");
}

// The pawn moves of the pseudo-legal list as to-square and special-case code.
static std::vector<std::pair<int, int>> PawnMoves(const std::string &position) {
  // An ASSERT would not compile here, since it returns nothing from a function that has a result.
  EXPECT_TRUE(SetPosition(position));
  // SetPosition left the legal moves in the list; this replaces them with the pseudo-legal ones.
  EPDGeneratePL();
  std::vector<std::pair<int, int>> moves;
  for (siT i = 0; i < EPDFetchMoveCount(); i++) {
    const mT *m = EPDFetchMove(i);
    // Only white pawns are kept, so the position must have White to move.
    if (m->m_frcp == cp_wp) moves.push_back({m->m_tosq, m->m_scmv});
  }
  return moves;
}

TEST_F(KitTest, PawnMovesComeInTheirOrder) {
  const int e6 = 44, d6 = 43, b8 = 57, a8 = 56;
  EXPECT_EQ(PawnMoves("4k3/8/8/3pP3/8/8/8/4K3 w - d6"),
            (std::vector<std::pair<int, int>>{{e6, scmv_reg}, {d6, scmv_epc}}));
  // The step to b8 comes before the capture on a8, and each target appears four times, once per
  // promotion piece.
  EXPECT_EQ(PawnMoves("r3k3/1P6/8/8/8/8/8/4K3 w - -"),
            (std::vector<std::pair<int, int>>{
                {b8, 4}, {b8, 5}, {b8, 6}, {b8, 7}, {a8, 4}, {a8, 5}, {a8, 6}, {a8, 7}}));
  ASSERT_TRUE(SetPosition("4k3/8/8/3pP3/8/8/8/4K3 w - d6"));
  mT *ep = EPDSANDecodeAux("exd6", 1);
  ASSERT_NE(ep, nullptr);
  EXPECT_EQ(ep->m_scmv, scmv_epc);
  // The captured pawn stands on d5, not on the target d6, so m_tocp does not show it and m_scmv
  // has to mark the capture.
  EXPECT_EQ(ep->m_tocp, cp_v0);
}

TEST_F(KitTest, CastlingNeitherThroughNorOutOfCheck) {
  // A null result means that the move is not in the legal list of the position set last.
  auto has = [](const std::string &san) { return EPDSANDecodeAux(san.c_str(), 1) != nullptr; };
  ASSERT_TRUE(SetPosition("4k3/8/8/8/8/8/6b1/R3K2R w KQ -"));  // bishop on g2 hits f1
  EXPECT_FALSE(has("O-O"));
  EXPECT_TRUE(has("O-O-O"));
  ASSERT_TRUE(SetPosition("4k3/8/8/8/8/8/8/RN2K2R w KQ -"));
  EXPECT_FALSE(has("O-O-O"));                                  // b1 must be vacant
  ASSERT_TRUE(SetPosition("1r2k3/8/8/8/8/8/8/R3K2R w KQ -"));  // rook on b8 hits b1
  // The king crosses only d1 and c1, so an attack on b1 does not matter although a piece standing
  // there does.
  EXPECT_TRUE(has("O-O-O"));
  ASSERT_TRUE(SetPosition("4k3/8/8/8/8/8/8/R3K2R w KQ -"));
  EXPECT_TRUE(has("O-O"));
  ASSERT_TRUE(SetPosition("4k3/8/8/8/4r3/8/8/R3K2R w KQ -"));  // in check
  EXPECT_FALSE(has("O-O"));
  EXPECT_FALSE(has("O-O-O"));
}

TEST_F(KitTest, DisambiguationBits) {
  struct Case {
    const char *position, *san;
    siT bits;
  };
  // The file is preferred when it is enough: knights on b1 and f1 give Nbd2. Knights on b1 and b3
  // share the file, so the rank decides. The queen on a1 shares its file with a3 and its rank with
  // c1, so it needs both.
  const Case cases[] = {
      {"4k3/8/8/8/8/8/8/1N2KN2 w - -", "Nbd2", mf_sanf},
      {"4k3/8/8/8/8/1N6/8/1N2K3 w - -", "N1d2", mf_sanr},
      {"4k3/8/8/8/8/Q7/8/Q1Q1K3 w - -", "Qa1b2", mf_sanf | mf_sanr},
      {"4k3/8/8/8/8/8/8/1N2K3 w - -", "Nd2", 0},
  };
  for (const Case &c : cases) {
    ASSERT_TRUE(SetPosition(c.position)) << c.position;
    mT *mptr = EPDSANDecodeAux(c.san, 1);
    ASSERT_NE(mptr, nullptr) << c.san;
    EXPECT_EQ(mptr->m_flag & (mf_sanf | mf_sanr), c.bits) << c.san;
  }
}

TEST_F(KitTest, MateAndStalemateFlags) {
  ASSERT_TRUE(SetPosition("6k1/5ppp/8/8/8/8/8/R5K1 w - -"));
  mT *mate = EPDSANDecodeAux("Ra8#", 1);
  ASSERT_NE(mate, nullptr);
  // Mate sets the check flag as well, and leaves the stalemate flag clear.
  EXPECT_EQ(mate->m_flag & (mf_chmt | mf_stmt | mf_chec), mf_chmt | mf_chec);
  // From c7 the queen covers a7, b7 and b8 without attacking the king on a8.
  ASSERT_TRUE(SetPosition("k7/8/8/2Q5/8/8/8/7K w - -"));
  mT *stalemate = EPDSANDecodeAux("Qc7", 1);
  ASSERT_NE(stalemate, nullptr);
  EXPECT_TRUE(stalemate->m_flag & mf_stmt);
  EXPECT_FALSE(stalemate->m_flag & mf_chmt);
}

TEST_F(KitTest, PlausibilityOfPositions) {
  struct Case {
    const char *position;
    bool legal;
  };
  // A third knight must be a promoted pawn, so three knights go with at most seven pawns.
  const Case cases[] = {
      {"4k3/8/8/8/8/8/PPPPPPPP/4K3 w - -", true},
      {"4k3/8/8/8/8/P7/PPPPPPPP/4K3 w - -", false},  // nine pawns
      {"4k3/8/8/8/8/8/8/4K2K w - -", false},         // two white kings
      {"4k3/8/8/8/8/8/8/8 w - -", false},            // no white king
      {"P3k3/8/8/8/8/8/8/4K3 w - -", false},         // pawn on rank 8
      {"4k3/8/8/8/8/8/8/4K3 w K -", false},          // no rook on h1
      {"4k3/8/8/8/8/8/8/4K2R w K -", true},
      {"4k3/8/8/8/8/8/8/R3K3 b Q -", true},
      {"4k3/8/8/8/8/8/4r3/4K3 b - -", false},         // side not to move in check
      {"4k3/8/8/8/8/8/1PPPPPPP/1NNNK3 w - -", true},  // three knights, seven pawns
      {"4k3/8/8/8/8/8/PPPPPPPP/1NNNK3 w - -", false},
      {"4k3/8/8/8/4P3/8/8/4K3 b - e3", true},
      {"4k3/8/8/8/4P3/8/8/4K3 b - d3", false},  // no pawn passed over d3
      {"4k3/8/8/8/4P3/8/8/4K3 w - e3", false},  // wrong side to move
  };
  for (const Case &c : cases) {
    // SetPosition would return false for undecodable text and for an illegal position alike.
    // Decoding here keeps the two apart: each text must decode, and only EPDIsLegal gives the
    // verdict.
    epdT *epdptr = EPDDecode(c.position);
    ASSERT_NE(epdptr, nullptr) << c.position;
    EPDRealize(epdptr);
    EPDReleaseEPD(epdptr);
    EXPECT_EQ(EPDIsLegal() != 0, c.legal) << c.position;
  }
}

TEST_F(KitTest, RetractionRestoresEnPassantAndPromotions) {
  const char *const cases[][2] = {
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", "exd6"},
      {"r3k3/1P6/8/8/8/8/8/4K3 w - -", "bxa8=N"},
      {"r3k3/1P6/8/8/8/8/8/4K3 w - -", "b8=Q+"},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "O-O-O"},
  };
  for (const auto &c : cases) {
    ASSERT_TRUE(SetPosition(c[0]));
    const std::string before = Current();
    // The position text does not show the move list, so the list is saved too: retraction has to
    // bring back both, in the same order.
    const auto moves = MoveList();
    mT *mptr = EPDSANDecodeAux(c[1], 1);
    ASSERT_NE(mptr, nullptr) << c[1];
    EPDExecuteUpdate(mptr);
    EXPECT_NE(Current(), before);
    EPDRetractUpdate();
    EXPECT_EQ(Current(), before) << c[1];
    EXPECT_EQ(MoveList(), moves) << c[1];
  }
}

TEST_F(KitTest, ExecutionWithoutRegenerationSearchesThePreviousList) {
  mT e4 = *EPDSANDecodeAux("e4", 1);
  EPDExecuteUpdate(&e4);
  mT d4 = *EPDSANDecodeAux("d4", 1);  // still the start position's list
  EPDExecuteUpdate(&d4);
  EXPECT_EQ(EPDFetchPly(), 2);
  // Square 27 is d4. White has now moved twice running, which the kit accepts because execution
  // does not look at whose turn it is.
  EXPECT_EQ(EPDFetchCP(27), cp_wp);
  EPDRetractAll();
  EXPECT_EQ(EPDFetchPly(), 0);
  EXPECT_EQ(Current(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
}

TEST_F(KitTest, HistoryOverflowEndsTheProcess) {
  ASSERT_TRUE(SetPosition("4k3/8/8/8/8/8/8/4K3 w - -"));
  // The statement runs in a child process, so the endless loop ends with the kit's own exit and
  // the test program goes on to check its status and message.
  EXPECT_EXIT(
      {
        // Two lone kings always have a move: play the first one for ever.
        for (;;) {
          EPDGenMoves();
          mT m = *EPDFetchMove(0);
          EPDExecuteUpdate(&m);
        }
      },
      ::testing::ExitedWithCode(1), "EPD Fatal error: EPDExecute: played move history overflow");
}
