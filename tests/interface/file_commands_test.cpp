// The file commands run by the program itself: games saved and read back
// (pgn-extract judges the files and their final positions), positions saved
// and set up again, command files in order with the lines already typed,
// bad and dangerous file names, the log and the help file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/program.h"

namespace {

const std::string kPgnExtract = "/usr/games/pgn-extract";

// The final positions pgn-extract finds in a PGN file, one FEN per game;
// empty when it reports anything on its error stream.
std::vector<std::string> PgnExtractFinalPositions(const std::string &file) {
  TempDir scratch;
  const std::string errors = scratch.File("errors");
  std::string command = kPgnExtract + " -s -F '" + file + "' 2>'" + errors + "'";
  FILE *p = popen(command.c_str(), "r");
  std::string out;
  char chunk[4096];
  for (size_t n; (n = fread(chunk, 1, sizeof(chunk), p)) > 0;) out.append(chunk, n);
  int status = pclose(p);
  std::string complaints = ReadFile(errors);
  EXPECT_EQ(complaints, "") << file;
  if (status != 0 || !complaints.empty()) return {};
  std::vector<std::string> fens;
  std::regex fen("\\{ \"([^\"]*)\" \\}");
  for (std::sregex_iterator i(out.begin(), out.end(), fen), end; i != end; ++i)
    fens.push_back((*i)[1]);
  return fens;
}

// The first three fields of a FEN text (placement, side, castling), with
// "-" for no castling.
std::string Fields(const std::string &fen) {
  std::regex fields("\\s*(\\S+)\\s+([wb])\\s+(\\S+)");
  std::smatch m;
  if (!std::regex_search(fen, m, fields)) return "?";
  return m.str(1) + " " + m.str(2) + " " + m.str(3);
}

// The position of the last "setboard" line of the output.
std::string LastSavedPosition(const std::string &out) {
  size_t at = out.rfind("setboard ");
  if (at == std::string::npos) return "";
  std::string line = out.substr(at + 9, out.find('\n', at) - at - 9);
  // Castling absent: savepos writes " -" after the side's blank.
  return Fields(std::regex_replace(line, std::regex(" ([wb])  -"), " $1 -"));
}

TEST(FileCommands, ForceGameWithTakeBacksIsSavedAndReadBack) {
  TempDir dir;
  RUN_RESULT game = RunProgram(dir.path(),
                               "xboard\nforce\ne4\nc5\nNf3\nd6\nd4\ncxd4\nNxd4\nNf6\nNc3\na6\n"
                               "Be3\ne5\nundo\nremove\ne6\nf4\nb5\nsavegame g.pgn\nsavepos\n"
                               "quit\n");
  ASSERT_EQ(game.status, 0) << game.out;
  std::vector<std::string> fens = PgnExtractFinalPositions(dir.File("g.pgn"));
  ASSERT_EQ(fens.size(), 1u) << dir.Read("g.pgn");
  EXPECT_EQ(Fields(fens[0]), LastSavedPosition(game.out));
  EXPECT_NE(dir.Read("g.pgn").find("5. Nc3 e6 6. f4 b5"), std::string::npos) << dir.Read("g.pgn");
  RUN_RESULT read = RunProgram(dir.path(), "read g.pgn\nsavepos\nquit\n");
  EXPECT_EQ(LastSavedPosition(read.out), Fields(fens[0])) << read.out;
  EXPECT_NE(read.out.find("NOTICE: 54 moves to next time control"), std::string::npos);
}

// A game read with a Result tag that is no PGN result is saved unfinished,
// "*" in its tag and at its end; a PGN result is kept.
TEST(FileCommands, SavedResultIsAlwaysAPgnResult) {
  const struct {
    const char *tag, *saved;
  } cases[] = {{"abc", "*"}, {"1-0 (time)", "*"}, {"1/2-1/2", "1/2-1/2"}};
  for (const auto &c : cases) {
    TempDir dir;
    dir.Write("in.pgn",
              std::string("[Event \"e\"]\n[Result \"") + c.tag + "\"]\n\n1. e4 e5 2. Nf3 *\n");
    RunProgram(dir.path(), "read in.pgn\nsavegame out.pgn\nquit\n");
    const std::string saved = dir.Read("out.pgn");
    EXPECT_EQ(PgnExtractFinalPositions(dir.File("out.pgn")).size(), 1u) << c.tag << "\n" << saved;
    EXPECT_NE(saved.find(std::string("[Result \"") + c.saved + "\"]"), std::string::npos) << saved;
    EXPECT_NE(saved.find(std::string("2. Nf3 ") + c.saved + "\n"), std::string::npos) << saved;
  }
}

TEST(FileCommands, SavedPositionIsSetUpAgainByInput) {
  TempDir dir;
  const std::string fen = "r3k2r/8/8/3pP3/8/8/8/R3K2R w Kq d6";
  RUN_RESULT run = RunProgram(dir.path(), "setboard " + fen +
                                              "\nsavepos p.txt\nnew\ninput p.txt\n"
                                              "savepos\nsavepos *\nsavegame\nquit\n");
  EXPECT_EQ(dir.Read("p.txt"), "setboard " + fen + "\nexit\n");
  EXPECT_NE(run.out.find("setboard " + fen + "\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("[FEN \"" + fen + " 0 1\"]\n[SetUp \"1\"]"), std::string::npos) << run.out;
}

// A game from a set-up without castling rights, and one that Black began, are
// saved with a FEN tag of all six fields: pgn-extract accepts each, and it
// and "read" reach the game's final position.
TEST(FileCommands, GamesFromASetUpAreSavedForOtherPrograms) {
  const struct {
    const char *start, *moves, *tag;
  } cases[] = {
      {"setboard 4k3/8/8/8/8/8/4P3/4K3 b - - 0 1", "Kd7\ne4\nKe6\n",
       "[FEN \"4k3/8/8/8/8/8/4P3/4K3 b - - 0 1\"]"},
      {"black\nforce", "e5\nNf3\nNc6\n",
       "[FEN \"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1\"]"},
  };
  for (const auto &c : cases) {
    TempDir dir;
    RUN_RESULT game = RunProgram(dir.path(), std::string("xboard\nforce\n") + c.start + "\n" +
                                                 c.moves + "savegame g.pgn\nsavepos\nquit\n");
    const std::string pgn = dir.Read("g.pgn");
    EXPECT_NE(pgn.find(c.tag), std::string::npos) << pgn;
    std::vector<std::string> fens = PgnExtractFinalPositions(dir.File("g.pgn"));
    ASSERT_EQ(fens.size(), 1u) << pgn;
    EXPECT_EQ(Fields(fens[0]), LastSavedPosition(game.out)) << pgn;
    RUN_RESULT read = RunProgram(dir.path(), "read g.pgn\nsavepos\nquit\n");
    EXPECT_EQ(LastSavedPosition(read.out), Fields(fens[0])) << read.out;
  }
}

// Each game of a file of varied PGN, read by "read", ends where pgn-extract
// says it ends.
TEST(FileCommands, ReadReachesTheFinalPositionsOfPgnExtract) {
  const std::string source = TestData("pgn/varied.pgn");
  std::vector<std::string> fens = PgnExtractFinalPositions(source);
  ASSERT_EQ(fens.size(), 5u);
  TempDir dir;
  const std::string text = ReadFile(source);
  std::vector<std::string> games;
  for (size_t at = text.find("[Event "); at != std::string::npos;) {
    size_t next = text.find("[Event ", at + 1);
    games.push_back(text.substr(at, next == std::string::npos ? next : next - at));
    at = next;
  }
  ASSERT_EQ(games.size(), fens.size());
  for (size_t i = 0; i < games.size(); i++) {
    dir.Write("game.pgn", games[i]);
    RUN_RESULT run = RunProgram(dir.path(), "read game.pgn\nsavepos\nquit\n");
    EXPECT_EQ(LastSavedPosition(run.out), Fields(fens[i])) << games[i] << run.out;
  }
}

TEST(FileCommands, ReadStopsAtAnIllegalMoveAndNamesItsLine) {
  TempDir dir;
  dir.Write("bad.pgn", "[Event \"x\"]\n\n1. e4 e5\n2. Nf3 Qh9 3. Bc4 *\n");
  RUN_RESULT run = RunProgram(dir.path(), "read bad.pgn\nsavepos\nread none.pgn\nquit\n");
  EXPECT_NE(run.out.find("Illegal move: Qh9 (line 4)"), std::string::npos) << run.out;
  EXPECT_EQ(LastSavedPosition(run.out), "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq");
  EXPECT_NE(run.out.find("file none.pgn does not exist."), std::string::npos);
}

// A command file's lines run before lines standard input has already
// delivered; "exit" and a nested "input" end the file they are in.
TEST(FileCommands, CommandFilesComeBeforeLinesAlreadyTyped) {
  TempDir dir;
  dir.Write("a.txt", "perft 1\nexit\nperft 3\n");
  dir.Write("b.txt", "input c.txt\nperft 3\n");
  dir.Write("c.txt", "perft 1");  // no newline at its end
  for (const char *file : {"a.txt", "b.txt"}) {
    RUN_RESULT run = RunProgram(dir.path(), std::string("input ") + file + "\nperft 2\nquit\n");
    EXPECT_EQ(run.status, 0) << file;
    size_t one = run.out.find("total moves=20 "), two = run.out.find("total moves=400 ");
    ASSERT_NE(one, std::string::npos) << file << run.out;
    EXPECT_LT(one, two) << file << run.out;
    EXPECT_EQ(run.out.find("total moves=8902 "), std::string::npos) << file << run.out;
  }
}

// A file that inputs itself, or two that input each other, stop at the
// nesting limit with a message that names the file; what standard input had
// delivered already still runs, and a ping typed afterwards is answered.
TEST(FileCommands, CommandFilesThatInputThemselvesStop) {
  TempDir dir;
  dir.Write("self.txt", "echo\ninput self.txt\n");
  dir.Write("a.txt", "input b.txt\n");
  dir.Write("b.txt", "input a.txt");  // no newline at its end
  const struct {
    const char *file, *refused;
  } cases[] = {{"self.txt", "ERROR.  self.txt not read"}, {"a.txt", "ERROR.  a.txt not read"}};
  for (const auto &c : cases) {
    RUN_RESULT run =
        RunProgram(dir.path(), std::string("input ") + c.file + "\nperft 1\nquit\n", {}, 20);
    EXPECT_EQ(run.status, 0) << c.file << run.out;
    const size_t refused = run.out.find(c.refused);
    ASSERT_NE(refused, std::string::npos) << c.file << run.out;
    EXPECT_NE(run.out.find("total moves=20 ", refused), std::string::npos) << c.file << run.out;

    EngineProcess engine({}, dir.path());
    engine.Send(std::string("input ") + c.file);
    EXPECT_NE(engine.ExpectContaining(c.refused), EngineProcess::kTimeout) << engine.Transcript();
    engine.Send("ping 7");
    EXPECT_NE(engine.ExpectContaining("pong 7"), EngineProcess::kTimeout) << engine.Transcript();
    EXPECT_EQ(engine.CloseAndWait(), 0);
  }
}

// Command files that end give their place in the chain back: more files one
// after another than the nesting limit all run.
TEST(FileCommands, CommandFilesOneAfterAnotherAllRun) {
  TempDir dir;
  dir.Write("a.txt", "perft 1\n");
  std::string lines;
  for (int i = 0; i < 12; i++) lines += "input a.txt\n";
  RUN_RESULT run = RunProgram(dir.path(), lines + "quit\n", {}, 20);
  EXPECT_EQ(Occurrences(run.out, "total moves=20 "), 12) << run.out;
  EXPECT_EQ(run.out.find("not read"), std::string::npos) << run.out;
}

// The log and the game record this run writes are refused as command, suite
// and test files, however they are named: read as lines, the log would grow
// by each answer to its own lines without end.
TEST(FileCommands, TheRunsOwnLogAndGameRecordAreNotRead) {
  TempDir dir;
  EngineProcess engine({}, dir.path());
  const struct {
    std::string line, refused;
  } cases[] = {
      {"input log.001", "ERROR.  log.001 not read: it is the log this run writes"},
      {"test ./log.001", "ERROR.  ./log.001 not read: it is the log this run writes"},
      {"evtest " + dir.File("log.001"), "not read: it is the log this run writes"},
      {"input game.001", "ERROR.  game.001 not read: it is the game record this run writes"},
  };
  int ping = 0;
  for (const auto &c : cases) {
    engine.Send(c.line);
    EXPECT_NE(engine.ExpectContaining(c.refused), EngineProcess::kTimeout) << engine.Transcript();
    engine.Send("ping " + std::to_string(++ping));
    EXPECT_NE(engine.ExpectContaining("pong " + std::to_string(ping)), EngineProcess::kTimeout)
        << c.line << "\n"
        << engine.Transcript();
    EXPECT_LT(std::filesystem::file_size(dir.File("log.001")), 4096u) << c.line;
  }
  EXPECT_EQ(engine.CloseAndWait(), 0);
}

TEST(FileCommands, UnusableFilesAreReportedAndTheProgramGoesOn) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("sub"));
  RUN_RESULT run =
      RunProgram(dir.path(),
                 "input none.txt\ninput sub\ninput /dev/zero\nload /dev/zero x\nload none.txt x\n"
                 "read sub\nperft 1\nquit\n",
                 {}, 20);
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(Occurrences(run.out, "file none.txt does not exist."), 2) << run.out;
  EXPECT_EQ(Occurrences(run.out, "is not a file"), 4) << run.out;
  EXPECT_EQ(run.out.find("file sub does not exist."), std::string::npos) << "one error each";
  EXPECT_NE(run.out.find("total moves=20 "), std::string::npos) << run.out;
}

// Writes never truncate a file the engine is reading, and names are used as
// typed, "/" included.
TEST(FileCommands, WritesSpareOpenFilesAndKeepPathsWhole) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("sub"));
  const std::string commands = "savepos cmds.txt\nsavegame cmds.txt\nsavegame game.001\nperft 1\n";
  dir.Write("cmds.txt", commands);
  RUN_RESULT run =
      RunProgram(dir.path(), "input cmds.txt\nsavegame sub/g.pgn\nsavepos ./sub/p.txt\nquit\n");
  EXPECT_EQ(dir.Read("cmds.txt"), commands);
  EXPECT_EQ(Occurrences(run.out, "unable to open cmds.txt for write."), 2) << run.out;
  EXPECT_NE(run.out.find("unable to open game.001 for write."), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("total moves=20 "), std::string::npos) << run.out;
  EXPECT_TRUE(dir.Exists("sub/g.pgn"));
  EXPECT_TRUE(dir.Exists("sub/p.txt"));
}

TEST(FileCommands, LogNumberOffAndOn) {
  {
    TempDir dir;
    RUN_RESULT run = RunProgram(dir.path(), "quit\n", {.arguments = {"log 5", "log off"}});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(dir.Exists("game.005"));
    EXPECT_FALSE(dir.Exists("log.005")) << "log off removes the log";
  }
  {
    TempDir dir;
    RUN_RESULT run = RunProgram(dir.path(),
                                "xboard\nforce\ne4\ne5\nlog on\nNf3\nsavegame\nlog +3 tail.txt\n"
                                "log +2 log.002\nquit\n");
    EXPECT_TRUE(dir.Exists("log.002")) << run.out;
    EXPECT_NE(run.out.find("1. e4 e5 2. Nf3 *"), std::string::npos) << run.out;
    EXPECT_EQ(dir.Read("game.002").substr(0, 30), "       e4\n       e5\n      Nf3\n");
    EXPECT_NE(dir.Read("tail.txt").find("savegame"), std::string::npos) << dir.Read("tail.txt");
    EXPECT_NE(run.out.find("unable to open log.002 for write."), std::string::npos);
  }
}

// "log N FILE" writes exactly the last N lines of the log, the command's own
// line last; a word of letters counts as 0.
TEST(FileCommands, LogTailHoldsExactlyTheLastLines) {
  TempDir dir;
  RunProgram(dir.path(),
             "xboard\nforce\necho one\necho two\nlog +1 a.txt\nlog +3 b.txt\nlog x c.txt\nquit\n");
  const struct {
    const char *file, *text;
  } cases[] = {
      {"a.txt", "White(1): log +1 a.txt\n"},
      {"b.txt", "White(1): echo two\nWhite(1): log +1 a.txt\nWhite(1): log +3 b.txt\n"},
      {"c.txt", ""},
  };
  for (const auto &c : cases) EXPECT_EQ(dir.Read(c.file), c.text) << c.file;
  EXPECT_TRUE(dir.Exists("c.txt"));
}

TEST(FileCommands, PathsAreSetOnTheCommandLine) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("logs"));
  std::string long_path(60, 'x');
  RUN_RESULT run =
      RunProgram(dir.path(), "logpath late\nquit\n",
                 {.arguments = {"logpath=" + long_path, "logpath logs", "tbpath (a;b"}});
  EXPECT_TRUE(dir.Exists("logs/log.001")) << run.out;
  EXPECT_NE(run.out.find("is too long"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("multiple paths must be enclosed in ( and )"), std::string::npos);
  EXPECT_NE(run.out.find("this must be used on command line only"), std::string::npos);
}

// After start-up the log and book paths are refused and keep their values:
// the next game opens its files where they were, and "book on" looks in ".".
TEST(FileCommands, LatePathsAreRefused) {
  TempDir dir;
  RUN_RESULT run =
      RunProgram(dir.path(), "logpath nowhere\nbookpath nowhere\nsd 2\nc4\nnew\nbook on\nquit\n");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(Occurrences(run.out, "ERROR -- this must be used on command line only"), 2) << run.out;
  EXPECT_NE(run.out.find("unable to open book file [./book.bin]."), std::string::npos) << run.out;
  EXPECT_TRUE(dir.Exists("game.002")) << run.out;
}

// Without a person at a terminal the help file is shown whole: no line of the
// script is taken as the key that turns a page.
TEST(FileCommands, HelpShowsTheFileAndItsTopics) {
  TempDir dir;
  RUN_RESULT none = RunProgram(dir.path(), "help\nquit\n");
  EXPECT_NE(none.out.find("Unable to open \"varkel.hlp\" -- help unavailable"), std::string::npos);
  std::filesystem::copy_file(TestData("../../varkel.hlp"), dir.File("varkel.hlp"));
  RUN_RESULT run = RunProgram(dir.path(), "help\nhelp savepos\nhelp nothing\nperft 1\nquit\n");
  EXPECT_NE(run.out.find("  end, quit       leave the program\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("savepos [file|*]\n"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("<return> for more"), std::string::npos);
  EXPECT_NE(run.out.find("Sorry, no help available for \"nothing\""), std::string::npos);
  EXPECT_NE(run.out.find("total moves=20 "), std::string::npos);
}

TEST(FileCommands, InfoSummarisesMemoryAndTimeControl) {
  TempDir dir;
  RUN_RESULT run = RunProgram(dir.path(), "info\nlevel 0 5 2\ninfo\nquit\n");
  for (const char *line :
       {"Varkel version ", "hash table memory =         3M bytes.\n",
        "EGTB cache memory =         1M bytes.\n", "60 moves/30 minutes 0 seconds primary time",
        "30 moves/15 minutes 0 seconds secondary time", " game/5 minutes primary time control\n",
        "increment 2 seconds.\n", "learning (learn)..............1.00\n"})
    EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
}

// Without a FEN tag "read" starts from the game's start position with its own
// side to move; tag values are cut at 127 characters.
TEST(FileCommands, ReadFollowsTheSetUpStartAndTagsAreBounded) {
  TempDir dir;
  dir.Write("g.pgn", "1... Kd7 2. Kd2 *\n");
  const std::string name(300, 'n');
  RUN_RESULT run = RunProgram(dir.path(),
                              "setboard 4k3/8/8/8/8/8/4P3/4K3 b\nread g.pgn\nsavepos\n"
                              "pgn White " +
                                  name + "\ntags\nquit\n");
  EXPECT_EQ(LastSavedPosition(run.out), "8/3k4/8/8/8/8/3KP3/8 b -") << run.out;
  EXPECT_NE(run.out.find("[White \"" + name.substr(0, 127) + "\"]"), std::string::npos) << run.out;
}

// "read" without a file takes the game from standard input up to "exit"; the
// lines after it run as commands.
TEST(FileCommands, ReadTakesATypedGameUpToExit) {
  TempDir dir;
  RUN_RESULT run = RunProgram(dir.path(),
                              "read\n[Event \"typed\"]\n1. e4 e5\n2. Nf3\nexit\n"
                              "savepos\nperft 1\nquit\n");
  EXPECT_NE(run.out.find("type \"exit\" to terminate."), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("read.Black(2): "), std::string::npos) << run.out;
  EXPECT_EQ(LastSavedPosition(run.out), "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq");
  EXPECT_NE(run.out.find("total moves=29 "), std::string::npos) << run.out;
}

}  // namespace
