// The epd commands that use the engine's game: its PGN text, loading a record
// as the game position, and the analysis of an EPD file by the search.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "support/program.h"

namespace {

const char kFault[] = "EG fault: a problem occurred during ";
const char kPgnExtract[] = "/usr/games/pgn-extract";

std::string RunIn(const TempDir &dir, const std::string &input) {
  const RUN_RESULT result = RunProgram(dir.path(), input);
  EXPECT_EQ(result.status, 0) << result.out;
  return result.out;
}

bool Has(const std::string &out, const std::string &text) {
  return out.find(text) != std::string::npos;
}

const char kTags[] =
    "[Event \"\"]\n[Site \"\"]\n[Date \"\"]\n[Round \"\"]\n[White \"\"]\n[Black \"\"]\n";

TEST(EpdGlueGame, PgnOfTheCurrentGameOnly) {
  TempDir dir;
  // The engine answers e4; the takeback leaves that answer's record in the
  // game-history file, beyond the current game.
  const std::string out = RunIn(dir,
                                "sd 1\ne4\nundo\nepddpgn\nepdspgn one.pgn\nepdapgn two.pgn\n"
                                "epdapgn two.pgn\nepdstpv Result 1-0\nepddpgn\n"
                                "setboard 4k3/8/8/8/8/8/4P3/4K3 b - - 0 1\nepddpgn\nquit\n");
  const std::string game = std::string(kTags) + "[Result \"\"]\n\n1. e4 *\n\n";
  EXPECT_TRUE(Has(out, game)) << out;
  EXPECT_TRUE(Has(out, std::string(kTags) + "[Result \"1-0\"]\n\n1. e4 *\n\n"));
  EXPECT_EQ(dir.Read("one.pgn"), game);
  EXPECT_EQ(dir.Read("two.pgn"), game + game);
  // A game from a set-up position cannot be replayed from the initial position.
  EXPECT_EQ(Occurrences(out, std::string(kFault) + "epddpgn processing"), 1);
  const std::string count = std::string(kPgnExtract) + " -s " + dir.File("two.pgn") + " -o " +
                            dir.File("checked.pgn") + " 2>" + dir.File("errors");
  EXPECT_EQ(system(count.c_str()), 0);
  EXPECT_EQ(dir.Read("errors"), "");
  EXPECT_EQ(Occurrences(dir.Read("checked.pgn"), "1. e4 *"), 2);
}

// The game's PGN is replayed from the standard initial position, so a game
// begun from a loaded record has none: each PGN command says so before its
// fault line, and writes no file; a game begun from a record of the initial
// position itself is written, and pgn-extract reads it.
TEST(EpdGlueGame, PgnOnlyOfAGameBegunAtTheInitialPosition) {
  TempDir dir;
  dir.Write("records.epd",
            "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq -\n"
            "rnbqkbnr/pppppppp/8/8/8/8/1PPPPPPP/RNBQKBNR w KQkq -\n"
            "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -\n");
  const std::string out = RunIn(dir,
                                "sd 1\nepdlrec records.epd 1\nBb5\nepddpgn\nepdspgn s.pgn\n"
                                "epdapgn a.pgn\n"
                                // No move yet, and none that fails to replay.
                                "epdlrec records.epd 2\nepddpgn\n"
                                "epdlrec records.epd 3\ne4\nepdspgn start.pgn\nquit\n");
  const std::string cause =
      "Can't write the game as PGN: it did not begin at the standard initial position\n";
  for (const char *command : {"epddpgn", "epdspgn", "epdapgn"})
    EXPECT_TRUE(Has(out, cause + kFault + command + " processing\n")) << command << "\n" << out;
  EXPECT_EQ(Occurrences(out, cause), 4);
  EXPECT_FALSE(dir.Exists("s.pgn"));
  EXPECT_FALSE(dir.Exists("a.pgn"));
  const std::string check = std::string(kPgnExtract) + " -s " + dir.File("start.pgn") + " -o " +
                            dir.File("checked.pgn") + " 2>" + dir.File("errors");
  EXPECT_EQ(system(check.c_str()), 0);
  EXPECT_EQ(dir.Read("errors"), "");
  EXPECT_EQ(Occurrences(dir.Read("checked.pgn"), "1. e4 "), 1) << dir.Read("start.pgn");
}

// Each refused load names its cause before the fault line, and leaves the
// position loaded before it.
TEST(EpdGlueGame, LoadsOnlyLegalRecords) {
  TempDir dir;
  dir.Write("records.epd",
            "4k3/8/8/8/8/8/8/4K2R w K - hmvc 12; fmvn 30;\n"
            "8/8/8/8/8/8/8/4K3 w - -\n"      // no black king
            "4k3/8/8/8/8/8/8/2K1K3 w - -\n"  // two white kings
            "4k2P/8/8/8/8/8/8/4K3 w - -\n"   // a pawn on the eighth rank
            "4k3/8/8/8/8/8/8/r3K3 b - -\n"   // the side not to move in check
            "not a record\n");
  const struct {
    const char *file, *number, *cause;
  } refused[] = {
      {"records.epd", "2", "Record 2 of records.epd holds an illegal position\n"},
      {"records.epd", "3", "Record 3 of records.epd holds an illegal position\n"},
      {"records.epd", "4", "Record 4 of records.epd holds an illegal position\n"},
      {"records.epd", "5", "Record 5 of records.epd holds an illegal position\n"},
      {"records.epd", "6", "Record 6 of records.epd is not an EPD record\n"},
      {"records.epd", "7", "records.epd has no record 7\n"},
      {"records.epd", "0", "The record number must be a number from 1 up.\n"},
      {"records.epd", "-1", "The record number must be a number from 1 up.\n"},
      {"records.epd", "x", "The record number must be a number from 1 up.\n"},
      {"missing.epd", "1", "Can't open missing.epd for reading\n"},
  };
  std::string input = "epdlrec records.epd 1\nepdshow\n";
  for (const auto &load : refused)
    input += "epdlrec " + std::string(load.file) + " " + load.number + "\n";
  const std::string out = RunIn(dir, input + "epdshow\nquit\n");
  for (const auto &load : refused)
    EXPECT_TRUE(Has(out, std::string(load.cause) + kFault + "epdlrec processing\n"))
        << load.number << "\n"
        << out;
  EXPECT_EQ(Occurrences(out, std::string(kFault) + "epdlrec processing"), 10);
  EXPECT_EQ(Occurrences(out, "4k3/8/8/8/8/8/8/4K2R w K -\n"), 2) << out;
  EXPECT_TRUE(Has(out, "White(30): ")) << out;  // the record's move number
}

// Castling rights cross from a record into the engine's game (written back
// by savepos) and from the engine's game into the kit (epdshow) unchanged.
TEST(EpdGlueGame, CastlingRightsCrossUnchanged) {
  TempDir dir;
  const char kBoard[] = "r3k2r/8/8/8/8/8/8/R3K2R";
  const std::vector<std::string> rights = {"Kq", "Qk", "KQkq", "kq", "Q"};
  std::string input;
  for (size_t i = 0; i < rights.size(); i++) {
    const std::string record = std::string(kBoard) + " w " + rights[i] + " -";
    dir.Write("r" + std::to_string(i) + ".epd", record + "\n");
    input += "epdlrec r" + std::to_string(i) + ".epd 1\nsavepos p" + std::to_string(i) + "\n";
    input += "setboard " + std::string(kBoard) + " b " + rights[i] + " - 0 1\nepdshow\n";
  }
  const std::string out = RunIn(dir, input + "quit\n");
  for (size_t i = 0; i < rights.size(); i++) {
    const std::string saved = dir.Read("p" + std::to_string(i));
    EXPECT_EQ(saved.rfind("setboard " + std::string(kBoard) + " w " + rights[i] + " -", 0), 0u)
        << rights[i] << ": " << saved;
    EXPECT_TRUE(Has(out, std::string(kBoard) + " b " + rights[i] + " -\n")) << rights[i];
  }
}

TEST(EpdGlueAnalysis, WritesResultFieldsForEachRecord) {
  TempDir dir;
  dir.Write("in.epd",
            "r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - bm Nf6+; id \"mate in "
            "2\"; pm Bxf7+; pv Bxf7+ Kxf7;\n"
            "R5k1/5ppp/8/8/8/8/8/6K1 b - - id \"mated\";\n");
  const std::string out = RunIn(dir, "sd 4\nepdpfga in.epd out.epd\nepdpflc out.epd\nquit\n");
  EXPECT_TRUE(Has(out, "PFGA: EPD record: 1   ID: mate in 2\n")) << out;
  EXPECT_TRUE(Has(out, "PFGA: EPD record: 2   ID: mated\n"));
  const std::vector<std::string> lines = [&] {
    std::vector<std::string> result;
    std::stringstream text(dir.Read("out.epd"));
    for (std::string line; std::getline(text, line);) result.push_back(line);
    return result;
  }();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(std::regex_match(
      lines[0],
      std::regex("r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - acd 4; "
                 "acn [1-9][0-9]*; acs [1-9][0-9]*; bm Nf6\\+; ce 32764; id \"mate in 2\"; "
                 "pv Nf6\\+ gxf6 Bxf7#;")))
      << lines[0];
  EXPECT_EQ(lines[1],
            "R5k1/5ppp/8/8/8/8/8/6K1 b - - acd 1; acn 1; acs 1; ce -32767; id \"mated\"; pv;");
  EXPECT_FALSE(Has(out, "PFLC:"));  // the mate found is the best move
  EXPECT_FALSE(Has(out, kFault));
  // The log file holds the progress lines too.
  EXPECT_TRUE(Has(dir.Read("log.001"), "PFGA: EPD record: 2   ID: mated\n"));
}

TEST(EpdGlueAnalysis, RefusesBadFiles) {
  TempDir dir;
  dir.Write("in.epd", "4k3/8/8/8/8/8/8/4K3 w - -\n8/8/8/8/8/8/8/4K3 w - -\n");
  dir.Write("bad.epd", "not a record\n");
  const std::string out = RunIn(dir,
                                "sd 1\nepdpfga missing.epd out.epd\nepdpfga in.epd in.epd\n"
                                "epdpfga in.epd out.epd\nepdpfga bad.epd bad.out\nquit\n");
  EXPECT_TRUE(Has(out, "Can't open missing.epd for reading\n"));
  EXPECT_TRUE(Has(out, "The output file in.epd is the input file\n"));
  EXPECT_EQ(Occurrences(out, std::string(kFault) + "epdpfga processing"), 4);
  // The legal record before the illegal one is kept.
  const std::string kept = dir.Read("out.epd");
  EXPECT_EQ(kept.rfind("4k3/8/8/8/8/8/8/4K3 w - - acd ", 0), 0u) << kept;
  EXPECT_EQ(Occurrences(kept, "\n"), 1);
  EXPECT_EQ(dir.Read("bad.out"), "");
  EXPECT_EQ(dir.Read("in.epd"), "4k3/8/8/8/8/8/8/4K3 w - -\n8/8/8/8/8/8/8/4K3 w - -\n");
}

}  // namespace
