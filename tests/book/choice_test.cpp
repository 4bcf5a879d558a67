// The book move choice, inside the engine: candidates, screening, weights,
// the draw, the ponder move, the repetition guard and what is left for
// learning.
#include "book/book.h"
#include "book/candidates.h"
#include "book_fixture.h"
#include "search/search.h"

namespace {

class BookChoice : public testing::Test {
 protected:
  void SetUp() override {
    StartEngineOnce();
    book_random = 1;
    book_selection_width = 5;
    book_accept_mask = ~3;
    book_reject_mask = 3;
    moves_out_of_book = 0;
    puzzling = 0;
    mode = normal_mode;
  }
  void TearDown() override {
    for (FILE **f : {&book_file, &books_file})
      if (*f) fclose(*f);
    book_file = books_file = nullptr;
  }
  // Opens records as book.bin (percent false) or books.bin.
  void Open(const std::vector<BOOK_LINE> &lines, bool percent = false) {
    FILE *f = tmpfile();
    std::string bytes = BookImage(Records(lines));
    fwrite(bytes.data(), 1, bytes.size(), f);
    (percent ? books_file : book_file) = f;
  }
  // Sets the game to the position after the moves; the side to move.
  int Game(const std::vector<std::string> &moves, const std::string &fen = "") {
    wtm = PlayLine(block[0], moves, fen);
    return wtm;
  }
  // Book's move for the game position, its text ("" none), and what it printed.
  std::string Choose(int side, std::string *printed = nullptr) {
    TREE *tree = block[0];
    testing::internal::CaptureStdout();
    int found = Book(tree, side, 0);
    std::string move = found ? OutputMove(tree, tree->pv[1].path[1], 1, side) : "";
    std::string out = testing::internal::GetCapturedStdout();
    if (printed) *printed = out;
    return move;
  }
  std::string MoveText(int move, int side) { return OutputMove(block[0], move, 1, side); }
};

TEST_F(BookChoice, AOneLineBookPlaysItsMoveWithTheOpponentsReplyToPonder) {
  Open({{{}, "e4", Played(0x80, 10)},
        {{"e4"}, "c5", Played(0x20, 7)},
        {{"e4"}, "e5", Played(0x20, 3)}});
  std::string printed;
  EXPECT_EQ(Choose(Game({}), &printed), "e4");
  EXPECT_NE(printed.find("book moves {e4}"), std::string::npos) << printed;
  EXPECT_NE(printed.find("book   0.0s    100%    e4 c5\n"), std::string::npos) << printed;
  EXPECT_EQ(block[0]->pv[1].pathl, 2);
  EXPECT_EQ(MoveText(block[0]->pv[1].path[2], black), "c5");
  EXPECT_EQ(book_learn_key, KeyOf({}, "e4"));
  EXPECT_EQ(book_learn_seekto,
            BookClusterOffset(book_file, BookIndexValue(block[0]->pos.hash_key)));
  EXPECT_GE(book_learn_seekto, BOOK_INDEX_BYTES);
  EXPECT_EQ(book_learn_nmoves, 1);
  EXPECT_EQ(Choose(Game({"d4"})), "") << "a position not in the book";
}

TEST_F(BookChoice, MovesTheMoverNeverWonWithAndBadLearningAreScreenedOut) {
  Open({{{}, "e4", Played(0x20, 50)},          // only Black won after it
        {{}, "d4", Played(0xa0, 10), -0.80f},  // learned -80 for White
        {{}, "c4", Played(0x80, 3)}});         // below a tenth of the most played
  EXPECT_EQ(Choose(Game({})), "") << "every move is marked \"?\"";
  TearDown();
  Open({{{}, "e4", Played(0x20, 50)}, {{}, "d4", Played(0xa0, 10), -0.79f}});
  EXPECT_EQ(Choose(Game({})), "d4") << "-79 is not below -79";
}

TEST_F(BookChoice, AGoodMoveSurvivesTheWidthAndIsPlayedWithoutSearch) {
  book_selection_width = 1;
  book_random = 0;
  Open({{{}, "e4", Played(0x80, 100)}, {{}, "Nf3", Played(0x80 | 0x08, 1)}});
  std::string printed;
  EXPECT_EQ(Choose(Game({}), &printed), "Nf3");
  EXPECT_EQ(book_learn_key, KeyOf({}, "Nf3"));
  EXPECT_NE(printed.find("book moves {Nf3}"), std::string::npos) << printed;
}

TEST_F(BookChoice, AWidthBelowOneStillDrawsTheFirstCandidate) {
  book_selection_width = 0;
  Open({{{}, "e4", Played(0x80, 100)}, {{}, "d4", Played(0x80, 90)}});
  EXPECT_EQ(Choose(Game({})), "e4");
}

TEST_F(BookChoice, PercentagesBecomeWeightsOfTheWholeAndAreDrawnAsSuch) {
  Open({{{}, "e4", Played(0x80, 10)},
        {{}, "d4", Played(0x80, 10)},
        {{}, "c4", Played(0x80, 10)},
        {{}, "Nf3", Played(0x80, 90)}});
  Open({{{}, "e4", 50}, {{}, "d4", 30}, {{}, "c4", 20}}, true);
  int side = Game({});
  RootMoveList(side);
  static CANDIDATES c;
  ASSERT_TRUE(BookCandidates(block[0], side, &c));
  BookScreen(&c, side);
  BookOrder(&c);
  BookFirstSelection(&c);
  BookTiers(&c);
  ASSERT_EQ(c.count, 3) << "only the moves with a percentage";
  int n = BookWidth(&c);
  BookPercentages(&c, n);
  EXPECT_FLOAT_EQ(c.list[0].value, 50000);
  EXPECT_FLOAT_EQ(c.list[1].value, 30000);
  EXPECT_FLOAT_EQ(c.list[2].value, 20000);
  int drawn[3] = {0, 0, 0};
  const int draws = 20000;
  for (int i = 0; i < draws; i++) drawn[BookDraw(&c, n)]++;
  EXPECT_NEAR(drawn[0], draws * 0.5, draws * 0.02);
  EXPECT_NEAR(drawn[1], draws * 0.3, draws * 0.02);
  EXPECT_NEAR(drawn[2], draws * 0.2, draws * 0.02);
}

TEST_F(BookChoice, LargeWeightsDoNotOverflowTheDraw) {
  static CANDIDATES c;
  c.count = 12;
  for (int i = 0; i < c.count; i++)
    c.list[i] = {0, 0, 0x08, 1, 0, 0, 0, 14100.0f * (i == 11 ? 3 : 1)};
  int last = 0;
  const int draws = 4000;
  for (int i = 0; i < draws; i++) last += BookDraw(&c, c.count) == 11;
  // The last weight is 9 of 20 shares of the whole.
  EXPECT_NEAR(last, draws * 9.0 / 20, draws * 0.04);
}

TEST_F(BookChoice, AMoveOnlyThePercentageBookHasIsPlayedWithoutACluster) {
  Open({{{"e4"}, "c5", Played(0x20, 5)}});
  Open({{{}, "d4", 100}}, true);
  book_learn_seekto = 12345;
  EXPECT_EQ(Choose(Game({})), "d4");
  EXPECT_EQ(book_learn_seekto, -1) << "book.bin has no cluster here: nothing to learn into";
  EXPECT_EQ(book_learn_key, KeyOf({}, "d4"));
}

TEST_F(BookChoice, AMoveOnlyThePercentageBookHasShowsPlayedZero) {
  show_book = 1;
  Open({{{}, "e4", Played(0x80, 30)}});
  Open({{{}, "d4", 40}}, true);
  std::string printed;
  EXPECT_EQ(Choose(Game({}), &printed), "d4");
  show_book = 0;
  // Its percentage is no played count: played 0, and 0% of the games.
  EXPECT_NE(printed.find("\n    d4!         0    0"), std::string::npos) << printed;
  EXPECT_NE(printed.find("\n    e4         30  100"), std::string::npos) << printed;
}

TEST_F(BookChoice, AMoveThatRepeatsAPositionKeepsTheBookOut) {
  // After Nf3 Nf6 Ng1 Ng8, Nf3 leads to a position Black already had to move in.
  Open({{{"Nf3", "Nf6", "Ng1", "Ng8"}, "Nf3", Played(0x80, 5)}});
  EXPECT_EQ(Choose(Game({"Nf3", "Nf6", "Ng1", "Ng8"})), "");
}

TEST_F(BookChoice, APlacementSeenWithTheOtherSideToMoveIsNoRepetition) {
  // Black's king walks a triangle: after Ke1 the kings stand as at the start,
  // but now Black is to move, which never happened before.
  const std::string fen = "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1";
  const std::vector<std::string> line = {"Kd1", "Kd8", "Ke1", "Kd7", "Kd1", "Ke8"};
  Open({{line, "Ke1", Played(0x80, 5), 0, fen}});
  EXPECT_EQ(Choose(Game(line, fen)), "Ke1");
}

TEST_F(BookChoice, ThePonderMoveIsTheMostPlayedLegalReply) {
  // Black is in check: a6 does not answer it, whatever the book says of it.
  const std::vector<std::string> line = {"e4", "e5", "Nf3", "d6", "Bb5+"};
  int side;
  TREE *scratch = PositionAfter(line, &side);
  BITBOARD illegal = KeyOf(scratch, side, MakeMoveWord(A7, A6, pawn));
  std::vector<BOOK_POSITION> records =
      Records({{line, "c6", Played(0x20, 2)}, {line, "Nd7", Played(0x20, 1)}});
  records.push_back({illegal, Played(0x20, 100), 0});
  FILE *f = tmpfile();
  std::string bytes = BookImage(records);
  fwrite(bytes.data(), 1, bytes.size(), f);
  book_file = f;
  TREE *tree = block[0];
  Game(line);
  tree->position[2] = tree->position[0];  // BookPonderMove works at ply 2
  EXPECT_EQ(MoveText(BookPonderMove(tree, black), black), "c6");
}

TEST_F(BookChoice, WithoutRandomChoiceTheBookMovesAreSearchedAndBadOnesLeft) {
  // White's queen hangs: the king moves of the book lose it, Qxd5 does not.
  const std::string fen = "4k3/8/8/3q4/8/8/3Q4/7K w - - 0 1";
  book_random = 0;
  search_depth = 4;
  Open({{{}, "Kg1", Played(0x80, 5), 0, fen}, {{}, "Kh2", Played(0x80, 5), 0, fen}});
  int side = Game({}, fen);
  RootMoveList(side);
  int moves = n_root_moves;
  TREE *tree = block[0];
  testing::internal::CaptureStdout();
  EXPECT_EQ(Book(tree, side, 1), 0) << "both lose the queen";
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(n_root_moves, moves) << "the whole root list is back for the search";
  TearDown();
  Open({{{}, "Kg1", Played(0x80, 5), 0, fen}, {{}, "Qxd5", Played(0x80, 5), 0, fen}});
  EXPECT_EQ(Choose(Game({}, fen)), "Qxd5");
  EXPECT_EQ(book_learn_key, KeyOf({}, "Qxd5", fen));
  search_depth = 0;
}

TEST_F(BookChoice, ShowBookPrintsTheCandidateTables) {
  show_book = 1;
  Open({{{}, "e4", Played(0x80 | 0x08, 30)}, {{}, "d4", Played(0x80, 10)}});
  std::string printed;
  Choose(Game({}), &printed);
  show_book = 0;
  EXPECT_NE(printed.find("  after screening, the following moves can be played\n"
                         "  move     played    %  score    learn    sortv   P%  P\n"
                         "    e4!    "),
            std::string::npos)
      << printed;
  EXPECT_NE(printed.find("moves considered {e4}"), std::string::npos) << printed;
  EXPECT_NE(printed.find("  move     played    %  score     sortv  P%  P\n"), std::string::npos);
}

}  // namespace
