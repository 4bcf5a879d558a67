// The annotate commands run through the program on small games with tiny
// searches; pgn-extract judges every annotated PGN file they write.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/program.h"

namespace {

// Standard error of pgn-extract reading file: "" when it reads it cleanly.
std::string PgnExtractErrors(const std::string &file) {
  FILE *p = popen(("/usr/games/pgn-extract -s '" + file + "' 2>&1 >/dev/null").c_str(), "r");
  std::string out;
  for (int c; (c = getc(p)) != EOF;) out += (char)c;
  pclose(p);
  return out;
}

// The main lines of every game of file as pgn-extract reads them, without
// tags, comments, glyphs or variations.
std::string PgnExtractMoves(const std::string &file) {
  FILE *p = popen(
      ("/usr/games/pgn-extract -s -C -N -V --notags -w 5000 '" + file + "' 2>/dev/null").c_str(),
      "r");
  std::string out;
  for (int c; (c = getc(p)) != EOF;) out += (char)c;
  pclose(p);
  return out;
}

// The console lines of the moves that were searched ("Black(3): Nf6").
std::vector<std::string> ExaminedMoves(const std::string &out) {
  std::vector<std::string> moves;
  std::regex line("(White|Black)\\(\\d+\\): \\S+\n\n              Searching all legal moves\\.");
  for (std::sregex_iterator i(out.begin(), out.end(), line), end; i != end; ++i) {
    const std::string text = i->str();
    moves.push_back(text.substr(0, text.find('\n')));
  }
  return moves;
}

// Runs the lines in a scratch directory that holds a copy of the test game
// file name.
struct ANNOTATION {
  TempDir dir;
  RUN_RESULT run;
  ANNOTATION(const std::string &name, const std::string &lines) {
    std::filesystem::copy_file(TestData("pgn/annotate/" + name), dir.File(name));
    run = RunProgram(dir.path(), lines + "quit\n");
  }
};

TEST(Annotate, PlantedBlunderGetsABlockWithTheBetterLine) {
  ANNOTATION a("blunder.pgn", "sd 3\nannotate blunder.pgn b 1-999 0.5 0\n");
  ASSERT_EQ(a.run.status, 0) << a.run.out;
  const std::string can = a.dir.Read("blunder.pgn.can");
  // 3...Nf6 allows mate in one; the block follows the move and names a move
  // that does not lose at once.
  const std::regex block(
      "  3\\.     Bc4     Nf6\n"
      "                \\(\\{3:Mat01\\}  3\\. \\.\\.\\. Nf6 4\\. Qxf7# \\$18\\)\n"
      "                \\(\\{3:[-+]\\d+\\.\\d\\d\\}  3\\. \\.\\.\\. (?!Nf6)\\S+ "
      "[^\n]*\\$1\\d\\)\n");
  EXPECT_TRUE(std::regex_search(can, block)) << can;
  EXPECT_NE(can.find("{annotating only black moves.}\n{using a scoring margin of +0.50 pawns.}\n"),
            std::string::npos);
  EXPECT_EQ(ExaminedMoves(a.run.out),
            (std::vector<std::string>{"Black(1): e5", "Black(2): Nc6", "Black(3): Nf6"}));
  // The variation (3... g6) is searched as a suggestion for Black; the comment's
  // "3...g6" after White's move is no move for White and is skipped.
  EXPECT_TRUE(std::regex_search(
      can, std::regex("\n                \\(\\{suggested 3:[-+]\\d+\\.\\d\\d\\} g6 ")))
      << can;
  EXPECT_EQ(Occurrences(a.run.out, "Searching only the move suggested."), 1);
  EXPECT_EQ(PgnExtractErrors(a.dir.File("blunder.pgn.can")), "");
  EXPECT_EQ(PgnExtractMoves(a.dir.File("blunder.pgn.can")),
            PgnExtractMoves(a.dir.File("blunder.pgn")));
}

TEST(Annotate, AFiniteRangeSearchesExactlyItsMoves) {
  ANNOTATION a("blunder.pgn", "sd 2\nannotate blunder.pgn wb 2-3 0.5 0\n");
  EXPECT_EQ(ExaminedMoves(a.run.out), (std::vector<std::string>{"White(2): Qh5", "Black(2): Nc6",
                                                                "White(3): Bc4", "Black(3): Nf6"}))
      << a.run.out;
}

TEST(Annotate, NegativeCountRunsEveryPassAndShowsThemAll) {
  ANNOTATION a("blunder.pgn", "sd 2\nannotate blunder.pgn b 3 0 0 -3\n");
  EXPECT_EQ(Occurrences(a.run.out, "Searching all legal moves."), 3) << a.run.out;
  // Nf6 is not among the three best, so it is searched by itself, and the
  // block shows it and all three passes.
  EXPECT_EQ(Occurrences(a.run.out, "Searching only the move played in game."), 1);
  EXPECT_EQ(Occurrences(a.dir.Read("blunder.pgn.can"), "                ({2:"), 4);
}

TEST(Annotate, EachGameStartsFromItsOwnPositionAndKeepsEveryMove) {
  ANNOTATION a("two_games.pgn", "sd 2\nannotate two_games.pgn wb 1-999 0.5 0\n");
  const std::string can = a.dir.Read("two_games.pgn.can");
  // Black moves first in the FEN game; the next game starts from the normal
  // position.
  EXPECT_NE(a.run.out.find("Black(30): h6\n"), std::string::npos) << a.run.out;
  EXPECT_NE(a.run.out.find("White(1): e4\n"), std::string::npos);
  EXPECT_NE(can.find("[SetUp \"1\"]\n[FEN \"6k1/5ppp/8/8/8/8/5PPP/3R2K1 b - - 0 30\"]\n"),
            std::string::npos)
      << can;
  EXPECT_NE(can.find("\n 30.     ...      h6\n"), std::string::npos);
  EXPECT_EQ(Occurrences(can, "[FEN "), 1);
  EXPECT_NE(can.find("[Site \"Site_1 ~ ^ \\\\ 50%\"]"), std::string::npos);
  EXPECT_EQ(PgnExtractErrors(a.dir.File("two_games.pgn.can")), "");
  EXPECT_EQ(PgnExtractMoves(a.dir.File("two_games.pgn.can")),
            PgnExtractMoves(a.dir.File("two_games.pgn")));
}

TEST(Annotate, PlayerIsFollowedInWhicheverColourHePlays) {
  ANNOTATION a("two_games.pgn", "sd 2\nannotate two_games.pgn Alpha 1-999 0.5 0\n");
  EXPECT_EQ(ExaminedMoves(a.run.out), (std::vector<std::string>{"White(31): Rd8+", "Black(1): e5",
                                                                "Black(2): Nc6", "Black(3): Nf6"}))
      << a.run.out;
  EXPECT_EQ(Occurrences(a.dir.Read("two_games.pgn.can"), "{annotating for player Alpha}\n"), 2);
}

TEST(Annotate, StopAtFirstBlockEndsEveryGameThere) {
  // A negative margin writes a block at every move searched two plies deep.
  ANNOTATION a("two_games.pgn", "sd 2\nannotate two_games.pgn wb 1-b -0.01 0\n");
  const std::string can = a.dir.Read("two_games.pgn.can");
  EXPECT_EQ(ExaminedMoves(a.run.out), (std::vector<std::string>{"Black(30): h6", "White(1): e4"}))
      << a.run.out;
  EXPECT_NE(can.find(" 30.     ...      h6\n                ({2:"), std::string::npos) << can;
  EXPECT_NE(can.find("  1.      e4\n                ({2:"), std::string::npos);
  EXPECT_EQ(can.find("Rd8"), std::string::npos);
  EXPECT_EQ(can.find("Qh5"), std::string::npos);
  EXPECT_EQ(Occurrences(can, "[Event "), 2);
  EXPECT_EQ(Occurrences(can, "\n       1-0 \n"), 2);
  EXPECT_EQ(PgnExtractErrors(a.dir.File("two_games.pgn.can")), "");
}

TEST(Annotate, BrokenGameIsReportedAndTheNextGameIsWhole) {
  ANNOTATION a("broken.pgn", "sd 1\nannotate broken.pgn wb 1-999 0.5 0\n");
  const std::string can = a.dir.Read("broken.pgn.can");
  EXPECT_NE(a.run.out.find("Illegal move: Qh9 (line 9), rest of the game skipped\n"),
            std::string::npos)
      << a.run.out;
  // Two games, no head for the broken game's remaining moves.
  EXPECT_EQ(Occurrences(can, "[Event "), 2) << can;
  EXPECT_NE(can.find("  2.      c4      e6\n\n       * \n[Event \"Whole\"]"), std::string::npos);
  EXPECT_EQ(can.find("Nc3"), std::string::npos);
  EXPECT_NE(can.find("  4.   Qxf7#\n       1-0 \n"), std::string::npos);
  EXPECT_EQ(PgnExtractErrors(a.dir.File("broken.pgn.can")), "");
}

// A Result tag that is no PGN result is written "*", in the tag as at the
// end of the moves, so that PGN readers take the annotated game.
TEST(Annotate, ResultOfItsOwnMakingIsWrittenAsUnfinished) {
  for (const char *result : {"abc", "1-0 (time)"}) {
    TempDir dir;
    dir.Write("g.pgn", std::string("[Event \"x\"]\n[Result \"") + result +
                           "\"]\n\n1. e4 e5 2. Nf3 " + result + "\n");
    const RUN_RESULT run = RunProgram(dir.path(), "sd 1\nannotate g.pgn w 1 0.5 0\nquit\n");
    ASSERT_EQ(run.status, 0) << run.out;
    const std::string can = dir.Read("g.pgn.can");
    EXPECT_NE(can.find("[Result \"*\"]\n"), std::string::npos) << can;
    EXPECT_NE(can.find("\n       * \n"), std::string::npos) << can;
    EXPECT_EQ(PgnExtractErrors(dir.File("g.pgn.can")), "") << result;
  }
}

TEST(Annotate, BadWordsAndFileNamesAreRefused) {
  TempDir dir;
  dir.Write("g.pgn", "[Event \"x\"]\n\n1. e4 e5 *\n");
  const std::string fits(200, 'f'), too_long(252, 'l');
  dir.Write(fits, "1. e4 *\n");
  dir.Write(too_long, "1. e4 *\n");
  const RUN_RESULT run = RunProgram(dir.path(),
                                    "sd 1\nannotate g.pgn w 1 0.5\n"
                                    "annotate g.pgn w 1 0.5 1 500\n"
                                    "annotate missing.pgn w 1 0.5 0\n"
                                    "annotate /dev/zero w 1 0.5 0\n"
                                    "annotate " +
                                        too_long + " w 1 0.5 0\nannotate " + fits +
                                        " w 1 0.5 0\n"
                                        "annotateh g.pgn x 1 0.5 0\n"
                                        "annotate g.pgn Nobody 1 0.5 0\nquit\n");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(
      Occurrences(run.out, "usage: annotate <file> <color> <moves> <margin> <time> [nmoves]\n"), 2);
  EXPECT_NE(run.out.find("nmoves must be a whole number from -100 to 100"), std::string::npos);
  EXPECT_NE(run.out.find("unable to open missing.pgn for input\n"), std::string::npos);
  EXPECT_NE(run.out.find("/dev/zero is not a file\nunable to open /dev/zero for input\n"),
            std::string::npos);
  EXPECT_NE(run.out.find("unable to open " + too_long + ".can for output\n"), std::string::npos);
  EXPECT_NE(dir.Read(fits + ".can").find("  1.      e4\n"), std::string::npos);
  EXPECT_NE(run.out.find("invalid color specification, retry\n"), std::string::npos);
  EXPECT_NE(run.out.find("Player name doesn't match any PGN name tag, retry\n"), std::string::npos);
  // The refused colour still leaves a whole HTML document.
  EXPECT_EQ(Occurrences(dir.Read("g.pgn.html"), "</HTML>\n"), 1);
}

}  // namespace
