// The log file ("log"), the directories of books, logs and tablebases
// ("bookpath", "logpath", "tbpath") and the configuration summary ("info").
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "eval/pawnhash.h"
#include "globals.h"
#include "interface/commands.h"
#include "interface/console/console.h"
#include "interface/console/display.h"
#include "interface/file_commands.h"
#include "interface/init.h"
#include "interface/newgame.h"

constexpr long MAX_LOG_LINES = 99999999;

// ---- log

// Copies the first records of the game-history file from into to.
static void CopyHistory(FILE *from, FILE *to, int records) {
  char record[10];
  fseek(from, 0, SEEK_SET);
  fseek(to, 0, SEEK_SET);
  for (int i = 0; i < records && fread(record, 1, sizeof(record), from) == sizeof(record); i++)
    fwrite(record, 1, sizeof(record), to);
  fflush(to);
}

// A new numbered log. The game goes on in a new game-history file of the
// same number that holds the records of the old one.
static void LogOn() {
  if (!history_file) return;  // before start-up has opened them: it will
  if (log_file) fclose(log_file);
  log_file = nullptr;
  FILE *old_history = history_file;
  char old_name[FILENAME_SIZE];
  snprintf(old_name, sizeof(old_name), "%s", history_filename);
  history_file = nullptr;
  if (!OpenLogFiles()) {
    Print(DISPLAY_ALL, "ERROR.  unable to open new log and game-history files\n");
    history_file = old_history;
    snprintf(history_filename, sizeof(history_filename), "%s", old_name);
    return;
  }
  if (old_history) {
    CopyHistory(old_history, history_file, history_length);
    fclose(old_history);
  }
}

static void LogOff() {
  if (log_file) RemoveLogFile();
}

// Writes the last n lines of the current log to out.
static void ShowLogTail(long n, FILE *out) {
  if (log_file) fflush(log_file);
  FILE *log = fopen(log_filename, "r");
  if (!log) return;
  char *line = nullptr;
  size_t size = 0;
  long lines = 0;
  while (lines < MAX_LOG_LINES && getline(&line, &size, log) > 0) lines++;
  rewind(log);
  for (long i = 0; i < lines && getline(&line, &size, log) > 0; i++) {
    if (i < lines - n) continue;
    for (char *c = line; *c; c++)
      if (*c == '\r') *c = ' ';
    fputs(line, out);
  }
  free(line);
  fclose(log);
}

int CmdLog(TREE *) {
  std::string word = LineWord(1), target = LineWord(2);
  if (word.empty()) {
    printf("usage:  log on|off|n [filename]\n");
    return COMMAND_DONE;
  }
  if (word == "on") {
    LogOn();
  } else if (word == "off") {
    LogOff();
  } else if (isdigit((unsigned char)word[0])) {
    // Names the files of this run; only before the first log is opened.
    long id = strtol(word.c_str(), nullptr, 10);
    if (log_id == 0 && id >= 1 && id <= MAX_LOG_ID) log_id = (int)id;
    if (id < 1 || id > MAX_LOG_ID)
      Print(DISPLAY_ALL, "ERROR.  log number must be 1 .. %d\n", MAX_LOG_ID);
  } else {
    FILE *out = target.empty() ? stdout : OpenOutputFile(target.c_str());
    if (!out) return COMMAND_DONE;
    ShowLogTail(atol(word.c_str()), out);
    if (out != stdout) fclose(out);
  }
  return COMMAND_DONE;
}

// ---- directories

// Sets path (PATH_SIZE bytes) from the command's argument: a list of
// directories may be given in parentheses. The log path must leave room for
// the numbered file names under it.
static int SetPath(char *path, int is_log_path) {
  std::string word = LineWord(1);
  if (word.empty()) {
    printf("usage:  bookpath|perspath|logpath|tbpath <path>\n");
    return COMMAND_DONE;
  }
  if (word.find('(') != std::string::npos) {
    size_t close = word.find(')');
    if (close == std::string::npos) {
      Print(DISPLAY_ALL, "ERROR multiple paths must be enclosed in ( and )\n");
      return COMMAND_DONE;
    }
    word = word.substr(1, close - 1);
  }
  char name[FILENAME_SIZE];
  int fits = word.size() < PATH_SIZE &&
             (!is_log_path || snprintf(name, sizeof(name), "%s/game.%03d", word.c_str(),
                                       MAX_LOG_ID) < (int)sizeof(name));
  if (!fits) {
    Print(DISPLAY_ALL, "ERROR.  path \"%s\" is too long\n", word.c_str());
    return COMMAND_DONE;
  }
  snprintf(path, PATH_SIZE, "%s", word.c_str());
  return COMMAND_DONE;
}

// Where the log and the books are found is settled by start-up, which opens
// them: a later change is refused, since the next game would look for its
// files where none can be (the game-history file failing ends the program).
static int RefusedAfterStartUp() {
  if (!log_file && !history_file) return 0;
  Print(DISPLAY_ALL, "ERROR -- this must be used on command line only\n");
  return 1;
}

int CmdLogpath(TREE *) { return RefusedAfterStartUp() ? COMMAND_DONE : SetPath(log_path, 1); }

int CmdBookpath(TREE *) { return RefusedAfterStartUp() ? COMMAND_DONE : SetPath(book_path, 0); }

int CmdTbpath(TREE *) { return SetPath(tb_path, 0); }

// ---- configuration summary

static void ShowTimeControl() {
  const int minutes = tc_time / 6000, seconds = (tc_time / 100) % 60;
  if (tc_sudden_death == 1) {
    Print(DISPLAY_GENERAL, " game/%d minutes primary time control\n", minutes);
  } else if (tc_sudden_death == 2) {
    Print(DISPLAY_GENERAL, "%d moves/%d minutes primary time control\n", tc_moves, minutes);
    Print(DISPLAY_GENERAL, "game/%d minutes secondary time control\n", tc_secondary_time / 6000);
  } else {
    Print(DISPLAY_GENERAL, "%d moves/%d minutes %d seconds primary time control\n", tc_moves,
          minutes, seconds);
    Print(DISPLAY_GENERAL, "%d moves/%d minutes %d seconds secondary time control\n",
          tc_secondary_moves, tc_secondary_time / 6000, (tc_secondary_time / 100) % 60);
  }
  if (tc_increment) Print(DISPLAY_GENERAL, "increment %d seconds.\n", tc_increment / 100);
}

int CmdInfo(TREE *) {
  Print(DISPLAY_GENERAL, "Varkel version %s\n", version);
  Print(DISPLAY_GENERAL, "hash table memory =      %s bytes.\n",
        PrintKM(hash_table_size * sizeof(HASH_ENTRY), 1));
  Print(DISPLAY_GENERAL, "pawn hash table memory = %s bytes.\n",
        PrintKM(pawn_hash_table_size * sizeof(PAWN_HASH_SLOT), 1));
  Print(DISPLAY_GENERAL, "EGTB cache memory =      %s bytes.\n", PrintKM(EGTB_cache_size, 1));
  ShowTimeControl();
  Print(DISPLAY_GENERAL, "frequency (freq)..............%4.2f\n", book_weight_freq);
  Print(DISPLAY_GENERAL, "static evaluation (eval)......%4.2f\n", book_weight_eval);
  Print(DISPLAY_GENERAL, "learning (learn)..............%4.2f\n", book_weight_learn);
  return COMMAND_DONE;
}
