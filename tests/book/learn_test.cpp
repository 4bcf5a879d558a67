// Book and result learning inside the engine: the learning function, the
// verdict on the scores after the book, how it is spread over the book moves
// of the game, and the learn command's reset.
#include "book/learn.h"

#include "book/book_open.h"
#include "book_fixture.h"

namespace {

TEST(LearnFunction, DepthRatingAndScoreScaleTheValue) {
  struct {
    int sv, depth, rating_difference, trusted, expected;
  } cases[] = {
      {700, 25, 0, 0, 285},      // 19 x 0.025 x 600
      {-700, 25, 0, 1, -1140},   // 19 x 0.1 x -600
      {100, 10, -1000, 0, 250},  // index 0: 0.25
      {100, 10, -999, 0, 200},   // r = -4, index 1: 0.2
      {100, 10, 1000, 1, 350},   // index 10: 0.35
      {100, 10, 1000, 0, 0},     // index 10: 0.0
      {100, -3, 0, 0, 0},        // no depth
  };
  for (auto &c : cases)
    EXPECT_EQ(LearnFunction(c.sv, c.depth, c.rating_difference, c.trusted), c.expected)
        << c.sv << " " << c.depth << " " << c.rating_difference;
}

// A book.bin under book_path, opened for update as the engine's main book.
class Learning : public testing::Test {
 protected:
  // Lines the engine played in the test game, each a book move with the
  // number of book moves its position offered.
  const std::vector<std::string> moves = {"e4", "e5", "Nf3", "Nc6", "Bb5", "a6", "Ba4"};
  std::vector<BOOK_LINE> lines;

  void SetUp() override {
    StartEngineOnce();
    snprintf(book_path, sizeof(book_path), "%s", dir_.path().c_str());
    for (size_t i = 0; i < moves.size(); i += 2) {
      std::vector<std::string> before(moves.begin(), moves.begin() + i);
      lines.push_back({before, moves[i], Played(0x80, 5)});
    }
    lines.push_back({{}, "d4", Played(0x80, 5), 1.0f});  // not played in the game
    WriteAll(dir_.File("book.bin"), BookImage(Records(lines)));
    testing::internal::CaptureStdout();
    BookOn();
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(BookLearnable());
    learning = book_learning | result_learning;
    varkel_is_white = 1;
    varkel_rating = opponent_rating = 2500;
  }
  void TearDown() override {
    testing::internal::CaptureStdout();
    BookOff();
    testing::internal::GetCapturedStdout();
    snprintf(book_path, sizeof(book_path), ".");
  }
  // The game played the book moves of lines 0..n-1, offering nmoves each.
  void GamePlayed(const std::vector<int> &nmoves) {
    learn_positions_count = 0;
    for (size_t i = 0; i < nmoves.size(); i++) {
      book_learn_key = KeyOf(lines[i].line, lines[i].move);
      book_learn_seekto = (int)BookClusterOffset(book_file, BookIndexValue(book_learn_key));
      book_learn_nmoves = nmoves[i];
      LearnRecordBookMove();
    }
  }
  // The learned value of line i as it stands in the file.
  float Learned(size_t i) {
    BITBOARD key = KeyOf(lines[i].line, lines[i].move);
    long offset;
    int count = BookReadCluster(book_file, BookIndexValue(key), book_buffer, &offset);
    for (int r = 0; r < count; r++)
      if (book_buffer[r].position == key) return book_buffer[r].learn;
    ADD_FAILURE() << "no record for line " << i;
    return 0;
  }
  std::string Learn(int value, int depth, int lv, int force) {
    testing::internal::CaptureStdout();
    LearnBook(value, depth, lv, force);
    return testing::internal::GetCapturedStdout();
  }

 private:
  TempDir dir_;
};

TEST_F(Learning, AResultIsSpreadOverTheBookMovesUpToTheLastChoice) {
  GamePlayed({1, 3, 1, 2});
  moves_out_of_book = 2;
  EXPECT_NE(Learn(300, 0, 1, 2).find("LearnBook() executed"), std::string::npos);
  EXPECT_EQ(Learned(0), 0.0f) << "no choice before it";
  EXPECT_FLOAT_EQ(Learned(1), 1.5f);
  EXPECT_FLOAT_EQ(Learned(2), 1.5f);
  EXPECT_FLOAT_EQ(Learned(3), 3.0f);
  EXPECT_FLOAT_EQ(Learned(4), 1.0f) << "the move not played keeps its value";
  EXPECT_FALSE(learning & result_learning) << "once per game";
  Learn(-300, 0, 1, 2);
  EXPECT_FLOAT_EQ(Learned(3), 3.0f);
}

TEST_F(Learning, AValueLearnedBeforeIsAveragedWithTheNewOne) {
  lines[1].learn = 1.0f;
  lines[2].learn = 0.00005f;
  WriteAll(std::string(book_path) + "/book.bin", BookImage(Records(lines)));
  GamePlayed({2, 2, 2});
  moves_out_of_book = 3;
  Learn(600, 0, 1, 2);  // L = 6: shares 2, 4, 6
  EXPECT_FLOAT_EQ(Learned(0), 2.0f);
  EXPECT_FLOAT_EQ(Learned(1), 2.5f) << "(1 + 4) / 2";
  EXPECT_FLOAT_EQ(Learned(2), 6.0f) << "a value this small counts as nothing learned";
}

TEST_F(Learning, TheLaterTrendOfTheScoresIsTheVerdict) {
  // The scores are the engine's; the book keeps White's view.
  struct {
    std::vector<int> scores;
    int engine_white;
    float expected;  // 10 plies x multiplier x verdict, in pawns
  } cases[] = {
      {{30, -50, 80}, 1, 0.2f},   // best after worst: 10 x 0.025 x 80
      {{80, -50, 20}, 1, -0.5f},  // worst after best: 10 x 0.1 x -50
      {{30, -50, 80}, 0, -0.2f},  // good for the engine playing Black
      {{80, -50, 20}, 0, 0.5f},
  };
  for (auto &c : cases) {
    learning = book_learning;
    varkel_is_white = c.engine_white;
    GamePlayed({2});
    for (size_t i = 0; i < c.scores.size(); i++) {
      moves_out_of_book = (int)i + 1;
      Learn(c.scores[i], 10, 0, 0);
    }
    Learn(0, 0, 0, 1);
    EXPECT_NEAR(Learned(0), c.expected, 1e-6) << c.engine_white;
    lines[0].learn = 0;
    WriteAll(std::string(book_path) + "/book.bin", BookImage(Records(lines)));
  }
  varkel_is_white = 1;
}

TEST_F(Learning, NothingIsLearnedInBookOrWithoutAChoice) {
  GamePlayed({2, 2});
  moves_out_of_book = 0;
  EXPECT_EQ(Learn(300, 0, 1, 2), "");
  EXPECT_TRUE(learning & result_learning) << "still to come in this game";
  moves_out_of_book = 1;
  EXPECT_NE(Learn(300, 0, 1, 2).find("LearnBook() executed"), std::string::npos);
  EXPECT_FALSE(learning & result_learning);
  EXPECT_EQ(Learned(1), 0.0f) << "one score out of book is too few";
  learning = result_learning;
  GamePlayed({1, 1});
  moves_out_of_book = 2;
  Learn(300, 0, 1, 2);
  EXPECT_EQ(Learned(1), 0.0f) << "no position offered a choice";
}

TEST_F(Learning, OffsetsOfAnotherBookAreNeverWrittenInto) {
  GamePlayed({2, 2});
  learn_seekto[0] += 16;  // now inside a cluster, as after a rebuild
  moves_out_of_book = 2;
  Learn(300, 0, 1, 2);
  EXPECT_EQ(Learned(0), 0.0f);
  EXPECT_EQ(Learned(1), 0.0f) << "learning stops at the first move the book lost";
  GamePlayed({2, 2});
  testing::internal::CaptureStdout();
  BookOff();
  BookOn();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(learn_positions_count, 0) << "the moves recorded belong to the closed book";
}

TEST_F(Learning, AReadOnlyBookLearnsNothing) {
  GamePlayed({2});
  FILE *writable = book_file;
  book_file = fopen((std::string(book_path) + "/book.bin").c_str(), "rb");
  moves_out_of_book = 2;
  EXPECT_EQ(Learn(300, 0, 1, 2), "");
  fclose(book_file);
  book_file = writable;
  EXPECT_EQ(Learned(0), 0.0f);
}

TEST_F(Learning, ClearSetsEveryLearnedValueToZero) {
  EXPECT_EQ(BookClearLearnedValues(book_file), (int)lines.size());
  for (size_t i = 0; i < lines.size(); i++) EXPECT_EQ(Learned(i), 0.0f) << i;
}

}  // namespace
