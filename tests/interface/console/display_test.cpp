// The display texts and the clock-text reader.
#include "interface/console/display.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

#include "chess.h"

namespace {

// Times are in hundredths of a second. From 6000 on, the text changes to minutes and seconds with
// the fraction dropped: 12345 is 123.45 seconds, shown as 2:03. A PrintKM flag of 1 counts in
// units of 1024 and 0 in units of 1000. A size that is not a whole number of M falls back to K, so
// 1572864 gives 1536K.
TEST(Display, TimesCountsAndSizes) {
  struct {
    std::string got, expected;
  } cases[] = {
      {DisplayTime(5999), " 59.99"},
      {DisplayTime(6000), "  1:00"},
      {DisplayTime(0), "  0.00"},
      {DisplayTimeKibitz(5999), "59.99"},
      {DisplayTimeKibitz(12345), "2:03"},
      {DisplayHHMM(366000), "  1:01"},
      {DisplayKM(999999), "999K"},
      {DisplayKM(1000000), "1.0M"},
      {DisplayKM(999), "999"},
      {PrintKM(1048576, 1), "   1M"},
      {PrintKM(1572864, 1), "1536K"},
      {PrintKM(1000, 1), " 1000"},
      {PrintKM(2000000, 0), "   2M"},
      {PrintKM(2500000, 0), "2500K"},
      {PrintKM(999, 0), "  999"},
  };
  for (const auto &c : cases) EXPECT_EQ(c.got, c.expected);
}

// The score is from the side to move and the text from White's side, so 150 with wtm 0 reads
// -1.50. The mate numbers agree with half the distance to 32768, rounded down: 32765 gives 3 / 2 =
// 1 and 32760 gives 8 / 2 = 4. A score of 32766 or 32767 has no number.
TEST(Display, EvaluationTexts) {
  struct {
    int score, wtm;
    const char *wide, *narrow;
  } cases[] = {
      {32467, 1, " 324.67", "+324.67"},  {-150, 1, "  -1.50", "-1.50"},
      {150, 0, "  -1.50", "-1.50"},      {32765, 1, "  Mat01", "Mat01"},
      {32765, 0, " -Mat01", "-Mat01"},   {-32760, 1, " -Mat04", "-Mat04"},
      {32766, 1, "   Mate", "Mate"},     {-32767, 0, "   Mate", "Mate"},
      {32769, 1, " +infnty", "+infnty"}, {-32769, 1, " -infnty", "-infnty"},
  };
  for (const auto &c : cases) {
    EXPECT_STREQ(DisplayEvaluation(c.score, c.wtm), c.wide) << c.score << " " << c.wtm;
    EXPECT_STREQ(DisplayEvaluationKibitz(c.score, c.wtm), c.narrow) << c.score << " " << c.wtm;
  }
}

// Each colon multiplies what came before by 60, so 1:2:3 is 3600 + 120 + 3. An illegal character
// is reported but skipped, which joins the digits around it: 1x5 gives 15.
TEST(Display, ParseTime) {
  struct {
    const char *text;
    int value;
    bool complains;
  } cases[] = {
      {"1:30", 90, false},
      {"1:2:3", 3723, false},
      {"45", 45, false},
      {"1x5", 15, true},
      {"", 0, false},
      {"99999999999999999999", INT_MAX, false},  // saturates instead of overflowing
      {"99999999999:99999999999:9", INT_MAX, false},
  };
  for (const auto &c : cases) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(ParseTime(c.text), c.value) << c.text;
    std::string out = testing::internal::GetCapturedStdout();
    // Compared in both directions, so a legal text must also stay silent.
    EXPECT_EQ(out.find("illegal character in time, please re-enter") != std::string::npos,
              c.complains);
  }
}

TEST(Display, ChessBoardPicture) {
  // Value initialization empties every square that is not set below. Negative pieces are black and
  // are drawn as <K>, white ones as -K-.
  POSITION pos{};
  pos.board[E1] = king;
  pos.board[E8] = -king;
  pos.board[D2] = pawn;
  pos.board[H7] = -queen;
  FILE *f = tmpfile();
  DisplayChessBoard(f, pos);
  rewind(f);
  char text[2048] = {0};
  fread(text, 1, sizeof(text) - 1, f);
  fclose(f);
  std::string rule = "       +---+---+---+---+---+---+---+---+\n";
  std::string expected = "\n" + rule;
  expected += "    8  |   | . |   | . |<K>| . |   | . |\n" + rule;
  expected += "    7  | . |   | . |   | . |   | . |<Q>|\n" + rule;
  // A dot marks an empty dark square, so the even ranks start with a blank on the a-file and the
  // odd ones with a dot.
  for (int r = 6; r >= 3; r--) {
    expected += "    " + std::to_string(r) + "  ";
    expected +=
        r % 2 == 0 ? "|   | . |   | . |   | . |   | . |\n" : "| . |   | . |   | . |   | . |   |\n";
    expected += rule;
  }
  expected += "    2  |   | . |   |-P-|   | . |   | . |\n" + rule;
  expected += "    1  | . |   | . |   |-K-|   | . |   |\n" + rule;
  expected += "         a   b   c   d   e   f   g   h\n\n";
  EXPECT_EQ(text, expected);
}

TEST(Display, BitBoards) {
  testing::internal::CaptureStdout();
  DisplayBitBoard(1ull << A1 | 1ull << H8);
  Display2BitBoards(1ull << A1, 1ull << H8);
  std::string out = testing::internal::GetCapturedStdout();
  std::string one = "- - - - - - - X \n";
  for (int i = 0; i < 6; i++) one += "- - - - - - - - \n";
  one += "X - - - - - - - \n";
  // DisplayBitBoard runs a..h; Display2BitBoards runs h..a within a rank.
  EXPECT_EQ(out.substr(0, one.size()), one);
  std::string two = out.substr(one.size());
  // Rank 8 is printed first. H8 belongs to the second board and, with the files reversed, stands
  // at its left edge; A1 ends the first board's half of the last line.
  EXPECT_EQ(two.substr(0, 36), "- - - - - - - -     X - - - - - - - ");
  EXPECT_EQ(two.substr(two.size() - 37), "- - - - - - - X     - - - - - - - - \n");
}

}  // namespace
