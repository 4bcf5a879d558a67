// The command interpreter frame: word splitting, pre-steps, the resolution
// of words by the fixed table order, and the busy rule.
#include "interface/option.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "globals.h"
#include "interface/console/console.h"
#include "support/terminal_stdin.h"

namespace {

// Drives the command interpreter inside the test process through its globals: a line goes into
// buffer, is split into args and nargs, and is looked up in option_table. Resolve stops after the
// lookup and tells which entry a line selects, while Run hands the line to Option, so that
// handlers may really run, and returns its answer code. The tests set thinking, pondering or
// xboard by hand to imitate an engine state, with no search behind it. Since that state is global,
// it has to be cleared after each test.
class Frame : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Word buffers and the tree block are allocated only where absent, so a setup done earlier in
    // the same process is kept. The trailing () zeroes each buffer, which makes it an empty
    // string.
    for (int i = 0; i < MAX_ARGS; i++)
      if (!args[i]) args[i] = new char[ARG_SIZE]();
    if (!block[0]) block[0] = new TREE();
  }
  // Runs after a failed assertion too, so a busy flag can't leak into the next test. Only these
  // three flags are covered: a test that changes other globals, such as EGTBlimit, has to put them
  // back itself.
  void TearDown() override { thinking = pondering = xboard = 0; }
  // The name of the entry the line selects ("" for none) and its index.
  static std::string Resolve(const char *line, int *index = nullptr) {
    snprintf(buffer, sizeof(buffer), "%s", line);
    // A full board in FEN has eight ranks and thus seven slashes, so more than 6 means "/" must
    // stay inside the word. With fewer, "/" separates words like a blank does.
    nargs = ReadParse(buffer, args, StrCnt(buffer, '/') > 6 ? " \t;=" : " \t;=/");
    // The lookup takes no arguments: it works on what ReadParse just left in the globals, so the
    // order matters. A negative index means no entry and must not reach the table.
    int i = OptionFind();
    if (index) *index = i;
    return i < 0 ? "" : option_table[i].name;
  }
  // The tests below expect 0 for a line that selects no entry, 1 for one that is dealt with, 2 for
  // one refused during a search and 3 for "force" during a search.
  static int Run(const char *line) {
    snprintf(buffer, sizeof(buffer), "%s", line);
    return Option(block[0]);
  }
};

TEST_F(Frame, TableHoldsEveryEntryInOrder) {
  // Adding or removing an entry changes this count and may shift the indexes checked below, which
  // pin the order that lookups depend on.
  EXPECT_EQ(option_table_size, 126);
  EXPECT_STREQ(option_table[0].name, ".");
  EXPECT_STREQ(option_table[13].name, "white");
  EXPECT_STREQ(option_table[122].name, "white");
  EXPECT_STREQ(option_table[125].name, "?");
  for (int i = 0; i < option_table_size; i++)
    EXPECT_NE(option_table[i].handler, nullptr) << option_table[i].name;
}

// The shortest form of every prefix entry selects it, and the word one
// character shorter selects something else.
TEST_F(Frame, ShortestForms) {
  struct {
    const char *word, *entry;
  } cases[] = {
      {".", "."},
      {"a", "accepted"},
      {"ad", "adaptive"},
      {"al", "alarm"},
      {"an", "analyze"},
      {"ann", "annotate"},
      {"annotateh", "annotateh"},
      {"annotatet", "annotatet"},
      {"ans", "ansi"},
      {"b", "batch"},
      {"be", "beep"},
      {"ben", "bench"},
      {"bk", "bk"},
      {"bo", "bogus"},
      {"c", "channel"},
      {"ca", "cache"},
      {"cl", "clock"},
      {"co", "computer"},
      {"d", "display"},
      {"dr", "draw"},
      {"e", "easy"},
      {"ec", "echo"},
      {"t", "title"},
      {"edi", "edit"},
      {"eg", "egtb"},
      {"en", "end"},
      {"q", "quit"},
      {"eo", "eot"},
      {"ev", "evtest"},
      {"ex", "exit"},
      {"f", "flip"},
      {"flo", "flop"},
      {"fo", "force"},
      {"g", "go"},
      {"m", "move"},
      {"h", "history"},
      {"ha", "hard"},
      {"has", "hash"},
      {"hashp", "hashp"},
      {"he", "help"},
      {"i", "ics"},
      {"in", "input"},
      {"inf", "info"},
      {"k", "kibitz"},
      {"l", "learn"},
      {"lev", "level"},
      {"li", "linelength"},
      {"lis", "list"},
      {"lo", "load"},
      {"log", "log"},
      {"s", "smpgroup"},
      {"smpm", "smpmin"},
      {"smpmt", "smpmt"},
      {"mt", "mt"},
      {"smpn", "smpnice"},
      {"smpr", "smproot"},
      {"mn", "mn"},
      {"mod", "mode"},
      {"n", "name"},
      {"ne", "new"},
      {"no", "noise"},
      {"o", "operator"},
      {"ot", "otime"},
      {"ou", "output"},
      {"p", "personality"},
      {"logp", "logpath"},
      {"boo", "bookpath"},
      {"tb", "tbpath"},
      {"perf", "perf"},
      {"perft", "perft"},
      {"pg", "pgn"},
      {"po", "ponder"},
      {"r", "random"},
      {"rat", "rating"},
      {"re", "reset"},
      {"rea", "read"},
      {"reada", "reada"},
      {"rej", "rejected"},
      {"resi", "resign"},
      {"resu", "result"},
      {"sa", "savegame"},
      {"savep", "savepos"},
      {"se", "search"},
      {"set", "settc"},
      {"setb", "setboard"},
      {"sc", "score"},
      {"sd", "sd"},
      {"sh", "show"},
      {"sk", "skill"},
      {"sn", "sn"},
      {"sp", "speech"},
      {"su", "surplus"},
      {"sw", "swindle"},
      {"ta", "tags"},
      {"te", "test"},
      {"tim", "time"},
      {"timeb", "timebook"},
      {"timel", "timeleft"},
      {"tr", "trace"},
      {"tt", "tt"},
      {"u", "usage"},
      {"v", "variant"},
      {"w", "whisper"},
      {"wi", "wild"},
      {"x", "xboard"},
      {"win", "winboard"},
      {"?", "?"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(Resolve(c.word), c.entry) << c.word;
    // "ann" must select annotate, while its shorter form "an" must select something else, here
    // analyze. One-letter words leave an empty string, which is skipped.
    std::string shorter(c.word, strlen(c.word) - 1);
    if (!shorter.empty()) {
      EXPECT_NE(Resolve(shorter.c_str()), c.entry) << shorter;
    }
  }
}

// Covers words that a prefix rule alone would not explain: "st" is an entry but "sta" selects
// nothing, "Perft" fails because case counts, and "books create x" is chosen by its second word.
TEST_F(Frame, ExactAndSpecialEntries) {
  int index;
  struct {
    const char *line, *entry;
  } cases[] = {
      {"st", "st"},
      {"sta", ""},
      {"ed", ""},
      {"bl", ""},
      {"bla", ""},
      {"black", "black"},
      {"book", "book"},
      {"bookw", "bookw"},
      {"depth 5", "depth"},
      {"dep", ""},
      {"flag", "flag"},
      {"hint", "hint"},
      {"ping 3", "ping"},
      {"post", "post"},
      {"nopost", "nopost"},
      {"protover 2", "protover"},
      {"remove", "remove"},
      {"scale", "scale"},
      {"undo", "undo"},
      {"playother", "playother"},
      {"whi", "whisper"},
      {"books create x", "create"},
      {"Perft 3", ""},
      {"e4", ""},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", "/"},
  };
  for (const auto &c : cases) EXPECT_EQ(Resolve(c.line), c.entry) << c.line;
  // Two entries are named "white", so the name can't tell them apart and the index is compared.
  // The full word stops at entry 13; the shortened "whit" passes it and reaches entry 122.
  Resolve("white", &index);
  EXPECT_EQ(index, 13);
  Resolve("whit", &index);
  EXPECT_EQ(index, 122);
}

TEST_F(Frame, WordSplitting) {
  // "=" separates words too, so this is "hash" and "16M".
  Resolve("hash=16M");
  EXPECT_EQ(nargs, 2);
  EXPECT_STREQ(args[1], "16M");
  Resolve("savegame out/g.pgn");
  EXPECT_EQ(nargs, 3) << "fewer than 7 slashes: split at /";
  Resolve("8/8/8/8/8/8/8/K1k5 w - -");
  EXPECT_STREQ(args[0], "8/8/8/8/8/8/8/K1k5");
}

// Commands that name a file get their words split without "/".
TEST_F(Frame, FileNamesKeepTheirDirectories) {
  for (const char *line : {"savegame out/dir/g.pgn", "savepos /tmp/p.fen", "evtest suites/e.epd",
                           "personality save dir/v.cpf", "log 10 dir/tail.txt"}) {
    testing::internal::CaptureStdout();
    Run(line);
    testing::internal::GetCapturedStdout();
    // Reads the words Option left behind. "out/dir/g.pgn" has just two slashes, so the slash count
    // alone would have split it; the "/" survives only if the command itself asked for another
    // split.
    std::string last = args[nargs - 1];
    EXPECT_NE(last.find('/'), std::string::npos) << line;
  }
}

TEST_F(Frame, PreStepsAndBusyRule) {
  // Empty lines, lines of separators only and "#" lines are answered before any lookup, so the
  // perft behind the "#" isn't run.
  EXPECT_EQ(Run(""), 1);
  EXPECT_EQ(Run("   ;  "), 1);
  EXPECT_EQ(Run("# perft 99"), 1);
  EXPECT_EQ(Run("e4"), 0);
  EXPECT_EQ(Run("ed"), 0);
  xboard = 1;
  EXPECT_EQ(Run("!touch never"), 1);
  xboard = 0;
  thinking = 1;
  EXPECT_EQ(Run("hash 16M"), 2);
  EXPECT_EQ(Run("perft 3"), 2);
  EXPECT_EQ(Run("bench"), 2);
  EXPECT_EQ(Run("force"), 3);
  EXPECT_EQ(Run("book create x.pgn"), 2);
  EXPECT_EQ(Run("books create x.pgn"), 2);
  EXPECT_EQ(Run("!ls"), 2);
  EXPECT_EQ(Run("log off"), 2);
  thinking = 0;
  pondering = 1;
  // Pondering refuses a new position just as thinking does, whether it comes with "setboard" or as
  // bare FEN.
  EXPECT_EQ(Run("setboard 8/8/8/8/8/8/8/K1k5 w"), 2);
  EXPECT_EQ(Run("8/8/8/8/8/8/8/K1k5 w"), 2);
}

// The table alone keeps these out of a running search (their handlers do not
// look): while the engine thinks or ponders each answers 2, "force" 3, and
// none of them changes the game or its settings.
TEST_F(Frame, BusyEntriesRunNothingDuringASearch) {
  const struct {
    const char *line;
    int code;
  } cases[] = {
      {"white", 2},
      {"black", 2},
      {"whit", 2},
      {"reset 1", 2},
      {"undo", 2},
      {"remove", 2},
      {"edit", 2},
      {"setboard 8/8/8/8/8/8/8/K1k5 b", 2},
      {"8/8/8/8/8/8/8/K1k5 b", 2},
      {"test none.epd", 2},
      {"bench", 2},
      {"annotate none.pgn b 1 1", 2},
      {"annotateh none.pgn b", 2},
      {"annotatet none.pgn b", 2},
      {"settc 10 5 5", 2},
      {"easy", 2},
      {"ponder off", 2},
      {"variant nocastle", 2},
      {"go", 2},
      {"move", 2},
      {"force", 3},
  };
  for (const bool own_time : {true, false}) {
    // The first pass has thinking set and pondering clear, the second the reverse, so each flag
    // has to block the commands by itself.
    thinking = own_time;
    pondering = !own_time;
    const int saved_wtm = wtm, saved_move_number = move_number, saved_moves = tc_moves_remaining;
    for (const auto &c : cases) {
      // Set afresh for each line to the opposite of what "easy", "ponder off" and "force" would
      // leave, so a handler that ran would show.
      ponder = 1;
      force = 0;
      testing::internal::CaptureStdout();
      const int code = Run(c.line);
      EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.line;
      EXPECT_EQ(code, c.code) << c.line;
      EXPECT_EQ(wtm, saved_wtm) << c.line;
      EXPECT_EQ(move_number, saved_move_number) << c.line;
      EXPECT_EQ(tc_moves_remaining, saved_moves) << c.line;
      EXPECT_EQ(ponder, 1) << c.line;
      EXPECT_EQ(force, 0) << c.line;
    }
  }
}

// The tablebase cache, a registry that is built anew and the time-control
// test wait for the search; a new men limit does not.
TEST_F(Frame, SettingsThatWaitForTheSearch) {
  thinking = 1;
  EXPECT_EQ(Run("cache 4M"), 2);
  EXPECT_EQ(Run("cache"), 2);
  EXPECT_EQ(Run("egtb"), 2);
  // The refused "egtb" must not have started the setup. The flag is then set by hand to show that
  // the bare command is still refused, while one with a number goes through.
  EXPECT_EQ(EGTB_setup, 0);
  EGTB_setup = 1;
  EXPECT_EQ(Run("egtb"), 2);
  EXPECT_EQ(Run("egtb 3"), 1);
  EXPECT_EQ(EGTBlimit, 3);
  // A limit above 5 is accepted but cut down to 5, which is also the value the refused lines below
  // must leave in place.
  EXPECT_EQ(Run("egtb 9"), 1);
  EXPECT_EQ(EGTBlimit, 5);
  // A limit that is no number, or below 0, is refused and leaves it.
  testing::internal::CaptureStdout();
  // The code is 1 even for a bad value, because the command was handled; only the error text and
  // the unchanged limit show the refusal.
  EXPECT_EQ(Run("egtb -3"), 1);
  EXPECT_EQ(Run("egtb foo"), 1);
  const std::string refused = "ERROR, egtb must be >= 0 and <= 2147483647\n";
  EXPECT_EQ(testing::internal::GetCapturedStdout(), refused + refused);
  EXPECT_EQ(EGTBlimit, 5);
  // TearDown doesn't reset these two.
  EGTB_setup = EGTBlimit = 0;
  EXPECT_EQ(Run("tt"), 2) << "tt reads the input and sets the clocks";
}

// A "!" line typed at a terminal runs in the shell, once; the same text
// arriving any other way does not, not even the unterminated last line of a
// command file read while standard input is a terminal.
TEST_F(Frame, ShellEscapeRunsOnlyLinesTypedAtATerminal) {
  TerminalStdin terminal;
  ASSERT_TRUE(terminal.ok());
  // The process id keeps test programs running at the same time from seeing each other's marker
  // file.
  std::string marker =
      (std::filesystem::temp_directory_path() / ("varkel-shell-" + std::to_string(getpid())))
          .string();
  std::string line = "!touch " + marker + "\n";
  ASSERT_TRUE(terminal.Type(line));
  input_stream = stdin;
  ASSERT_EQ(Read(1, buffer), 1);
  // Copied because buffer is overwritten by the later Run and Read calls.
  std::string typed = buffer;
  EXPECT_EQ(Option(block[0]), 1);
  EXPECT_TRUE(std::filesystem::exists(marker));
  // Removed so that the check at the end can tell whether either of the next two attempts ran the
  // command again.
  std::filesystem::remove(marker);
  testing::internal::CaptureStdout();
  // The code is 1 whether or not the shell ran, so the proof is the missing marker at the end.
  EXPECT_EQ(Run(typed.c_str()), 1) << "a line is accepted once";
  FILE *file = tmpfile();
  fputs(typed.c_str(), file);  // no newline: completed at the end of the file
  rewind(file);
  input_stream = file;
  ASSERT_EQ(Read(1, buffer), 1);
  // Reaching the end of the file has already switched input back to the terminal, although the
  // line in buffer came from the file. Looking at input_stream when Option runs would therefore
  // mistake it for a typed line.
  EXPECT_EQ(input_stream, stdin);
  EXPECT_EQ(Option(block[0]), 1);
  testing::internal::GetCapturedStdout();
  EXPECT_FALSE(std::filesystem::exists(marker));
}

}  // namespace
