// The PGN token reader inside the engine: the items it returns for tags,
// moves, comments and variations, what it keeps of tags, and how it gets
// past malformed text without losing what follows.
#include "interface/pgn_read.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "board/board.h"
#include "globals.h"
#include "interface/file_commands.h"
#include "support/engine_started.h"
#include "support/program.h"

namespace {

struct ITEM {
  int result;
  std::string text;
  int percent;
  bool operator==(const ITEM &o) const {
    return result == o.result && text == o.text && percent == o.percent;
  }
};

std::ostream &operator<<(std::ostream &os, const ITEM &i) {
  return os << "{" << i.result << ", \"" << i.text << "\", " << i.percent << "}";
}

// Every item of text up to the end, with the given option.
std::vector<ITEM> Items(const std::string &text, int option = PGN_MAIN_LINE) {
  FILE *f = tmpfile();
  fwrite(text.data(), 1, text.size(), f);
  rewind(f);
  ReadPGN(nullptr, 0);
  std::vector<ITEM> items;
  for (int r; (r = ReadPGN(f, option)) != PGN_END && items.size() < 100;)
    items.push_back({r, r == PGN_TAG ? "tag" : buffer, pgn_suggested_percent});
  fclose(f);
  return items;
}

class PgnRead : public ::testing::Test {
 protected:
  void SetUp() override { StartEngineOnce(); }
};

TEST_F(PgnRead, MovesCommentsVariationsAndNags) {
  struct CASE {
    const char *text;
    int option;
    std::vector<ITEM> items;
  } cases[] = {
      {"1. e4 {play 30} e5 *\n", PGN_MAIN_LINE, {{0, "e4", 30}, {0, "e5", 0}}},
      {"1. e4 {play 30} e5\n", PGN_WITH_COMMENTS, {{0, "e4", 30}, {2, "play", 0}, {0, "e5", 0}}},
      {"e4 (1... c5 2. Nf3) e5\n", PGN_WITH_COMMENTS, {{0, "e4", 0}, {2, "c5", 0}, {0, "e5", 0}}},
      {"12...Nf6 13.O-O $1 !? 14. 0-0-0 1/2-1/2\n",
       PGN_MAIN_LINE,
       {{0, "Nf6", 0}, {0, "O-O", 0}, {0, "0-0-0", 0}, {0, "/2-1/2", 0}}},
      {"1. e4 (1. d4 (1. c4) d5) e5 {a (b} 2. Nf3 1-0\n",
       PGN_MAIN_LINE,
       {{0, "e4", 0}, {0, "e5", 0}, {0, "Nf3", 0}, {0, "-0", 0}}},
      {"1.e4{glued}e5(1...c5)2.Nf3 ; rest of line Qh5\n3. Bb5 0-1\n",
       PGN_MAIN_LINE,
       {{0, "e4", 0}, {0, "e5", 0}, {0, "Nf3", 0}, {0, "Bb5", 0}, {0, "-1", 0}}},
      // A closing mark without an opening one is ignored, not counted below zero.
      {"1. e4 {good}} e5 2. Nf3) Nc6\n",
       PGN_MAIN_LINE,
       {{0, "e4", 0}, {0, "e5", 0}, {0, "Nf3", 0}, {0, "Nc6", 0}}},
      {"1. e4 {a comment\nover\nthree lines} e5\n", PGN_MAIN_LINE, {{0, "e4", 0}, {0, "e5", 0}}},
      {"\xEF\xBB\xBF[Event \"bom\"]\n1. e4 d5 2. e5 f5 3. exf6 e.p. *\n",
       PGN_MAIN_LINE,
       {{1, "tag", 0}, {0, "e4", 0}, {0, "d5", 0}, {0, "e5", 0}, {0, "f5", 0}, {0, "exf6", 0}}},
  };
  for (const CASE &c : cases) {
    EXPECT_EQ(Items(c.text, c.option), c.items) << c.text;
    // The same text with lines that end in CR LF reads alike.
    const std::string crlf = std::regex_replace(std::string(c.text), std::regex("\n"), "\r\n");
    EXPECT_EQ(Items(crlf, c.option), c.items) << crlf;
  }
}

TEST_F(PgnRead, TagsAreMatchedByWholeNameAndBounded) {
  std::string long_value(500, 'x');
  std::vector<ITEM> items = Items(
      "[Event \"Club \\\"A\\\" Championship\"]\n[WhiteElo \"2400\"]\n[White \"Anna\"]\n"
      "[WhiteTitle \"GM\"]\n[EventDate \"2020.01.01\"]\n[Black \"" +
      long_value + "\"]\n[Result \"1-0\"]\n[Broken \"no end]\n\n1. e4 1-0\n");
  ASSERT_EQ(items.size(), 10u);
  for (int i = 0; i < 8; i++) EXPECT_EQ(items[i].result, PGN_TAG);
  EXPECT_STREQ(pgn_event, "Club \"A\" Championship");
  EXPECT_STREQ(pgn_white, "Anna");
  EXPECT_STREQ(pgn_white_elo, "2400");
  EXPECT_EQ(std::string(pgn_black), long_value.substr(0, 127));
  EXPECT_STREQ(pgn_result, "1-0");
  EXPECT_EQ(items[8], (ITEM{0, "e4", 0}));
}

TEST_F(PgnRead, FenTagSetsUpTheGameWithoutReturning) {
  std::vector<ITEM> items = Items(
      "[Event \"x\"]\n[FEN \"4k3/8/8/8/8/8/4P3/4K3 b - - 0 1\"]\n[SetUp \"1\"]\n\n1... Kd7 *\n");
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[1].result, PGN_TAG) << "the SetUp tag follows the Event tag directly";
  EXPECT_EQ(items[2], (ITEM{0, "Kd7", 0}));
  EXPECT_EQ(wtm, 0);
  EXPECT_EQ(block[0]->pos.board[E2], pawn);
  EXPECT_STREQ(initial_position, "4k3/8/8/8/8/8/4P3/4K3 b  - -");
  EXPECT_NE(ReadNextMove(block[0], "Kd7", 0, wtm), 0);
  // A FEN tag never reaches the command interpreter.
  std::vector<ITEM> injected = Items("[FEN \"4k3/8/8/8/8/8/8/4K3 w - -\"; quit\"]\n1. Kd2 *\n");
  ASSERT_EQ(injected.size(), 1u);
  EXPECT_EQ(injected[0], (ITEM{0, "Kd2", 0}));
  initial_position[0] = 0;
  InitializeChessBoard(block[0]);
}

TEST_F(PgnRead, UnclosedGroupsEndWithAMessageAndLoseNoLaterGame) {
  testing::internal::CaptureStdout();
  std::vector<ITEM> items = Items("1. e4 {never closed e5\n\n[Event \"next\"]\n\n1. d4 *\n");
  std::string long_comment = "1. e4 {";
  for (int i = 0; i < 120; i++) long_comment += "words\n";
  std::vector<ITEM> cut = Items(long_comment + "2. Nf3 *\n");
  // Lines and words longer than every buffer: read in pieces, nothing overflows.
  std::vector<ITEM> huge =
      Items("1. e4 {" + std::string(9000, 'w') + "} e5 (" + std::string(5000, 'x') + ") Nf3\n",
            PGN_WITH_COMMENTS);
  std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[1].result, PGN_TAG);
  EXPECT_EQ(items[2], (ITEM{0, "d4", 0}));
  EXPECT_NE(out.find("comment or variation from line 1 not closed before line 3"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("comment spans over 100 lines, starting at line 1"), std::string::npos);
  EXPECT_EQ(cut.back(), (ITEM{0, "Nf3", 0}));
  ASSERT_EQ(huge.size(), 5u);
  EXPECT_EQ(huge[1].text, std::string(64, 'w'));
  EXPECT_EQ(huge[4], (ITEM{0, "Nf3", 0}));
}

TEST_F(PgnRead, LineNumberAndSkippingTheRestOfALine) {
  FILE *f = tmpfile();
  fputs("[Event \"a\"]\n1. e4 e5 2. Nf3\n3. Bb5 *\n", f);
  rewind(f);
  ReadPGN(nullptr, 0);
  EXPECT_EQ(ReadPGN(f, PGN_MAIN_LINE), PGN_TAG);
  EXPECT_EQ(ReadPGN(f, PGN_MAIN_LINE), PGN_MOVE);
  EXPECT_EQ(ReadPGN(f, PGN_LINE_NUMBER), 2);
  EXPECT_EQ(ReadPGN(f, PGN_SKIP_LINE), PGN_MOVE);
  EXPECT_STREQ(buffer, "Bb5");
  EXPECT_EQ(ReadPGN(f, PGN_MAIN_LINE), PGN_END);
  fclose(f);
}

TEST_F(PgnRead, ReadNextMove) {
  TREE *tree = block[0];
  SetBoardFromText(tree, "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", 0);
  struct CASE {
    const char *text;
    int expected_to;  // -1: no move (0), -2: "exit" (-1)
  } cases[] = {{"0-0", G1}, {"0-0-0", C1}, {"O-O", G1}, {"12.Ra2", A2}, {"12", -1},
               {"-0", -1},  {"exit", -2},  {"Ke3", -1}, {"Kd2!?", D2}};
  for (const CASE &c : cases) {
    int move = ReadNextMove(tree, c.text, 0, 1);
    if (c.expected_to == -2)
      EXPECT_EQ(move, -1) << c.text;
    else if (c.expected_to == -1)
      EXPECT_EQ(move, 0) << c.text;
    else
      EXPECT_EQ(To(move), c.expected_to) << c.text;
  }
  FILE *f = tmpfile();
  fputs("1. xx Ke2 exit", f);
  rewind(f);
  EXPECT_EQ(To(ReadChessMove(tree, f, 1, 0)), E2);
  EXPECT_EQ(ReadChessMove(tree, f, 1, 1), -1);
  fclose(f);
  initial_position[0] = 0;
  InitializeChessBoard(tree);
}

// The final position of every game of a PGN file, by pgn-extract: placement,
// side to move and castling.
std::vector<std::string> PgnExtractFinalPositions(const std::string &file) {
  FILE *p = popen(("/usr/games/pgn-extract -s -F '" + file + "' 2>/dev/null").c_str(), "r");
  std::string out;
  for (int c; (c = getc(p)) != EOF;) out += (char)c;
  EXPECT_EQ(pclose(p), 0) << out;
  std::vector<std::string> positions;
  std::regex fen("\\{ \"(\\S+ [wb] )(\\S+)[^\"]*\" \\}");
  for (std::sregex_iterator i(out.begin(), out.end(), fen), end; i != end; ++i)
    positions.push_back((*i)[1].str() + ((*i)[2] == "-" ? " -" : (*i)[2].str()));
  return positions;
}

// The same, by one pass of the reader over the file, as the book builder reads.
std::vector<std::string> ReaderFinalPositions(const std::string &file) {
  TREE *tree = block[0];
  FILE *f = fopen(file.c_str(), "r");
  ReadPGN(nullptr, 0);
  std::vector<std::string> positions;
  int item = ReadPGN(f, PGN_MAIN_LINE);
  while (item == PGN_TAG) {
    initial_position[0] = 0;
    InitializeChessBoard(tree);
    while (item == PGN_TAG) item = ReadPGN(f, PGN_MAIN_LINE);
    int side = wtm;
    for (; item == PGN_MOVE && !PGNResultToken(buffer); item = ReadPGN(f, PGN_MAIN_LINE)) {
      int move = ReadNextMove(tree, buffer, 0, side);
      EXPECT_GT(move, 0) << buffer << " line " << ReadPGN(f, PGN_LINE_NUMBER);
      if (move <= 0) break;
      MakeMoveRoot(tree, move, side);
      side = !side;
    }
    std::string text = PositionText(tree, side);
    positions.push_back(text.substr(0, text.rfind(' ')));
    while (item == PGN_MOVE) item = ReadPGN(f, PGN_MAIN_LINE);
  }
  fclose(f);
  initial_position[0] = 0;
  InitializeChessBoard(tree);
  return positions;
}

// Every game of a file ends where pgn-extract ends it: the varied games here,
// and the 2014 opening lines pgn-extract ships (a book builder's input).
TEST_F(PgnRead, EveryGameOfAFileEndsWherePgnExtractEndsIt) {
  for (const std::string &file :
       {TestData("pgn/varied.pgn"), std::string("/usr/share/pgn-extract/eco.pgn")}) {
    std::vector<std::string> expected = PgnExtractFinalPositions(file);
    std::vector<std::string> reached = ReaderFinalPositions(file);
    EXPECT_GE(expected.size(), 5u) << file;
    ASSERT_EQ(reached.size(), expected.size()) << file;
    for (size_t i = 0; i < expected.size(); i++)
      ASSERT_EQ(reached[i], expected[i]) << file << ", game " << i + 1;
  }
}

}  // namespace
