// The engine's switches and settings: sound, console, batch mode, book weights
// and learning, the display mask, kibitz output and the chess-server channel,
// notation and line length, the noise level, swindles, skill, the tuning of
// one evaluation term and the trace level.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/board.h"
#include "book/learn.h"
#include "globals.h"
#include "interface/commands.h"
#include "interface/console/console.h"
#include "interface/console/display.h"
#include "interface/option.h"

namespace {

constexpr int KIBITZ_LEVELS = 15;  // the low four bits of kibitz
// The bit just above the four level bits, so one int holds both the level and the whisper choice:
// whisper level 3 is stored as 16 + 3 = 19.
constexpr int KIBITZ_WHISPER = 16;
// Upper bound of the "learn" argument: a mask of three bits, so 0 turns everything off and 7 turns
// all three on.
constexpr int LEARNING_BITS = 7;
constexpr long long MAX_BOOK_WEIGHT = 1000;

// Exact, case-sensitive match; abbreviations go through OptionMatch instead.
int Is(const char *word, const char *name) { return strcmp(word, name) == 0; }

// An "on"/"off" argument: 1 or 0, -1 for anything else.
int OnOff(const char *word) { return Is(word, "on") ? 1 : Is(word, "off") ? 0 : -1; }

// The "on"/"off" argument of a switch that takes no other word: 1 or 0, or
// -1 after the usage line.
int SwitchArgument(const char *command) {
  // The word is read without looking at nargs, so args[1] must be a readable string even when
  // nothing was typed after the command.
  int on = OnOff(args[1]);
  if (on < 0) printf("usage:  %s on|off\n", command);
  return on;
}

// One switch of the display mask: its name, its bit and its message.
struct DISPLAY_SWITCH {
  const char *name;
  int bit;
  // 1 switches the bit on, 0 switches it off; each bit therefore has two entries, one for the
  // plain name and one for the "no" name.
  int set;
  const char *message;
};

// In the order the names are tried: the first whose name begins with the
// word given acts.
constexpr DISPLAY_SWITCH display_switches[] = {
    {"time", DISPLAY_TIME, 1, "display time for moves played in game.\n"},
    {"notime", DISPLAY_TIME, 0, "don't display time for moves played in game.\n"},
    {"changes", DISPLAY_CHANGES, 1, "display PV each time it changes.\n"},
    {"nochanges", DISPLAY_CHANGES, 0, "don't display PV each time it changes.\n"},
    {"variation", DISPLAY_VARIATION, 1, "display PV at end of each iteration.\n"},
    {"novariation", DISPLAY_VARIATION, 0, "don't display PV at end of each iteration.\n"},
    {"stats", DISPLAY_STATS, 1, "display statistics at end of each search.\n"},
    {"nostats", DISPLAY_STATS, 0, "don't.display statistics at end of each search.\n"},
    {"extstats", DISPLAY_EXTSTATS, 1, "display extended statistics at end of each search.\n"},
    {"noextstats", DISPLAY_EXTSTATS, 0,
     "don't display extended statistics at end of each search.\n"},
    {"movenum", DISPLAY_MOVENUM, 1, "display move numbers in variations.\n"},
    {"nomovenum", DISPLAY_MOVENUM, 0, "don't display move numbers in variations.\n"},
    {"moves", DISPLAY_MOVES, 1, "display ply-1 moves as they are searched.\n"},
    {"nomoves", DISPLAY_MOVES, 0, "don't display ply-1 moves as they are searched.\n"},
    {"general", DISPLAY_GENERAL, 1, "display informational messages.\n"},
    {"nogeneral", DISPLAY_GENERAL, 0, "don't display informational messages.\n"},
    {"nodes", DISPLAY_NODES, 1, "display ply-1 node counts after each iteration.\n"},
    {"nonodes", DISPLAY_NODES, 0, "don't display ply-1 node counts after each iteration.\n"},
    {"ply1", DISPLAY_PLY1, 1, "display ply-1 moves/evaluations.\n"},
    {"noply1", DISPLAY_PLY1, 0, "don't display ply-1 moves/evaluations.\n"},
};

// The lines of "display *", by bit.
constexpr struct {
  int bit;
  const char *text;
} display_listing[] = {
    {DISPLAY_TIME, "display time for moves"},
    {DISPLAY_CHANGES, "display variation when it changes."},
    {DISPLAY_VARIATION, "display variation at end of iteration."},
    {DISPLAY_STATS, "display basic search stats."},
    {DISPLAY_EXTSTATS, "display extended search stats."},
    {DISPLAY_MOVES, "display ply-1 moves as they are searched."},
    {DISPLAY_MOVENUM, "display move numbers in variations."},
    {DISPLAY_GENERAL, "display general messages."},
    {DISPLAY_NODES, "display ply-1 node counts every iteration."},
    {DISPLAY_PLY1, "display ply-1 moves and evaluations."},
};

// Lists only the switches that are on now; with none of these bits set it prints nothing.
void ListDisplayOptions() {
  for (const auto &line : display_listing)
    if (display_options & line.bit) printf("%s\n", line.text);
}

// Each kind of learning is tested with its own mask, so one can be reported enabled while the
// other is disabled.
void ShowLearning() {
  Print(DISPLAY_GENERAL,
        learning & book_learning ? "book learning enabled\n" : "book learning disabled\n");
  Print(DISPLAY_GENERAL,
        learning & result_learning ? "result learning enabled\n" : "result learning disabled\n");
}

}  // namespace

int CmdAlarm(TREE *) {
  int on = SwitchArgument("alarm");
  // A result of -1 means the usage line is already out; the old setting then stays as it was.
  if (on >= 0) audible_alarm = on ? 7 : 0;
  return COMMAND_DONE;
}

int CmdAnsi(TREE *) {
  if (nargs < 2) {
    printf("usage:  ansi on|off\n");
    return COMMAND_DONE;
  }
  int on = OnOff(args[1]);
  // Unlike the commands built on SwitchArgument, a word other than "on" or "off" is ignored here
  // without a message.
  if (on >= 0) ansi = on;
  return COMMAND_DONE;
}

int CmdBatch(TREE *) {
  int on = SwitchArgument("batch");
  if (on >= 0) batch_mode = on;
  return COMMAND_DONE;
}

int CmdBookw(TREE *) {
  if (nargs < 2) {
    Print(DISPLAY_GENERAL, "frequency (freq)..............%4.2f\n", book_weight_freq);
    Print(DISPLAY_GENERAL, "static evaluation (eval)......%4.2f\n", book_weight_eval);
    Print(DISPLAY_GENERAL, "learning (learn)..............%4.2f\n", book_weight_learn);
    return COMMAND_DONE;
  }
  // Picks the weight to change by exact name. An unknown name gives a null target, and the command
  // then ends silently with all three weights unchanged.
  float *target = Is(args[1], "freq")    ? &book_weight_freq
                  : Is(args[1], "eval")  ? &book_weight_eval
                  : Is(args[1], "learn") ? &book_weight_learn
                                         : nullptr;
  double weight;
  // The target is tested first, so the number is not even parsed for an unknown name. Weights may
  // be negative, down to -1000.
  if (target && DecimalArgument(args[2], "weight", -MAX_BOOK_WEIGHT, MAX_BOOK_WEIGHT, &weight))
    *target = static_cast<float>(weight);
  return COMMAND_DONE;
}

// The channel's title may hold "/" or "=": the line is split again.
int CmdChannel(TREE *) {
  // This has to come before the nargs test, since it replaces both nargs and args. It needs buffer
  // to still hold the typed line. Blanks still separate words, so only the first word of a title
  // is kept.
  nargs = ReadParse(buffer, args, " \t;");
  if (nargs < 2) {
    printf("usage:  channel <n> [title]\n");
    return COMMAND_DONE;
  }
  int n;
  if (!NumberArgument(args[1], "channel", 0, INT_MAX, &n)) return COMMAND_DONE;
  // Channel 0 keeps the current channel number, while the title below is still replaced.
  if (n) channel = n;
  size_t length = 0;
  // Copies the title without its asterisks and cuts it one short of the array size, leaving room
  // for the terminator. An empty word leaves an empty title.
  for (const char *c = args[2]; *c && length < sizeof(channel_title) - 1; c++)
    if (*c != '*') channel_title[length++] = *c;
  channel_title[length] = 0;
  return COMMAND_DONE;
}

int CmdDisplay(TREE *tree) {
  if (nargs < 2) {
    // During a search the tree holds the position of the node being searched.
    DisplayChessBoard(stdout, Searching() ? display : tree->pos);
    return COMMAND_DONE;
  }
  if (Is(args[1], "*")) {
    ListDisplayOptions();
    return COMMAND_DONE;
  }
  for (const DISPLAY_SWITCH &s : display_switches) {
    // Table order settles ambiguous abbreviations: "mov" fits both "movenum" and "moves" and acts
    // on "movenum", which stands first. A new entry placed earlier can change what a short word
    // means.
    if (!OptionMatch(s.name, args[1])) continue;
    // Subtracting a single bit from 4095 gives a twelve-bit mask without it: for bit 4, 4091. The
    // clearing branch thus keeps the other low twelve bits but drops anything above them, so a
    // display bit of 4096 or more would need a wider constant.
    if (s.set)
      display_options |= s.bit;
    else
      display_options &= 4095 - s.bit;
    Print(DISPLAY_GENERAL, "%s", s.message);
    return COMMAND_DONE;
  }
  // A word that fits no entry leaves the mask unchanged and prints nothing.
  return COMMAND_DONE;
}

int CmdKibitz(TREE *) {
  if (nargs < 2) {
    printf("usage:  kibitz <level>\n");
    return COMMAND_DONE;
  }
  int level;
  // The range runs to 31, so the whisper bit can also be given directly: "kibitz 19" stores the
  // same value as "whisper 3".
  if (NumberArgument(args[1], "kibitz", 0, KIBITZ_WHISPER + KIBITZ_LEVELS, &level)) kibitz = level;
  return COMMAND_DONE;
}

int CmdWhisper(TREE *) {
  if (nargs < 2) {
    printf("usage:  whisper <level>\n");
    return COMMAND_DONE;
  }
  int level;
  // Shares the kibitz variable, so the later of the two commands wins. "whisper 0" stores 16, not
  // 0; "kibitz 0" is what clears the value entirely.
  if (NumberArgument(args[1], "whisper", 0, KIBITZ_LEVELS, &level)) kibitz = KIBITZ_WHISPER + level;
  return COMMAND_DONE;
}

int CmdLearn(TREE *) {
  // Takes exactly one argument; any other count is ignored without a usage line.
  if (nargs != 2) return COMMAND_DONE;
  // Tried before the number, because "clear" acts on the open book file and leaves the learning
  // mask alone.
  if (OptionMatch("clear", args[1])) {
    if (book_file)
      BookClearLearnedValues(book_file);
    else
      Print(DISPLAY_ALL, "ERROR.  no book file is open: there are no learned values to clear\n");
    return COMMAND_DONE;
  }
  if (!NumberArgument(args[1], "learn", 0, LEARNING_BITS, &learning)) return COMMAND_DONE;
  ShowLearning();
  return COMMAND_DONE;
}

// A width below one would never let a wrapped line end.
int CmdLinelength(TREE *) {
  if (nargs > 2) {
    printf("usage:  linelength <n>\n");
    return COMMAND_DONE;
  }
  if (nargs == 2) {
    // Parsed wider than an int so that an oversized number is caught by the range test before the
    // cast. A word that is no number yields 0 and is refused too.
    const long long n = strtoll(args[1], nullptr, 10);
    if (n < 1 || n > INT_MAX) {
      printf("usage:  linelength <n>\n");
      return COMMAND_DONE;
    }
    line_length = static_cast<int>(n);
  }
  printf("line length set to %d.\n", line_length);
  return COMMAND_DONE;
}

int CmdNoise(TREE *) {
  if (nargs < 2) {
    printf("usage:  noise <n>\n");
    return COMMAND_DONE;
  }
  long long nodes = strtoll(args[1], nullptr, 10);
  // Negative numbers and words that are no number become 0; cast straight to unsigned, -1 would be
  // a huge count.
  noise_level = nodes > 0 ? (uint64_t)nodes : 0;
  Print(DISPLAY_GENERAL, "noise level set to %llu.\n", (unsigned long long)noise_level);
  return COMMAND_DONE;
}

int CmdOutput(TREE *) {
  if (nargs < 2) {
    printf("usage:  output long|short\n");
    return COMMAND_DONE;
  }
  if (Is(args[1], "long"))
    output_format = 1;
  else if (Is(args[1], "short"))
    output_format = 0;
  else
    printf("usage:  output long|short\n");
  // Reached after a wrong word too: the usage line is then followed by the format still in force.
  Print(DISPLAY_GENERAL, output_format == 1 ? "output moves in long algebraic format\n"
                                            : "output moves in short algebraic format\n");
  return COMMAND_DONE;
}

int CmdScale(TREE *) {
  int n;
  if (!NumberArgument(args[1], "scale", 0, INT_MAX, &n)) return COMMAND_DONE;
  // The argument carries both the index and the value: up to 1999 it goes to entry 0, from 2000 to
  // entry 1, and the last three digits are the value. So 45 and 1045 both set entry 0 to 45, and
  // 2045 sets entry 1 to 45.
  if (n <= 1999)
    outside_passed[0] = n % 1000;
  else
    outside_passed[1] = n % 1000;
  return COMMAND_DONE;
}

int CmdShow(TREE *) {
  if (nargs < 2) {
    printf("usage:  show book\n");
    return COMMAND_DONE;
  }
  if (!OptionMatch("book", args[1])) return COMMAND_DONE;
  // A toggle: each "show book" reverses the state left by the one before.
  show_book = !show_book;
  Print(DISPLAY_GENERAL, show_book ? "show book statistics\n" : "don't show book statistics\n");
  return COMMAND_DONE;
}

int CmdSkill(TREE *) {
  if (nargs < 2) {
    printf("usage:  skill <1-100>\n");
    return COMMAND_DONE;
  }
  // 100 doubles as the mark for "not changed yet". The depths below are scaled in place, so a
  // second change would compound: 50 after 50 would leave a quarter.
  if (skill != 100) {
    Print(DISPLAY_ALL, "ERROR:  skill can only be changed one time in a game\n");
    return COMMAND_DONE;
  }
  const long long level = strtoll(args[1], nullptr, 10);
  // 0 lies outside the valid range and serves as the mark for a refused level.
  skill = level >= 1 && level <= 100 ? static_cast<int>(level) : 0;
  if (!skill) {
    Print(DISPLAY_ALL, "ERROR: skill range is 1-100 only\n");
    // Back to 100, so another try is still allowed and the scaling below leaves the depths as they
    // are.
    skill = 100;
  }
  Print(DISPLAY_GENERAL, "skill level set to %d%%\n", skill);
  // Multiplied before dividing: with integers, a depth of 3 at skill 70 gives 210 / 100 = 2,
  // whereas 70 / 100 taken first would give 0.
  null_depth = null_depth * skill / 100;
  check_depth = check_depth * skill / 100;
  LMR_depth = LMR_depth * skill / 100;
  return COMMAND_DONE;
}

int CmdSpeech(TREE *) {
  if (nargs < 2) {
    printf("usage:  speech on|off\n");
    return COMMAND_DONE;
  }
  int on = OnOff(args[1]);
  if (on >= 0) speech = (char)on;
  // Reports the state in force, even when the word was neither "on" nor "off" and nothing changed.
  Print(DISPLAY_ALL, speech ? "Audio output enabled\n" : "Audio output disabled\n");
  return COMMAND_DONE;
}

int CmdSwindle(TREE *) {
  int on = SwitchArgument("swindle");
  if (on >= 0) swindle_mode = on;
  return COMMAND_DONE;
}

int CmdTrace(TREE *) {
  // The notice does not end the command: a valid level is still stored and echoed.
  printf("Sorry, but I can't display traces unless compiled with -DTRACE\n");
  if (nargs < 2) {
    printf("usage:  trace <depth>\n");
    return COMMAND_DONE;
  }
  if (!NumberArgument(args[1], "trace", 0, INT_MAX, &trace_level)) return COMMAND_DONE;
  printf("trace=%d\n", trace_level);
  return COMMAND_DONE;
}
