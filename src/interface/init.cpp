// Start-up and initialisation.
#include "interface/init.h"

#include <errno.h>
#ifndef _WIN32
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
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
#include "search/search.h"
#ifdef _WIN32
#include "platform/windows/files.h"
#include "search/split_blocks.h"
#endif

constexpr int MAX_LOG_SEARCH = 300;     // the first search tries log.001 .. log.299
constexpr long REUSE_LOG_BYTES = 1299;  // a last log this short is taken back

static int reuse_id;       // the number InitializeGetLogID took back, 0 for none
static int reuse_fd = -1;  // that log, open and locked, -1 for none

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

#ifndef _WIN32
// A run holds an exclusive lock on its log for as long as that number's log
// and game history are its own. Another run takes a log back only when it
// locks the log itself, and keeps that lock from its check to the reuse.

// 1 when fd is locked by this run and name still names that file (a run that
// gives its number up removes the log while it holds it).
static int LockAsNamed(int fd, const char *name) {
  struct stat opened, named;
  return flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &opened) == 0 && stat(name, &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// 1 when the game history holds no move (an absent one holds none either).
static int HoldsNoMove(const char *history_name) {
  struct stat st;
  return stat(history_name, &st) != 0 ? errno == ENOENT : st.st_size == 0;
}

// The log, open and locked, when it is at most REUSE_LOG_BYTES long, its game
// history holds no move and no running engine holds it; else -1. A short log
// may still go with a short game worth keeping.
static int LockReusableLog(const char *log_name, const char *history_name) {
  int fd = open(log_name, O_RDWR);
  if (fd < 0) return -1;
  struct stat st;
  if (LockAsNamed(fd, log_name) && fstat(fd, &st) == 0 && st.st_size <= REUSE_LOG_BYTES &&
      HoldsNoMove(history_name))
    return fd;
  close(fd);
  return -1;
}

// The log taken back (taken, its locked descriptor), emptied; or a fresh one,
// created exclusively and locked at once. Null with errno EEXIST when another
// run has the number, also when it locked the fresh file first (it took the
// empty log back and keeps it).
static FILE *OpenLog(const char *name, int taken) {
  int fd = taken;
  if (fd >= 0) {
    if (ftruncate(fd, 0) != 0) {
      close(fd);
      return nullptr;
    }
  } else {
    fd = open(name, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0) return nullptr;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      close(fd);
      errno = EEXIST;
      return nullptr;
    }
  }
  FILE *log = fdopen(fd, "w");
  if (!log) close(fd);
  return log;
}

// The game history beside the log: emptied when the log was taken back (its
// lock guards both), else created exclusively.
static FILE *OpenGameHistory(const char *name, int reuse) {
  return fopen(name, reuse ? "w+" : "wx+");
}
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
    if (log_id > 1 && ComposeLogNames(log_id - 1)) {
      reuse_fd = LockReusableLog(log_filename, history_filename);
      if (reuse_fd >= 0) reuse_id = --log_id;
    }
  }
  return log_id++;
}

void RemoveLogFile() {
  // Removed while still open and locked, so no starting run takes the number
  // back in between; a system that removes no open file removes it after.
  int removed = remove(log_filename) == 0;
  fclose(log_file);
  log_file = nullptr;
  if (!removed) remove(log_filename);
}

int OpenLogFiles() {
  int id = InitializeGetLogID();
  for (int tries = 0; id <= MAX_LOG_ID; tries++, id = log_id++) {
    if (!ComposeLogNames(id)) {
      Print(DISPLAY_ALL, "ERROR.  log path \"%s\" is too long for its file names\n", log_path);
      return 0;
    }
    int taken = id == reuse_id ? reuse_fd : -1;
    reuse_id = 0;
    reuse_fd = -1;
    FILE *log = OpenLog(log_filename, taken);
    if (!log && errno == EEXIST) continue;  // another run took this number
    FILE *history = OpenGameHistory(history_filename, taken >= 0);
    if (!history && errno == EEXIST) {
      if (log) {
        log_file = log;
        RemoveLogFile();
      }
      continue;
    }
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
