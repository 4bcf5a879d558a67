// Reading the records of test suites.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/test_suite.h"

namespace {

using Words = std::vector<std::string>;

TEST(ParseEPDRecord, AcceptsRecordsAndReadsTheirParts) {
  struct Case {
    const char *line;
    Words fen;
    // 0 for a record whose moves come from bm, 1 for one whose moves come from am.
    int type;
    Words moves;
    // Kept apart from the title because an id without quotes counts as present yet gives an empty
    // title, as in the "id none" record.
    bool has_id;
    const char *title;
  };
  const Case cases[] = {
      {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - bm Rd8#; id \"pos 1\";",
       {"6k1/5ppp/8/8/8/8/5PPP/3R2K1", "w", "-", "-"},
       0,
       {"Rd8#"},
       true,
       "pos 1"},
      {"k7/1p6/8/8/8/8/8/1Q4K1 w - - am Qxb7+;",
       {"k7/1p6/8/8/8/8/8/1Q4K1", "w", "-", "-"},
       1,
       {"Qxb7+"},
       false,
       ""},
      // Two moves; other operations after the bm operation are not moves.
      {"7k/8/8/8/8/8/R7/1R4K1 w - - bm Ra7 Rb7; ce 32764; id \"x\";",
       {"7k/8/8/8/8/8/R7/1R4K1", "w", "-", "-"},
       0,
       {"Ra7", "Rb7"},
       true,
       "x"},
      // bm is looked for before am; FEN move counters are ignored.
      {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1 am e5 bm c5;",
       {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR", "b", "KQkq", "e3"},
       0,
       {"c5"},
       false,
       ""},
      // The id before the operation ends the position part; no quotes, no title.
      {"4k3/8/8/8/8/8/8/4K3 w id none; bm Kd2;",
       {"4k3/8/8/8/8/8/8/4K3", "w"},
       0,
       {"Kd2"},
       true,
       ""},
      // "id" inside a word is no id operation.
      {"4k3/8/8/8/8/8/8/4K3 w - - bm Kd2; c0 \"solid\";",
       {"4k3/8/8/8/8/8/8/4K3", "w", "-", "-"},
       0,
       {"Kd2"},
       false,
       ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    SUITE_RECORD record;
    // A null return means the record was accepted; otherwise the return is the reason text. The
    // assertion ends the whole test, so the fields of a refused record are not compared.
    ASSERT_EQ(ParseEPDRecord(c.line, &record), nullptr);
    EXPECT_EQ(record.fen, c.fen);
    EXPECT_EQ(record.type, c.type);
    EXPECT_EQ(record.moves, c.moves);
    EXPECT_EQ(record.has_id, c.has_id);
    EXPECT_EQ(record.title, c.title);
  }
}

TEST(ParseEPDRecord, RefusesRecordsThatAreNotFenPositions) {
  struct Case {
    const char *line;
    const char *reason;
  };
  // The reasons depend on which check fails. A bm with no move after it counts as a missing field,
  // a rank such as 5PPPP fails because 5 + 4 makes nine files, and a placement without a side to
  // move is not FEN text at all.
  const Case cases[] = {
      {"", "am/bm field missing"},
      {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - id \"no operation\";", "am/bm field missing"},
      {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - bm", "am/bm field missing"},
      {"!rm -rf ~ bm e4;", "position is not FEN text"},
      {"quit bm e4;", "position is not FEN text"},
      {"log off bm e4;", "position is not FEN text"},
      {"8/8/8 w - - bm e4;", "position is not FEN text"},
      {"6k1/5ppp/8/8/8/8/5PPPP/3R2K1 w - - bm Rd8;", "position is not FEN text"},
      {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 bm Rd8;", "position is not FEN text"},
      {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 x - - bm Rd8;", "side to move is not w or b"},
      {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w KX - bm Rd8;", "castling field is bad"},
      {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - e9 bm Rd8;", "en passant field is bad"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    SUITE_RECORD record;
    const char *reason = ParseEPDRecord(c.line, &record);
    ASSERT_NE(reason, nullptr);
    EXPECT_STREQ(reason, c.reason);
    // A refusal leaves no partial position behind, even when only the last field is bad, as with
    // e9.
    EXPECT_TRUE(record.fen.empty());
  }
}

// The line built here is 5436 characters long: 28 for the position and bm, 2400 for the moves and
// 3008 for the id. Exact sizes are expected, so silent truncation would fail as well as an
// overrun.
TEST(ParseEPDRecord, LongRecordsStayWithinTheirTables) {
  std::string line = "4k3/8/8/8/8/8/8/4K3 w - - bm";
  for (int i = 0; i < 600; i++) line += " Kd2";
  line += "; id \"" + std::string(3000, 't') + "\";";
  SUITE_RECORD record;
  ASSERT_EQ(ParseEPDRecord(line.c_str(), &record), nullptr);
  EXPECT_EQ(record.moves.size(), 600u);
  EXPECT_EQ(record.title.size(), 3000u);
}

TEST(ParseFenPlacement, ReadsBoardsOfEightByEight) {
  signed char board[64];
  ASSERT_TRUE(ParseFenPlacement("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", board));
  // White men are positive, black men negative and empty squares 0. FEN lists rank 8 first, so a
  // board read upside down would fail here, and one with mirrored files would have a queen on E1.
  EXPECT_EQ(board[A1], rook);
  EXPECT_EQ(board[E1], king);
  EXPECT_EQ(board[D8], -queen);
  EXPECT_EQ(board[H7], -pawn);
  EXPECT_EQ(board[E4], 0);
  // Too few or too many ranks, ranks of seven or nine files, an unknown letter, and a trailing
  // space after a short last rank.
  for (const char *bad :
       {"", "8/8/8/8/8/8/8", "8/8/8/8/8/8/8/8/8", "9/8/8/8/8/8/8/8", "7/8/8/8/8/8/8/8",
        "ppppppppp/8/8/8/8/8/8/8", "x7/8/8/8/8/8/8/8", "4k3/8/8/8/8/8/8/4K2 "})
    EXPECT_FALSE(ParseFenPlacement(bad, board)) << bad;
}

TEST(SolutionMarks, LastMarkDecidesTheType) {
  struct Case {
    Words words;
    int type;
    Words stripped;
  };
  const Case cases[] = {
      {{"Nf3", "e4"}, 0, {"Nf3", "e4"}},    {{"Qxb7?"}, 1, {"Qxb7"}},
      {{"Ra7", "Rb7!"}, 0, {"Ra7", "Rb7"}}, {{"e4?", "d4!"}, 0, {"e4", "d4"}},
      {{"d4!", "e4?"}, 1, {"d4", "e4"}},
  };
  // Each case is copied because SolutionMarks strips the marks from the words in place.
  for (Case c : cases) {
    // With "e4?" then "d4!" the later mark wins and gives 0; the reverse order gives 1. Words
    // without marks give 0.
    EXPECT_EQ(SolutionMarks(&c.words), c.type);
    EXPECT_EQ(c.words, c.stripped);
  }
}

TEST(SplitWords, SplitsAtRunsOfDelimiters) {
  // The slash is not in the delimiter set, so a path stays one word, and the adjacent ";=" yields
  // no empty word between "b/c.epd" and "3".
  EXPECT_EQ(SplitWords("  test  /a b/c.epd;=3 ", " \t;="), (Words{"test", "/a", "b/c.epd", "3"}));
  EXPECT_TRUE(SplitWords(" ;; ", " ;").empty());
}

}  // namespace
