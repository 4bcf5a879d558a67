// The command interpreter frame: splits the line in buffer into words, takes
// comments, the EPD hand-off and the shell escape, and runs the first entry of
// the fixed command table that accepts the first word. It answers a
// COMMAND_RESULT (interface/console/console.h).
#pragma once

#include "chess.h"
#include "interface/commands.h"

enum OPTION_MATCH { MATCH_PREFIX, MATCH_EXACT, MATCH_PREFIX_NOT_ED, MATCH_CREATE, MATCH_FEN };
// What a command answers while a search runs: BUSY_REFUSE COMMAND_BUSY,
// BUSY_STOP COMMAND_STOP_SEARCH.
// BUSY_SELF: the handler applies its own rule ("new" sets new_game first,
// "smpmt"/"mt" test their arguments first, "time" is busy only at the console,
// "egtb" is busy unless it only sets the men limit).
// BUSY_BOOK: COMMAND_BUSY for the book sub-commands that build, open or close files.
enum OPTION_BUSY { BUSY_NONE, BUSY_REFUSE, BUSY_STOP, BUSY_SELF, BUSY_BOOK };

struct OPTION_ENTRY {
  const char *name;
  OPTION_MATCH match;
  OPTION_BUSY busy;
  CommandHandler handler;
  int path_words = 0;  // 1: the words are split again without "/" (file names)
};

extern const OPTION_ENTRY option_table[];
extern const int option_table_size;

int Option(TREE *tree);
// 1 when input equals command or is a leading part of it (case-sensitive).
int OptionMatch(const char *command, const char *input);
// The index of the table entry that accepts the current words (args, nargs),
// or -1 when none does.
int OptionFind();

// Seam for the EPD toolkit's commands: when set, a line whose first word is an
// EPD command name (epd_command_check returns 1) is handed whole to
// epd_command once start-up has finished.
extern int (*epd_command_check)(const char *line);
extern int (*epd_command)(const char *line);
