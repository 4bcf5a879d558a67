// The command interpreter frame and the command table.
#include "interface/option.h"

#include <cstdlib>
#include <cstring>

#include "globals.h"
#include "interface/console.h"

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
    {"analyze", P, BUSY_STOP_2, CmdAnalyze},
    {"annotate", P, BUSY_STOP_2, CmdAnnotate},
    {"annotateh", P, BUSY_STOP_2, CmdAnnotateh},
    {"annotatet", P, BUSY_STOP_2, CmdAnnotatet},
    {"ansi", P, BUSY_NONE, CmdAnsi},
    {"batch", P, BUSY_NONE, CmdBatch},
    {"beep", P, BUSY_NONE, CmdBeep},
    {"bench", P, BUSY_STOP_2, CmdBench},  // benchmark searches need the main tree
    {"bk", P, BUSY_NONE, CmdBk},
    {"white", X, BUSY_STOP_2, CmdWhite},
    {"black", X, BUSY_STOP_2, CmdBlack},
    {"bogus", P, BUSY_NONE, CmdBogus},
    {"bookw", X, BUSY_NONE, CmdBookw},
    {"book", X, BUSY_BOOK, CmdBook},
    {"create", MATCH_CREATE, BUSY_STOP_2, CmdBookCreate},
    {"channel", P, BUSY_NONE, CmdChannel},
    {"cache", P, BUSY_NONE, CmdCache},
    {"clock", P, BUSY_NONE, CmdClock},
    {"computer", P, BUSY_NONE, CmdComputer},
    {"display", P, BUSY_NONE, CmdDisplay},
    {"depth", X, BUSY_NONE, CmdDepth},
    {"draw", P, BUSY_NONE, CmdDraw},
    {"easy", P, BUSY_STOP_2, CmdEasy},
    {"echo", P, BUSY_NONE, CmdEcho},
    {"title", P, BUSY_NONE, CmdTitle},
    {"edit", MATCH_PREFIX_NOT_ED, BUSY_STOP_2, CmdEdit},
    {"egtb", P, BUSY_NONE, CmdEgtb},
    {"end", P, BUSY_NONE, CmdEnd},
    {"quit", P, BUSY_NONE, CmdQuit},
    {"eot", P, BUSY_NONE, CmdEot},
    {"evtest", P, BUSY_STOP_2, CmdEvtest, 1},
    {"exit", P, BUSY_NONE, CmdExit},
    {"flag", X, BUSY_NONE, CmdFlag},
    {"flip", P, BUSY_STOP_2, CmdFlip},
    {"flop", P, BUSY_STOP_2, CmdFlop},
    {"force", P, BUSY_STOP_3, CmdForce},
    {"go", P, BUSY_STOP_2, CmdGo},
    {"move", P, BUSY_STOP_2, CmdMove},
    {"history", P, BUSY_NONE, CmdHistory},
    {"hard", P, BUSY_NONE, CmdHard},
    {"hash", P, BUSY_STOP_2, CmdHash},
    {"hashp", P, BUSY_STOP_2, CmdHashp},
    {"help", P, BUSY_NONE, CmdHelp},
    {"hint", X, BUSY_NONE, CmdHint},
    {"ics", P, BUSY_NONE, CmdIcs},
    {"input", P, BUSY_STOP_2, CmdInput},
    {"info", P, BUSY_NONE, CmdInfo},
    {"kibitz", P, BUSY_NONE, CmdKibitz},
    {"learn", P, BUSY_NONE, CmdLearn},
    {"level", P, BUSY_NONE, CmdLevel},
    {"linelength", P, BUSY_NONE, CmdLinelength},
    {"list", P, BUSY_NONE, CmdList, 1},
    {"load", P, BUSY_STOP_2, CmdLoad},
    {"log", P, BUSY_STOP_2, CmdLog, 1},  // log_file may be in use by the search threads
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
    {"perf", P, BUSY_STOP_2, CmdPerf},
    {"perft", P, BUSY_STOP_2, CmdPerft},
    {"pgn", P, BUSY_NONE, CmdPgn},
    {"ping", X, BUSY_NONE, CmdPing},
    {"playother", X, BUSY_NONE, CmdPlayother},
    {"ponder", P, BUSY_STOP_2, CmdPonder},
    {"post", X, BUSY_NONE, CmdPost},
    {"nopost", X, BUSY_NONE, CmdNopost},
    {"protover", X, BUSY_NONE, CmdProtover},
    {"random", P, BUSY_NONE, CmdRandom},
    {"rating", P, BUSY_NONE, CmdRating},
    {"remove", X, BUSY_STOP_2, CmdRemove},
    {"reset", P, BUSY_STOP_2, CmdReset},
    {"read", P, BUSY_STOP_2, CmdRead},
    {"reada", P, BUSY_STOP_2, CmdReada},
    {"rejected", P, BUSY_NONE, CmdRejected},
    {"resign", P, BUSY_NONE, CmdResign},
    {"result", P, BUSY_NONE, CmdResult},
    {"savegame", P, BUSY_NONE, CmdSavegame, 1},
    {"savepos", P, BUSY_STOP_2, CmdSavepos, 1},  // the board is the search's own meanwhile
    {"scale", X, BUSY_NONE, CmdScale},
    {"search", P, BUSY_STOP_2, CmdSearch},
    {"settc", P, BUSY_STOP_2, CmdSettc},
    {"setboard", P, BUSY_STOP_2, CmdSetboard},
    {"/", MATCH_FEN, BUSY_STOP_2, CmdBareFen},
    {"score", P, BUSY_STOP_2, CmdScore},
    {"sd", P, BUSY_NONE, CmdSd},
    {"show", P, BUSY_NONE, CmdShow},
    {"skill", P, BUSY_NONE, CmdSkill},
    {"sn", P, BUSY_NONE, CmdSn},
    {"speech", P, BUSY_NONE, CmdSpeech},
    {"st", X, BUSY_NONE, CmdSt},
    {"surplus", P, BUSY_NONE, CmdSurplus},
    {"swindle", P, BUSY_NONE, CmdSwindle},
    {"tags", P, BUSY_NONE, CmdTags},
    {"test", P, BUSY_STOP_2, CmdTest},
    {"time", P, BUSY_SELF, CmdTime},
    {"timebook", P, BUSY_NONE, CmdTimebook},
    {"timeleft", P, BUSY_NONE, CmdTimeleft},
    {"trace", P, BUSY_NONE, CmdTrace},
    {"tt", P, BUSY_NONE, CmdTt},
    {"undo", X, BUSY_STOP_2, CmdUndo},
    {"usage", P, BUSY_NONE, CmdUsage},
    {"variant", P, BUSY_STOP_2, CmdVariant},
    {"whisper", P, BUSY_NONE, CmdWhisper},
    {"wild", P, BUSY_NONE, CmdWild},
    {"white", P, BUSY_STOP_2, CmdWhite},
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

// The code a command answers, without running, while a search is running.
static int BusyCode(const OPTION_ENTRY &entry) {
  if (!thinking && !pondering) return 0;
  switch (entry.busy) {
    case BUSY_STOP_2: return 2;
    case BUSY_STOP_3: return 3;
    case BUSY_BOOK:
      return nargs > 1 && (!strcmp(args[1], "create") || !strcmp(args[1], "off") ||
                           !strcmp(args[1], "on"))
                 ? 2
                 : 0;
    default: return 0;
  }
}

// "!" passes the rest of the line to the shell, but only for a line typed at
// an interactive terminal outside the protocols and between searches: lines
// from files, the rc file, a front end or a chess server never reach it.
static int ShellEscape() {
  if (xboard || ics) return 1;
  if (thinking || pondering) return 2;
  if (!LineFromTerminal(buffer)) {
    Print(128, "shell escape is only accepted from the console\n");
    return 1;
  }
  if (system(buffer + 1) < 0) Print(128, "unable to run the shell\n");
  return 1;
}

int Option(TREE *tree) {
  nargs = ReadParse(buffer, args, StrCnt(buffer, '/') > 6 ? " \t;=" : " \t;=/");
  if (nargs == 0 || args[0][0] == '#') return 1;
  if (initialized && epd_command_check && epd_command_check(buffer)) {
    if (thinking || pondering) return 2;
    epd_command(buffer);
    return 1;
  }
  if (buffer[0] == '!') return ShellEscape();
  int index = OptionFind();
  if (index < 0) return 0;
  const OPTION_ENTRY &entry = option_table[index];
  int busy = BusyCode(entry);
  if (busy) return busy;
  // A file name may hold "/": the words of a command that names a file are
  // split at blanks, tabs, ";" and "=" only.
  if (entry.path_words) nargs = ReadParse(buffer, args, " \t;=");
  return entry.handler(tree);
}
