// The engine-settings commands and the "search", "show" and "tt" tools, run
// in the program: each line's answer is looked for after the previous one's.
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/program.h"

namespace {

struct EXCHANGE {
  const char *line;
  const char *answer;  // "" when the line's effect is shown by a later answer
};

// Runs the lines and expects each answer, in order, in the output.
void ExpectAnswers(const std::vector<EXCHANGE> &exchanges) {
  TempDir dir;
  std::string input;
  for (const EXCHANGE &e : exchanges) input += std::string(e.line) + "\n";
  RUN_RESULT r = RunProgram(dir.path(), input + "quit\n");
  EXPECT_EQ(r.status, 0) << r.out;
  size_t at = 0;
  for (const EXCHANGE &e : exchanges) {
    if (!*e.answer) continue;
    size_t found = r.out.find(e.answer, at);
    ASSERT_NE(found, std::string::npos) << "after \"" << e.line << "\": " << e.answer << "\n"
                                        << r.out.substr(at);
    at = found + 1;
  }
}

// Sizes are read in 64 bits: 4096M stays 4 GiB instead of wrapping to 0, and
// a size past 64 bits is refused and changes nothing.
TEST(Settings, TableSizes) {
  ExpectAnswers({
      {"hash 48K", "hash table memory =   48K bytes."},
      {"hash 49151", "ERROR.  Minimum hash table size is 48K bytes."},
      {"hash=1M", "hash table memory =  768K bytes."},
      {"hash 10M", "hash table memory =    6M bytes."},
      {"hash 99999999999999999999M", "ERROR.  size 99999999999999999999M is out of range"},
      {"hash 18000000000000M", "ERROR.  size 18000000000000M is out of range"},
      {"hash", "hash table memory =    6M bytes."},
      {"hashp 16K", "pawn hash table memory =   16K bytes."},
      {"hashp 16383", "ERROR.  Minimum pawn hash table size is 16K bytes."},
      {"hashp 1m", "pawn hash table memory =    1M bytes."},
      {"adaptive 1", "usage:  adaptive NPS min max"},
      {"adaptive 1.5M 4096M 8192M 1M 2K", "adaptive estimated NPS =  1500K"},
      {"", "adaptive minimum hsize =  4096M"},
      {"", "adaptive maximum hsize =  8192M"},
      {"", "adaptive maximum psize =     2K"},
      {"cache 4M", "EGTB cache memory =    4M bytes."},
      {"cache", "EGTB cache memory =    4M bytes."},
  });
}

// A cache too small for one entry would make every probe miss: it is said
// that probing is off ("4G" reads as 4 bytes: sizes know only K and M).
TEST(Settings, CacheBelowOneEntryTurnsProbingOff) {
  TempDir dir;
  RUN_RESULT r = RunProgram(dir.path(), "cache 100\ncache 4G\ncache 9K\nquit\n");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(Occurrences(r.out, "(one entry): tablebase probing is off"), 2) << r.out;
  EXPECT_NE(r.out.find("EGTB cache memory =     4 bytes."), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("EGTB cache memory =    9K bytes."), std::string::npos) << r.out;
}

// Without tablebase files "egtb" finds none and tries again next time.
TEST(Settings, TablebaseAccessWithoutFiles) {
  ExpectAnswers({
      {"egtb", "EGTB access enabled"},
      {"", "using tbpath=./TB"},
      {"", "0 piece tablebase files found"},
      {"egtb", "0 piece tablebase files found"},
  });
}

TEST(Settings, Switches) {
  ExpectAnswers({
      {"alarm maybe", "usage:  alarm on|off"},
      {"ansi", "usage:  ansi on|off"},
      {"batch sometimes", "usage:  batch on|off"},
      {"swindle", "usage:  swindle on|off"},
      {"output", "usage:  output long|short"},
      {"output long", "output moves in long algebraic format"},
      {"output short", "output moves in short algebraic format"},
      {"kibitz", "usage:  kibitz <level>"},
      {"whisper", "usage:  whisper <level>"},
      {"noise 5000", "noise level set to 5000."},
      {"linelength 0", "usage:  linelength <n>"},
      {"linelength 100", "line length set to 100."},
      {"linelength", "line length set to 100."},
      {"trace 3", "Sorry, but I can't display traces unless compiled with -DTRACE"},
      {"", "trace=3"},
      {"learn 2", "book learning disabled"},
      {"", "result learning enabled"},
      {"learn clear", "ERROR.  no book file is open: there are no learned values to clear"},
      {"show", "usage:  show book"},
      {"show book", "show book statistics"},
      {"show b", "don't show book statistics"},
      {"bookw freq 0.5", ""},
      {"bookw", "frequency (freq)..............0.50"},
      {"", "static evaluation (eval)......0.10"},
      {"speech", "usage:  speech on|off"},
      {"channel", "usage:  channel <n> [title]"},
  });
}

// "no" is the first name of the table that begins with it: "notime".
TEST(Settings, DisplaySwitches) {
  ExpectAnswers({
      {"display *", "display time for moves\ndisplay variation when it changes."},
      {"display no", "don't display time for moves played in game."},
      {"display nochanges", "don't display PV each time it changes."},
      {"display *", "display variation at end of iteration."},
      {"display ply1", "display ply-1 moves/evaluations."},
      {"display *", "display ply-1 moves and evaluations."},
      {"display", "8  |<R>|<N>|<B>|<Q>|<K>|<B>|<N>|<R>|"},
  });
}

// Each display switch sets or clears its own bit of the mask and no other:
// "display *" then lists the lines it listed before, with or without that
// switch's line. The output is cut at the prompts, one piece per line sent.
TEST(Settings, EachDisplaySwitchHasItsOwnBit) {
  const struct {
    const char *on, *off, *line;
  } switches[] = {
      {"time", "notime", "display time for moves"},
      {"changes", "nochanges", "display variation when it changes."},
      {"variation", "novariation", "display variation at end of iteration."},
      {"stats", "nostats", "display basic search stats."},
      {"extstats", "noextstats", "display extended search stats."},
      {"movenum", "nomovenum", "display move numbers in variations."},
      {"moves", "nomoves", "display ply-1 moves as they are searched."},
      {"general", "nogeneral", "display general messages."},
      {"nodes", "nonodes", "display ply-1 node counts every iteration."},
      {"ply1", "noply1", "display ply-1 moves and evaluations."},
  };
  std::string input = "display *\n";
  for (const auto &s : switches)
    input += std::string("display ") + s.off + "\ndisplay *\ndisplay " + s.on + "\ndisplay *\n";
  TempDir dir;
  RUN_RESULT r = RunProgram(dir.path(), input + "quit\n");
  const std::string prompt = "White(1): ";
  std::vector<std::set<std::string>> answers;  // the lines printed after each line sent
  for (size_t at = r.out.find(prompt); at != std::string::npos;) {
    const size_t next = r.out.find(prompt, at + prompt.size());
    std::istringstream text(r.out.substr(at + prompt.size(), next - at - prompt.size()));
    std::set<std::string> lines;
    for (std::string line; std::getline(text, line);)
      if (!line.empty()) lines.insert(line);
    answers.push_back(lines);
    at = next;
  }
  ASSERT_GE(answers.size(), 1 + 4 * std::size(switches)) << r.out;
  std::set<std::string> listing = answers[0];
  size_t k = 1;
  for (const auto &s : switches) {
    listing.erase(s.line);
    EXPECT_EQ(answers[k + 1], listing) << "after display " << s.off;
    listing.insert(s.line);
    EXPECT_EQ(answers[k + 3], listing) << "after display " << s.on;
    k += 4;
  }
}

// The personality listing shows what "skill" and "scale" change.
TEST(Settings, SkillScalesTheSearchOnceAndScaleTunesOnePawnTerm) {
  ExpectAnswers({
      {"skill", "usage:  skill <1-100>"},
      {"skill 50", "skill level set to 50%"},
      {"skill 40", "ERROR:  skill can only be changed one time in a game"},
      {"scale 1040", ""},
      {"scale 2060", ""},
      {"personality list", "  1  check extension                             0"},
      {"", "  2  null-move reduction                         1"},
      {"", "  7  LMR reduction                               0"},
      {"", " 24  skill level setting                        50"},
      {"", " 41  outside passed pawn                        40 (mg)      60 (eg)"},
  });
}

TEST(Settings, SkillOutOfRangeIsFull) {
  ExpectAnswers({
      {"skill 101", "ERROR: skill range is 1-100 only"},
      {"", "skill level set to 100%"},
  });
}

// Numbers that overflow or mean nothing are refused with the range and
// change nothing: the kibitz level is its low four bits, whisper adds the
// whisper bit to it.
TEST(Settings, NumbersOutOfRangeAreRefused) {
  ExpectAnswers({
      {"whisper 2147483647", "ERROR, whisper must be >= 0 and <= 15"},
      {"whisper -2147483649", "ERROR, whisper must be >= 0 and <= 15"},
      {"kibitz 32", "ERROR, kibitz must be >= 0 and <= 31"},
      {"sd 4294967297", "ERROR, depth must be >= 0 and <= 2147483647"},
      {"depth -1", "ERROR, depth must be >= 0 and <= 2147483647"},
      {"learn 9", "ERROR, learn must be >= 0 and <= 7"},
      {"channel 4294967297", "ERROR, channel must be >= 0 and <= 2147483647"},
      {"scale -40", "ERROR, scale must be >= 0 and <= 2147483647"},
      {"bookw freq 1e300", "ERROR, weight must be >= -1000 and <= 1000"},
      {"bookw", "frequency (freq)..............1.00"},
      {"linelength 4294967297", "usage:  linelength <n>"},
      {"skill 4294967297", "ERROR: skill range is 1-100 only"},
      {"personality list", " 24  skill level setting                       100"},
      {"", " 41  outside passed pawn                        20 (mg)      60 (eg)"},
  });
}

// An argument that is no number, or a number out of range, is refused with a
// message that names it, and the setting keeps the value set before it: the
// lines after the refused one show that value (and not what the refused
// line would have set, where that shows differently). A missing file is named.
TEST(Settings, BadArgumentsAreRefusedAndChangeNothing) {
  const struct {
    const char *set, *bad, *refused, *show, *shown, *not_shown;
  } cases[] = {
      {"bookw eval 0.25", "bookw eval", "ERROR, weight must be >= -1000 and <= 1000", "bookw",
       "static evaluation (eval)......0.25", ""},
      {"bookw eval 0.25", "bookw eval abc", "ERROR, weight must be >= -1000 and <= 1000", "bookw",
       "static evaluation (eval)......0.25", ""},
      // Depth 2 bounds the search; no limit would go deeper within the time.
      {"sd 2", "sd foo", "ERROR, depth must be >= 0 and <= 2147483647", "noise 0\nst 5\ngo", " 2->",
       " 3->"},
      {"sd 2", "sd -3", "ERROR, depth must be >= 0 and <= 2147483647", "noise 0\nst 5\ngo", " 2->",
       " 3->"},
      {"st 1.5", "st foo", "ERROR, search time (seconds) must be >= 0 and <= 20000000", "sd 1\ngo",
       "time limit 1.50", ""},
      {"st 1.5", "st -3", "ERROR, search time (seconds) must be >= 0 and <= 20000000", "sd 1\ngo",
       "time limit 1.50", ""},
      {"cache 4M", "cache abc", "ERROR.  size abc is not a number", "cache",
       "EGTB cache memory =    4M bytes.", ""},
      {"personality 21 100", "personality foo", "ERROR.  evaluation term foo is not defined",
       "personality list", " 21  bad trade bonus/penalty                   100\n", ""},
      {"personality 21 100", "personality 21 abc",
       "ERROR, bad trade bonus/penalty must be >= -32767 and <= 32767", "personality list",
       " 21  bad trade bonus/penalty                   100\n", ""},
      {"", "input nofile", "file nofile does not exist.", "", "", ""},
      {"", "load nofile t1", "file nofile does not exist.", "", "", ""},
  };
  for (const auto &c : cases) {
    TempDir dir;
    RUN_RESULT r =
        RunProgram(dir.path(), std::string(c.set) + "\n" + c.bad + "\n" + c.show + "\nquit\n");
    const std::string context = std::string("after \"") + c.bad + "\"\n" + r.out;
    const size_t refused = r.out.find(c.refused);
    if (refused == std::string::npos) {
      ADD_FAILURE() << "not refused " << context;
      continue;
    }
    EXPECT_NE(r.out.find(c.shown, refused), std::string::npos) << context;
    if (*c.not_shown) EXPECT_EQ(r.out.find(c.not_shown, refused), std::string::npos) << context;
  }
}

// Only a legal move of the side to move restricts the search; the engine then
// plays it.
TEST(Settings, SearchRestrictsTheRootToOneLegalMove) {
  ExpectAnswers({
      {"search e5", "illegal move."},
      {"search", "usage:  search <move>"},
      {"sd 3", ""},
      {"search a3", ""},
      {"go", "White(1): a3"},
  });
}

// "tt" charges the time typed to both clocks until a negative time; at the
// end of input it stops as well, and the program ends.
TEST(Settings, TimeControlTest) {
  TempDir dir;
  RUN_RESULT r = RunProgram(dir.path(), "level 40 120 0\ntt\n360000\n-1\nclock\ntt\n100\n", {}, 20);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(Occurrences(r.out, "time used? "), 4) << r.out;
  EXPECT_NE(r.out.find("time remaining   1:00 (Varkel)    1:00 (opponent)."), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("39 moves to next time control (Varkel)"), std::string::npos);
}

// The bell rings with the engine's move at the console unless "alarm off".
TEST(Settings, AlarmRingsWithTheEnginesMove) {
  for (bool on : {true, false}) {
    TempDir dir;
    RUN_RESULT r =
        RunProgram(dir.path(), std::string(on ? "" : "alarm off\n") + "sd 1\ngo\nquit\n");
    EXPECT_EQ(r.out.find('\a') != std::string::npos, on) << r.out;
  }
}

}  // namespace
