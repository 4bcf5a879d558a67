// The annotator's pieces inside the engine: assessment bands, escapes, board
// diagrams, move lines and the reading of the command's words.
#include "tools/annotate_output.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "board/board.h"
#include "globals.h"
#include "support/engine_started.h"
#include "support/program.h"
#include "tools/annotate.h"

namespace {

// What write puts into a file.
template <typename WRITE>
std::string Written(WRITE write) {
  FILE *file = tmpfile();
  write(file);
  // Going from writing to reading on one stream needs a reposition; this also starts the read at
  // the first byte.
  rewind(file);
  std::string text;
  for (int c; (c = getc(file)) != EOF;) text += (char)c;
  fclose(file);
  return text;
}

// One score, the side to move, and the sign expected in each of the three output forms.
struct NAG_CASE {
  int value, wtm;
  const char *pgn, *html, *tex;
};

// The score is from the side to move, the sign from White's view: 200 with Black to move is -200
// for White, hence $19. The cases sit on both sides of the edges at 30, 70 and 150, each edge
// belonging to the milder band.
TEST(AnnotateOutput, AssessmentBandsAndTheirEdges) {
  const NAG_CASE cases[] = {
      {151, 1, "$18", "+-", "\\wdecisive"},  {150, 1, "$16", "+/-", "\\wupperhand"},
      {71, 1, "$16", "+/-", "\\wupperhand"}, {70, 1, "$14", "+=", "\\wbetter"},
      {31, 1, "$14", "+=", "\\wbetter"},     {30, 1, "$10", "=", "\\equal"},
      {-30, 1, "$10", "=", "\\equal"},       {-31, 1, "$15", "=+", "\\bbetter"},
      {-70, 1, "$15", "=+", "\\bbetter"},    {-150, 1, "$17", "-/+", "\\bupperhand"},
      {-151, 1, "$19", "-+", "\\bdecisive"}, {200, 0, "$19", "-+", "\\bdecisive"},
      {-40, 0, "$14", "+=", "\\wbetter"},
  };
  for (const NAG_CASE &c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + (c.wtm ? " white" : " black"));
    // The last two arguments choose the form: neither for PGN, the first for HTML, the second for
    // TeX.
    EXPECT_STREQ(AnnotateVtoNAG(c.value, c.wtm, 0, 0), c.pgn);
    EXPECT_STREQ(AnnotateVtoNAG(c.value, c.wtm, 1, 0), c.html);
    EXPECT_STREQ(AnnotateVtoNAG(c.value, c.wtm, 0, 1), c.tex);
  }
}

TEST(AnnotateOutput, SpecialCharactersAreEscapedForEachForm) {
  // Quotation marks stay as they are in HTML text.
  EXPECT_EQ(EscapeHTML("A & <b>B</b> \"c\""), "A &amp; &lt;b&gt;B&lt;/b&gt; \"c\"");
  // The braces that end the long replacements must not be escaped in turn, which a second pass
  // over the result would do.
  EXPECT_EQ(EscapeTeX("&%$#_{}~^\\x"),
            "\\&\\%\\$\\#\\_\\{\\}\\textasciitilde{}\\textasciicircum{}\\textbackslash{}x");
  // Only the quotation mark and the backslash change; the forward slash stays.
  EXPECT_EQ(EscapePGN("say \"hi\" \\o/"), "say \\\"hi\\\" \\\\o/");
  EXPECT_EQ(EscapeTeX("Qxf7#"), "Qxf7\\#");
}

class AnnotateDiagram : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { StartEngineOnce(); }
  // a1 and h1 empty, a knight on the light b1, the black king on the light e8.
  void SetUp() override { SetBoardFromText(block[0], "4k3/8/8/8/8/8/8/1N2K3 b - -", 0); }
};

TEST_F(AnnotateDiagram, HtmlCellsShowSquareColourAndPiece) {
  const std::string html = Written([](FILE *out) { AnnotatePositionHTML(block[0], 0, out); });
  // A picture name gives the square's colour first, then the man's colour and letter: wwn is a
  // white knight on a light square. Empty squares end in sq, and a1 is dark.
  const std::string a1 =
      "<TD><IMG ALT=\" \" SRC=\"bitmaps/bsq.gif\"></TD>\n"
      "<TD><IMG ALT=\"N\" SRC=\"bitmaps/wwn.gif\"></TD>\n";
  EXPECT_NE(html.find(a1), std::string::npos) << html;
  // The last cell before the table closes is h1, light and empty.
  EXPECT_NE(html.find("<TD><IMG ALT=\" \" SRC=\"bitmaps/wsq.gif\"></TD>\n</TR>\n\n</TABLE>"),
            std::string::npos);
  // Black men carry a star in the ALT text.
  EXPECT_NE(html.find("<TD><IMG ALT=\"*K\" SRC=\"bitmaps/wbk.gif\"></TD>"), std::string::npos);
  EXPECT_EQ(Occurrences(html, "<TD>"), 64);
  EXPECT_NE(html.find("</TABLE>\n<H2>Black to move.</H2>\n<BR>\n"), std::string::npos);
}

TEST_F(AnnotateDiagram, TexRowsMarkDarkEmptySquares) {
  // Passes 1 although the position was set with Black to move, so the caption must follow the
  // argument.
  const std::string tex = Written([](FILE *out) { AnnotatePositionTeX(block[0], 1, out); });
  // Rows run from a to h: the eighth rank starts with light a8, a blank, then dark b8, a star. A
  // man replaces the mark of its square.
  EXPECT_EQ(tex.rfind("\\begin{diagram}\n\\board\n   { * *k* *}\n", 0), 0u) << tex;
  EXPECT_NE(tex.find("   {*N* K * }\n\\end{diagram}\n"), std::string::npos) << tex;
  EXPECT_NE(tex.find("{\\small White to move.\n}\n"), std::string::npos);
}

TEST(AnnotateOutput, MoveLinesOpenEndAndRenumber) {
  // With 0, White's move leaves its line open and Black's move completes it. With 1, the line is
  // numbered afresh, with dots for White's missing move, and a White move ends its line at once.
  int move_num = 0;
  const std::string lines = Written([&](FILE *out) {
    WriteMoveLine(1, 1, "e4", &move_num, out);
    WriteMoveLine(1, 0, "e5", &move_num, out);
    move_num = 1;
    WriteMoveLine(2, 0, "Nc6", &move_num, out);
    move_num = 1;
    WriteMoveLine(3, 1, "Bc4", &move_num, out);
  });
  EXPECT_EQ(lines, "  1.      e4      e5\n  2.     ...     Nc6\n  3.     Bc4\n");
  // The last call was given 1, so the call itself must have cleared it.
  EXPECT_EQ(move_num, 0);
}

struct RANGE_CASE {
  const char *text;
  int line1, line2;
};

TEST(AnnotateWords, MoveRangeForms) {
  // A missing end means 999, and b after the dash gives -1. A leading minus is a sign, not a
  // separator. A huge start is capped at 100000, and an end below the start is kept.
  const RANGE_CASE cases[] = {
      {"5-10", 5, 10},  {"5", 5, 999}, {"5-b", 5, -1},  {"b", 1, 999},
      {"12-", 12, 999}, {"x", 1, 999}, {"-5", -5, 999}, {"99999999999-3", 100000, 3},
  };
  for (const RANGE_CASE &c : cases) {
    int line1 = 0, line2 = 0;
    ParseMoveRange(c.text, &line1, &line2);
    EXPECT_EQ(line1, c.line1) << c.text;
    EXPECT_EQ(line2, c.line2) << c.text;
  }
}

// One settings object serves all three calls, so values left from an earlier call would show up in
// the later checks.
TEST(AnnotateWords, FormUnitsSideAndCount) {
  ANNOTATE_SETTINGS s;
  ASSERT_EQ(
      ParseAnnotateWords({"annotateh", "dir/g.pgn", "Carlsen", "12-b", "0.5", "1.25", "-3"}, &s),
      nullptr);
  EXPECT_TRUE(s.html_mode);
  EXPECT_EQ(s.output_name, "dir/g.pgn.html");
  // A third word that is not a choice of colours is taken as a player's name and leaves colors
  // empty.
  EXPECT_EQ(s.pname, "Carlsen");
  EXPECT_EQ(s.colors, "");
  EXPECT_EQ(s.line1, 12);
  EXPECT_EQ(s.line2, -1);
  // Margin and time are given in units and kept in hundredths: 0.5 becomes 50 and 1.25 becomes
  // 125.
  EXPECT_EQ(s.annotate_margin, 50);
  EXPECT_EQ(s.annotate_search_time_limit, 125);
  EXPECT_EQ(s.best_moves, -3);

  ASSERT_EQ(ParseAnnotateWords({"annotatet", "g.pgn", "wb", "1", "-0.255", "nan"}, &s), nullptr);
  EXPECT_TRUE(s.latex);
  EXPECT_EQ(s.output_name, "g.pgn.tex");
  EXPECT_EQ(s.colors, "wb");
  EXPECT_EQ(s.annotate_margin, -25);  // truncated toward zero
  // A time that is not a number counts as zero rather than being refused.
  EXPECT_EQ(s.annotate_search_time_limit, 0);
  // The count was left out here, so it returns to 1 from the -3 of the call before.
  EXPECT_EQ(s.best_moves, 1);

  // An abbreviated command word writes PGN; huge values stay in range.
  ASSERT_EQ(ParseAnnotateWords({"ann", "g.pgn", "b", "1", "1e300", "1e300", "100"}, &s), nullptr);
  EXPECT_FALSE(s.html_mode || s.latex);
  EXPECT_EQ(s.output_name, "g.pgn.can");
  EXPECT_GT(s.annotate_margin, 0);
  // A limit under this bound can be tripled without overflowing a 32-bit integer.
  EXPECT_LT(s.annotate_search_time_limit, INT32_MAX / 3);
}

TEST(AnnotateWords, RefusedWords) {
  ANNOTATE_SETTINGS s;
  // In turn: the time is missing, the count is above the 100 accepted earlier, the count is far
  // below zero, and a letter trails the number.
  const std::vector<std::vector<std::string>> refused = {
      {"annotate", "g.pgn", "w", "1", "0.5"},
      {"annotate", "g.pgn", "w", "1", "0.5", "1", "101"},
      {"annotate", "g.pgn", "w", "1", "0.5", "1", "-500"},
      {"annotate", "g.pgn", "w", "1", "0.5", "1", "3x"},
  };
  for (const auto &words : refused)
    EXPECT_NE(ParseAnnotateWords(words, &s), nullptr) << words.back();
}

}  // namespace
