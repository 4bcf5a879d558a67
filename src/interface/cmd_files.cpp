// Commands that read files as input: command files ("input", "exit"),
// titled positions ("load"), the help file, and the helpers of every command
// that names a file.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "globals.h"
#include "interface/commands.h"
#include "interface/console/console.h"
#include "interface/file_commands.h"
#include "interface/option.h"

constexpr int FILE_LINE_SIZE = 128;  // help and position files: lines of 127 characters
constexpr int HELP_PAGE_LINES = 23;
constexpr const char *HELP_FILE = "varkel.hlp";

std::string LineWord(int index, const char *delimiters) {
  const char *p = buffer;
  for (int i = 0;; i++) {
    p += strspn(p, delimiters);
    if (!*p) return "";
    size_t length = strcspn(p, delimiters);
    if (i == index) return std::string(p, length);
    p += length;
  }
}

FILE *OpenInputFile(const char *name) {
  struct stat st;
  if (stat(name, &st) == 0 && !S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)) {
    Print(DISPLAY_ALL, "ERROR.  %s is not a file\n", name);
    return nullptr;
  }
  return fopen(name, "r");
}

int RefusedAsRunRecord(const char *name) {
  const char *record = IsSameFile(name, log_file)       ? "log"
                       : IsSameFile(name, history_file) ? "game record"
                                                        : nullptr;
  if (!record) return 0;
  Print(DISPLAY_ALL, "ERROR.  %s not read: it is the %s this run writes\n", name, record);
  return 1;
}

// 1 when name is a file the engine holds open: writing it would destroy it.
static int EngineFile(const char *name) {
  FILE *const held[] = {history_file, log_file, book_file, books_file, computer_bs_file};
  for (FILE *f : held)
    if (IsSameFile(name, f)) return 1;
  return InputReadsFile(name);
}

FILE *OpenOutputFile(const char *name) {
  FILE *f = EngineFile(name) ? nullptr : fopen(name, "w");
  if (!f) printf("unable to open %s for write.\n", name);
  return f;
}

int CmdEcho(TREE *) { return COMMAND_DONE; }

// A "title" line names the position that follows it in a position file.
int CmdTitle(TREE *) { return COMMAND_DONE; }

int CmdExit(TREE *) {
  if (analyze_mode) return NOT_A_COMMAND;
  // Lines standard input had already delivered are kept.
  InputCloseFile();
  Print(DISPLAY_GENERAL, "\n");
  return COMMAND_DONE;
}

int CmdInput(TREE *) {
  std::string name = LineWord(1);
  if (name.empty()) {
    printf("usage:  input <filename>\n");
    return COMMAND_DONE;
  }
  errno = 0;
  FILE *file = RefusedAsRunRecord(name.c_str()) ? nullptr : OpenInputFile(name.c_str());
  // A command file that was being read is replaced: it is closed.
  InputCloseFile();
  if (!file) {
    if (errno) printf("file %s does not exist.\n", name.c_str());
    return COMMAND_DONE;
  }
  if (!InputPushFile(file)) {
    Print(DISPLAY_ALL, "ERROR.  %s not read: command files nested more than %d deep\n",
          name.c_str(), MAX_INPUT_DEPTH);
    fclose(file);
  }
  return COMMAND_DONE;
}

// One line of a help or position file (pieces of a longer line come as lines
// of their own), without its newline; 0 at the end of the file.
static int FileLine(FILE *file, char *line) {
  if (!fgets(line, FILE_LINE_SIZE, file)) return 0;
  line[strcspn(line, "\n")] = 0;
  for (char *c = line; *c; c++)
    if (*c == '\r') *c = ' ';
  return 1;
}

// The first word of line, split at blanks, tabs and ";".
static std::string FirstWord(const char *line) {
  const char *p = line + strspn(line, " \t;");
  return std::string(p, strcspn(p, " \t;"));
}

int CmdLoad(TREE *tree) {
  std::string name = LineWord(1), title = LineWord(2);
  if (title.empty()) {
    printf("usage:  input <filename> title\n");
    return COMMAND_DONE;
  }
  errno = 0;
  FILE *file = OpenInputFile(name.c_str());
  if (!file) {
    if (errno) printf("file %s does not exist.\n", name.c_str());
    return COMMAND_DONE;
  }
  char line[FILE_LINE_SIZE];
  int found = 0;
  while (FileLine(file, line)) {
    std::string first = FirstWord(line);
    if (!found) {
      found = first == "title" && strstr(line, title.c_str());
    } else if (first == "setboard") {
      snprintf(buffer, BUFFER_SIZE, "%s", line);
      Option(tree);
      break;
    }
  }
  fclose(file);
  return COMMAND_DONE;
}

// Help is paged only for a person at a terminal; a script or a front end
// would lose the lines read as "return".
static int PagesHelp() { return !xboard && !ics && input_stream == stdin && isatty(fileno(stdin)); }

// Finds the line that begins with "<" and names topic; 0 at the end of the file.
static int FindTopic(FILE *file, const char *topic) {
  char line[FILE_LINE_SIZE];
  while (FileLine(file, line))
    if (line[0] == '<' && strcmp(line, "<end>") && strstr(line, topic)) return 1;
  return 0;
}

int CmdHelp(TREE *) {
  FILE *file = fopen(HELP_FILE, "r");
  if (!file) {
    printf("ERROR.  Unable to open \"%s\" -- help unavailable\n", HELP_FILE);
    return COMMAND_DONE;
  }
  if (nargs > 1 && !FindTopic(file, args[1])) {
    printf("Sorry, no help available for \"%s\"\n", args[1]);
    fclose(file);
    return COMMAND_DONE;
  }
  char line[FILE_LINE_SIZE];
  int shown = 0;
  while (FileLine(file, line) && strcmp(line, "<end>")) {
    printf("%s\n", line);
    if (++shown < HELP_PAGE_LINES || !PagesHelp()) continue;
    printf("<return> for more...");
    fflush(stdout);
    char answer[BUFFER_SIZE];
    if (Read(1, answer) < 0) break;
    shown = 0;
  }
  fflush(stdout);
  fclose(file);
  return COMMAND_DONE;
}
