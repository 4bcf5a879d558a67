// Start-up and initialisation.
#include "interface/init.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/board.h"
#include "book/book.h"
#include "book/book_open.h"
#include "egtb/enumerate.h"
#ifndef _WIN32
#include "epd/epdglue.h"
#endif
#include "eval/evaluate.h"
#include "eval/pawnhash.h"
#include "globals.h"
#include "interface/console/console.h"
#include "interface/newgame.h"
#include "interface/option.h"
#include "search/hash.h"
#include "search/movepick.h"
#include "search/parallel.h"
#ifdef _WIN32
#include "platform/windows/numa.h"
#endif
#include "search/search.h"

constexpr int MAX_LOG_SEARCH = 300;     // the first search tries log.001 .. log.299
constexpr long REUSE_LOG_BYTES = 1299;  // a last log this short is taken back

static int reuse_id;  // the number InitializeGetLogID took back, 0 for none

// Copies an environment variable into a path text (truncated to fit).
static void PathFromEnvironment(const char *name, char *path) {
  const char *value = getenv(name);
  if (value) snprintf(path, PATH_SIZE, "%s", value);
}

// "%s/log.%03d" and "%s/game.%03d" under log_path; 0 when a name does not fit.
static int ComposeLogNames(int id) {
  int a = snprintf(log_filename, FILENAME_SIZE, "%s/log.%03d", log_path, id);
  int b = snprintf(history_filename, FILENAME_SIZE, "%s/game.%03d", log_path, id);
  return a < FILENAME_SIZE && b < FILENAME_SIZE;
}

#ifdef _WIN32
// The Windows build always starts a log of its own.
static int ShortFreeLog(const char *) { return 0; }
static void MarkLogInUse(FILE *) {}
#else
// 1 when the log is at most REUSE_LOG_BYTES long and no running engine holds it.
static int ShortFreeLog(const char *name) {
  int fd = open(name, O_RDWR);
  if (fd < 0) return 0;
  struct stat st;
  int ok =
      fstat(fd, &st) == 0 && st.st_size <= REUSE_LOG_BYTES && flock(fd, LOCK_EX | LOCK_NB) == 0;
  close(fd);
  return ok;
}

static void MarkLogInUse(FILE *log) { flock(fileno(log), LOCK_EX | LOCK_NB); }
#endif

int InitializeGetLogID() {
  if (log_id == 0) {
    int n = 1;
    for (; n < MAX_LOG_SEARCH; n++) {
      if (!ComposeLogNames(n)) break;
      FILE *f = fopen(log_filename, "r");
      if (!f) break;
      fclose(f);
    }
    log_id = n;
    if (log_id > 1 && ComposeLogNames(log_id - 1) && ShortFreeLog(log_filename)) {
      log_id--;
      reuse_id = log_id;
    }
  }
  return log_id++;
}

#ifdef _WIN32
// The game history is read and written as fixed 10-byte records, so it is
// binary there; and the system's C runtime may not know fopen's "x", so a
// fresh file is created exclusively by hand (errno EEXIST when another run
// has it).
static FILE *OpenFresh(const char *name, int reuse, int update) {
  const char *mode = update ? "w+b" : "w";
  if (reuse) return fopen(name, mode);
  int flags = _O_CREAT | _O_EXCL | (update ? _O_RDWR | _O_BINARY : _O_WRONLY | _O_TEXT);
  int fd = _open(name, flags, _S_IREAD | _S_IWRITE);
  if (fd < 0) return nullptr;
  FILE *file = _fdopen(fd, mode);
  if (!file) _close(fd);
  return file;
}
#else
static FILE *OpenFresh(const char *name, int reuse, int update) {
  if (reuse) return fopen(name, update ? "w+" : "w");
  return fopen(name, update ? "wx+" : "wx");
}
#endif

int OpenLogFiles() {
  int id = InitializeGetLogID();
  for (int tries = 0; id <= MAX_LOG_ID; tries++, id = log_id++) {
    if (!ComposeLogNames(id)) {
      Print(DISPLAY_ALL, "ERROR.  log path \"%s\" is too long for its file names\n", log_path);
      return 0;
    }
    int reuse = id == reuse_id;
    reuse_id = 0;
    FILE *log = OpenFresh(log_filename, reuse, 0);
    if (!log && errno == EEXIST) continue;  // another run took this number
    FILE *history = OpenFresh(history_filename, reuse, 1);
    if (!history && errno == EEXIST) {
      if (log) {
        fclose(log);
        remove(log_filename);
      }
      continue;
    }
    if (log) MarkLogInUse(log);
    log_file = log;
    history_file = history;
    return history != nullptr;
  }
  return 0;
}

void Initialize() {
  TREE *tree = block[0];
  InitializeSMP();
  InitializeBoardTables();
  VInitEnumerations();  // the tablebase index tables; a later call returns at once
  InitializeChessBoard(tree);
  InitializeKillers();
#ifndef _WIN32
  EGInit();
  epd_command_check = EGCommandCheck;
  epd_command = EGCommand;
#endif
  tree->last[0] = tree->move_list;
  tree->last[1] = tree->move_list;
  BookOpenAtStartUp();
  if (!OpenLogFiles()) {
    printf("ERROR, unable to open game history file, exiting\n");
    VarkelExit(1);
  }
  AllocateHashTable();
  // A table that cannot be had is left out alone; the engine runs without it.
  size_t pawn_entries = pawn_hash_table_size;
  if (pawn_entries && !AllocatePawnHashTable(pawn_entries))
    Print(DISPLAY_GENERAL, "malloc() failed, not enough memory.\n");
  // The main thread counts as the first initialized search thread.
  initialized_threads = initialized_threads + 1;
#ifdef _WIN32
  AllocateThreadBlocks(0);  // reads the NUMA layout and reports it
#endif
  InitializeHashTables();
  InitializeKingSafety();
}

// Runs the line in buffer as a command; names the line when no command takes it.
static void RunStartupLine(TREE *tree, const char *source) {
  if (Option(tree) == NOT_A_COMMAND) printf("ERROR \"%s\" is unknown %s option\n", buffer, source);
}

// Copies a command-line argument into buffer; 0 when it is too long.
static int ArgumentToBuffer(const char *arg) {
  if (strlen(arg) >= BUFFER_SIZE) {
    printf("ERROR command-line argument longer than %d characters ignored\n", BUFFER_SIZE - 1);
    return 0;
  }
  strcpy(buffer, arg);
  return 1;
}

#ifdef _WIN32
// "varkel.rc" in the rc directory.
static FILE *OpenRcFile() {
  char name[BUFFER_SIZE];
  snprintf(name, sizeof(name), "%s/varkel.rc", rc_path);
  return fopen(name, "r");
}
#else
// ".varkelrc" in the working directory, else in the home directory.
static FILE *OpenRcFile() {
  FILE *rc = fopen(".varkelrc", "r");
  if (rc) return rc;
  const char *home = nullptr;
  struct passwd *pw = getpwuid(getuid());
  if (pw && pw->pw_dir) home = pw->pw_dir;
  if (!home) home = getenv("HOME");
  if (!home) return nullptr;
  char name[BUFFER_SIZE];
  snprintf(name, sizeof(name), "%s/.varkelrc", home);
  return fopen(name, "r");
}
#endif

// One pass over the rc file: the lines that contain "path" (paths set) or
// those that do not (!paths). The pass ends with the file, or when a line has
// left it (input_stream is standard input again).
static void RcPass(TREE *tree, int paths) {
  FILE *rc = OpenRcFile();
  if (!rc) return;
  input_stream = rc;
  while (Read(1, buffer) != -1) {
    if ((strstr(buffer, "path") != nullptr) == (paths != 0)) RunStartupLine(tree, "rc-file");
    if (input_stream == stdin) break;
  }
  InputCloseFile();
}

static TREE *AllocateMainTree() {
  TREE *tree = new TREE();
  tree->used = 1;
  tree->stop = 0;
  tree->ply = 1;
  tree->nprocs = 0;
  tree->thread_id = 0;
  return tree;
}

void StartUp(int argc, char **argv) {
  option_hook = Option;
  book_hook = Book;
  PathFromEnvironment("VARKEL_BOOK_PATH", book_path);
  PathFromEnvironment("VARKEL_LOG_PATH", log_path);
  PathFromEnvironment("VARKEL_TB_PATH", tb_path);
  PathFromEnvironment("VARKEL_RC_PATH", rc_path);
  if (getenv("VARKEL_XBOARD") || (argc > 1 && !strcmp(argv[1], "xboard"))) {
    Print(DISPLAY_ALL, "feature done=0\n");
    done = 0;
  }
  block[0] = AllocateMainTree();
  TREE *tree = block[0];
  input_stream = stdin;
  for (int i = 0; i < MAX_ARGS; i++) args[i] = (char *)calloc(ARG_SIZE, 1);
  for (int i = 1; i < argc; i++) {
    if ((strstr(argv[i], "path") || strstr(argv[i], "log")) && ArgumentToBuffer(argv[i])) {
      RunStartupLine(tree, "command-line");
      display = tree->pos;
    }
  }
  RcPass(tree, 1);
  Initialize();
  for (int i = 1; i < argc; i++) {
    if (strcmp(argv[i], "c") && !strstr(argv[i], "path") && ArgumentToBuffer(argv[i]))
      RunStartupLine(tree, "command-line");
  }
  display = tree->pos;
  move_actually_played = 0;
  initialized = 1;
  RcPass(tree, 0);
  input_stream = stdin;
#ifndef _WIN32
  if (xboard) signal(SIGINT, SIG_IGN);
  signal(SIGCHLD, SignalInterrupt);
#endif
  int cpus = max_threads < 1 ? 1 : max_threads;
  Print(DISPLAY_GENERAL, "\nVarkel v%s (%d cpus)\n\n", version, cpus);
  if (ics) printf("*whisper Hello from Varkel v%s! (%d cpus)\n", version, cpus);
  fflush(stdout);
  NewGame(1);
  FILE *personality = fopen("varkel.cpf", "r");
  if (personality) {
    fclose(personality);
    Print(DISPLAY_ALL, "using default personality file \"varkel.cpf\"\n");
    strcpy(buffer, "personality load varkel.cpf");
    Option(tree);
  }
}
