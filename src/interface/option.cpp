// The command interpreter frame and the command table.
#include "interface/option.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "globals.h"
#include "interface/console/console.h"
#include "interface/game_commands.h"

int (*epd_command_check)(const char *line);
int (*epd_command)(const char *line);

#define P MATCH_PREFIX
#define X MATCH_EXACT
// The order is fixed: a word selects the first entry that accepts it, so the
// shortest form of each prefix entry follows from the entries before it.
const OPTION_ENTRY option_table[] = {
    {".", P, BUSY_NONE, CmdDot},
    {"accepted", P, BUSY_NONE, CmdAccepted},
    {"adaptive", P, BUSY_NONE, CmdAdaptive},
    {"alarm", P, BUSY_NONE, CmdAlarm},
    {"analyze", P, BUSY_REFUSE, CmdAnalyze},
    {"annotate", P, BUSY_REFUSE, CmdAnnotate},
    {"annotateh", P, BUSY_REFUSE, CmdAnnotateh},
    {"annotatet", P, BUSY_REFUSE, CmdAnnotatet},
    {"ansi", P, BUSY_NONE, CmdAnsi},
    {"batch", P, BUSY_NONE, CmdBatch},
    {"beep", P, BUSY_NONE, CmdBeep},
    {"bench", P, BUSY_REFUSE, CmdBench},  // benchmark searches need the main tree
    {"bk", P, BUSY_NONE, CmdBk},
    {"white", X, BUSY_REFUSE, CmdWhite},
    {"black", X, BUSY_REFUSE, CmdBlack},
    {"bogus", P, BUSY_NONE, CmdBogus},
    {"bookw", X, BUSY_NONE, CmdBookw},
    {"book", X, BUSY_BOOK, CmdBook},
    {"create", MATCH_CREATE, BUSY_REFUSE, CmdBookCreate},
    {"channel", P, BUSY_NONE, CmdChannel},
    {"cache", P, BUSY_REFUSE, CmdCache},
    {"clock", P, BUSY_NONE, CmdClock},
    {"computer", P, BUSY_NONE, CmdComputer},
    {"display", P, BUSY_NONE, CmdDisplay},
    {"depth", X, BUSY_NONE, CmdDepth},
    {"draw", P, BUSY_NONE, CmdDraw},
    {"easy", P, BUSY_REFUSE, CmdEasy},
    {"echo", P, BUSY_NONE, CmdEcho},
    {"title", P, BUSY_NONE, CmdTitle},
    {"edit", MATCH_PREFIX_NOT_ED, BUSY_REFUSE, CmdEdit},
    {"egtb", P, BUSY_SELF, CmdEgtb},
    {"end", P, BUSY_NONE, CmdEnd},
    {"quit", P, BUSY_NONE, CmdQuit},
    {"eot", P, BUSY_NONE, CmdEot},
    {"evtest", P, BUSY_REFUSE, CmdEvtest, 1},
    {"exit", P, BUSY_NONE, CmdExit},
    {"flag", X, BUSY_NONE, CmdFlag},
    {"flip", P, BUSY_REFUSE, CmdFlip},
    {"flop", P, BUSY_REFUSE, CmdFlop},
    {"force", P, BUSY_STOP, CmdForce},
    {"go", P, BUSY_REFUSE, CmdGo},
    {"move", P, BUSY_REFUSE, CmdMove},
    {"history", P, BUSY_NONE, CmdHistory},
    {"hard", P, BUSY_NONE, CmdHard},
    {"hash", P, BUSY_REFUSE, CmdHash},
    {"hashp", P, BUSY_REFUSE, CmdHashp},
    {"help", P, BUSY_NONE, CmdHelp},
    {"hint", X, BUSY_NONE, CmdHint},
    {"ics", P, BUSY_NONE, CmdIcs},
    {"input", P, BUSY_REFUSE, CmdInput},
    {"info", P, BUSY_NONE, CmdInfo},
    {"kibitz", P, BUSY_NONE, CmdKibitz},
    {"learn", P, BUSY_NONE, CmdLearn},
    {"level", P, BUSY_NONE, CmdLevel},
    {"linelength", P, BUSY_NONE, CmdLinelength},
    {"list", P, BUSY_NONE, CmdList, 1},
    {"load", P, BUSY_REFUSE, CmdLoad},
    {"log", P, BUSY_REFUSE, CmdLog, 1},  // log_file may be in use by the search threads
    {"smpgroup", P, BUSY_NONE, CmdSmpgroup},
    {"smpmin", P, BUSY_NONE, CmdSmpmin},
    {"smpmt", P, BUSY_SELF, CmdSmpmt},
    {"mt", P, BUSY_SELF, CmdMt},
    {"smpnice", P, BUSY_NONE, CmdSmpnice},
    {"smproot", P, BUSY_NONE, CmdSmproot},
    {"mn", P, BUSY_NONE, CmdMn},
    {"mode", P, BUSY_NONE, CmdMode},
    {"name", P, BUSY_NONE, CmdName},
    {"new", P, BUSY_SELF, CmdNew},
    {"noise", P, BUSY_NONE, CmdNoise},
    {"operator", P, BUSY_NONE, CmdOperator},
    {"otime", P, BUSY_NONE, CmdOtime},
    {"output", P, BUSY_NONE, CmdOutput},
    {"personality", P, BUSY_NONE, CmdPersonality, 1},
    {"logpath", P, BUSY_NONE, CmdLogpath},
    {"bookpath", P, BUSY_NONE, CmdBookpath},
    {"tbpath", P, BUSY_NONE, CmdTbpath},
    {"perf", P, BUSY_REFUSE, CmdPerf},
    {"perft", P, BUSY_REFUSE, CmdPerft},
    {"pgn", P, BUSY_NONE, CmdPgn},
    {"ping", X, BUSY_NONE, CmdPing},
    {"playother", X, BUSY_NONE, CmdPlayother},
    {"ponder", P, BUSY_REFUSE, CmdPonder},
    {"post", X, BUSY_NONE, CmdPost},
    {"nopost", X, BUSY_NONE, CmdNopost},
    {"protover", X, BUSY_NONE, CmdProtover},
    {"random", P, BUSY_NONE, CmdRandom},
    {"rating", P, BUSY_NONE, CmdRating},
    {"remove", X, BUSY_REFUSE, CmdRemove},
    {"reset", P, BUSY_REFUSE, CmdReset},
    {"read", P, BUSY_REFUSE, CmdRead},
    {"reada", P, BUSY_REFUSE, CmdReada},
    {"rejected", P, BUSY_NONE, CmdRejected},
    {"resign", P, BUSY_NONE, CmdResign},
    {"result", P, BUSY_NONE, CmdResult},
    {"savegame", P, BUSY_NONE, CmdSavegame, 1},
    {"savepos", P, BUSY_REFUSE, CmdSavepos, 1},  // the board is the search's own meanwhile
    {"scale", X, BUSY_NONE, CmdScale},
    {"search", P, BUSY_REFUSE, CmdSearch},
    {"settc", P, BUSY_REFUSE, CmdSettc},
    {"setboard", P, BUSY_REFUSE, CmdSetboard},
    {"/", MATCH_FEN, BUSY_REFUSE, CmdBareFen},
    {"score", P, BUSY_REFUSE, CmdScore},
    {"sd", P, BUSY_NONE, CmdSd},
    {"show", P, BUSY_NONE, CmdShow},
    {"skill", P, BUSY_NONE, CmdSkill},
    {"sn", P, BUSY_NONE, CmdSn},
    {"speech", P, BUSY_NONE, CmdSpeech},
    {"st", X, BUSY_NONE, CmdSt},
    {"surplus", P, BUSY_NONE, CmdSurplus},
    {"swindle", P, BUSY_NONE, CmdSwindle},
    {"tags", P, BUSY_NONE, CmdTags},
    {"test", P, BUSY_REFUSE, CmdTest},
    {"time", P, BUSY_SELF, CmdTime},
    {"timebook", P, BUSY_NONE, CmdTimebook},
    {"timeleft", P, BUSY_NONE, CmdTimeleft},
    {"trace", P, BUSY_NONE, CmdTrace},
    {"tt", P, BUSY_REFUSE, CmdTt},  // reads its times from the input and sets the clocks
    {"undo", X, BUSY_REFUSE, CmdUndo},
    {"usage", P, BUSY_NONE, CmdUsage},
    {"variant", P, BUSY_REFUSE, CmdVariant},
    {"whisper", P, BUSY_NONE, CmdWhisper},
    {"wild", P, BUSY_NONE, CmdWild},
    {"white", P, BUSY_REFUSE, CmdWhite},
    {"xboard", P, BUSY_NONE, CmdXboard},
    {"winboard", P, BUSY_NONE, CmdWinboard},
    {"?", P, BUSY_NONE, CmdQuestion},
};
#undef P
#undef X
const int option_table_size = sizeof(option_table) / sizeof(option_table[0]);

int OptionMatch(const char *command, const char *input) {
  return strncmp(command, input, strlen(input)) == 0;
}

static int Accepts(const OPTION_ENTRY &entry) {
  switch (entry.match) {
    case MATCH_PREFIX: return OptionMatch(entry.name, args[0]);
    case MATCH_EXACT: return strcmp(entry.name, args[0]) == 0;
    case MATCH_PREFIX_NOT_ED: return strcmp(args[0], "ed") != 0 && OptionMatch(entry.name, args[0]);
    case MATCH_CREATE: return nargs > 1 && strcmp(args[1], "create") == 0;
    case MATCH_FEN: return StrCnt(args[0], '/') >= 4;
  }
  return 0;
}

int OptionFind() {
  for (int i = 0; i < option_table_size; i++)
    if (Accepts(option_table[i])) return i;
  return -1;
}

bool Searching() { return thinking || pondering; }

// The code a command answers, without running, while a search is running.
// NOT_A_COMMAND here means the command may run. This is the only busy test of
// the BUSY_REFUSE, BUSY_STOP and BUSY_BOOK entries: their handlers have none.
static int BusyCode(const OPTION_ENTRY &entry) {
  if (!Searching()) return NOT_A_COMMAND;
  switch (entry.busy) {
    case BUSY_REFUSE: return COMMAND_BUSY;
    case BUSY_STOP: return COMMAND_STOP_SEARCH;
    case BUSY_BOOK:
      return nargs > 1 && (!strcmp(args[1], "create") || !strcmp(args[1], "off") ||
                           !strcmp(args[1], "on"))
                 ? COMMAND_BUSY
                 : NOT_A_COMMAND;
    default: return NOT_A_COMMAND;
  }
}

// A whole word of an optional sign and digits: "12" and "-3", not "", "abc"
// nor "5x".
static bool IsWholeNumber(const char *text) {
  if (*text == '+' || *text == '-') text++;
  return isdigit(static_cast<unsigned char>(*text)) && text[strspn(text, "0123456789")] == 0;
}

bool NumberArgument(const char *text, const char *what, long long low, long long high, int *value) {
  const double number = IsWholeNumber(text) ? static_cast<double>(Number(text)) : NAN;
  if (!InRange(what, number, low, high)) return false;
  *value = static_cast<int>(number);
  return true;
}

bool DecimalArgument(const char *text, const char *what, long long low, long long high,
                     double *value) {
  char *end;
  double number = strtod(text, &end);
  if (end == text || *end) number = NAN;
  if (!InRange(what, number, low, high)) return false;
  *value = number;
  return true;
}

// "!" passes the rest of the line to the shell, but only for a line typed at
// an interactive terminal outside the protocols and between searches: lines
// from files, the rc file, a front end or a chess server never reach it.
static int ShellEscape() {
  if (xboard || ics) return COMMAND_DONE;
  if (Searching()) return COMMAND_BUSY;
  if (!LineFromTerminal(buffer)) {
    Print(DISPLAY_GENERAL, "shell escape is only accepted from the console\n");
    return COMMAND_DONE;
  }
  if (system(buffer + 1) < 0) Print(DISPLAY_GENERAL, "unable to run the shell\n");
  return COMMAND_DONE;
}

int Option(TREE *tree) {
  nargs = ReadParse(buffer, args, StrCnt(buffer, '/') > 6 ? " \t;=" : " \t;=/");
  if (nargs == 0 || args[0][0] == '#') return COMMAND_DONE;
  if (initialized && epd_command_check && epd_command_check(buffer)) {
    if (Searching()) return COMMAND_BUSY;
    epd_command(buffer);
    return COMMAND_DONE;
  }
  if (buffer[0] == '!') return ShellEscape();
  int index = OptionFind();
  if (index < 0) return NOT_A_COMMAND;
  const OPTION_ENTRY &entry = option_table[index];
  int busy = BusyCode(entry);
  if (busy != NOT_A_COMMAND) return busy;
  // A file name may hold "/": the words of a command that names a file are
  // split at blanks, tabs, ";" and "=" only.
  if (entry.path_words) nargs = ReadParse(buffer, args, " \t;=");
  return entry.handler(tree);
}
