// The book builder: replays the games of a PGN file, collects every move of
// their first plies with its marks and result, sorts them in runs, and merges
// equal moves into the records of a new book file.
//
// The book is written to a temporary file next to its target and renamed
// over it only when the whole build succeeded: a failed build (a bad PGN,
// a full disk) leaves the old book as it was, and in use.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "board/board.h"
#include "book/book_file.h"
#include "book/book_open.h"
#include "book/book_runs.h"
#include "book/bookup.h"
#include "globals.h"
#include "interface/console/console.h"
#include "interface/console/display.h"
#include "interface/pgn_read.h"
#ifdef _WIN32
#include "platform/windows/files.h"
#endif

namespace {

constexpr int PROGRESS_DOT = 100000;    // moves or records per progress mark
constexpr int PROGRESS_LINE = 6000000;  // and per line of them
constexpr int MAX_SUGGESTED_PERCENT = 100;

// Result codes of the game being read, from its tags.
constexpr int RESULT_DRAW = 0, RESULT_BLACK = 1, RESULT_WHITE = 2, RESULT_UNKNOWN = 3;

struct BUILD_OPTIONS {
  char target[PATH_MAX];
  int maxply, minplay;
  double wl;  // a move lost more than wl times as often as won is dropped
  bool percentage_style;
};

struct BUILD_COUNTS {
  long long parsed, games, errors, beyond_maxply;
  long long dropped_min, dropped_wl, dropped_full, unique;
  int deepest, longest;
};

// ---- the temporary output file, removed unless the build is kept

char temp_name[PATH_MAX + 16];
// Set only while temp_name names the file of this build, so that a signal
// handler never acts on a name being written.
volatile sig_atomic_t temp_made;
FILE *temp_file;

void RemoveTemporaryOutput() {
  if (temp_file) fclose(temp_file);
  temp_file = nullptr;
  if (temp_made) unlink(temp_name);
  temp_made = 0;
}

void RemoveAtExit() { RemoveTemporaryOutput(); }

// A signal that ends the program during a build takes the build's files with
// it. Signals the program ignores (SIGINT under xboard) stay ignored.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

void RemoveOnSignal(int sig) {
  if (temp_made) unlink(temp_name);
  BookRunsRemoveNow();
  signal(sig, SIG_DFL);
  raise(sig);
}

class FILES_GO_WITH_SIGNALS {
 public:
  FILES_GO_WITH_SIGNALS() {
    struct sigaction on_signal = {};
    on_signal.sa_handler = RemoveOnSignal;
    sigemptyset(&on_signal.sa_mask);
    for (int i = 0; i < 3; i++) {
      sigaction(kEndingSignals[i], nullptr, &saved_[i]);
      if (saved_[i].sa_handler != SIG_IGN) sigaction(kEndingSignals[i], &on_signal, nullptr);
    }
  }
  ~FILES_GO_WITH_SIGNALS() {
    for (int i = 0; i < 3; i++) sigaction(kEndingSignals[i], &saved_[i], nullptr);
  }

 private:
  struct sigaction saved_[3];
};

// target.XXXXXX in the target's directory, so that the rename is atomic.
int CreateTemporaryOutput(const char *target) {
  static int cleanup_registered;
  if (!cleanup_registered) cleanup_registered = atexit(RemoveAtExit) == 0;
  temp_made = 0;
  snprintf(temp_name, sizeof(temp_name), "%s.XXXXXX", target);
  int fd = mkstemp(temp_name);
  if (fd < 0) return 0;
  temp_made = 1;
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  temp_file = fdopen(fd, "wb+");
  if (!temp_file) {
    close(fd);
    RemoveTemporaryOutput();
  }
  return temp_file != nullptr;
}

// ---- first pass: games into sorted runs

struct PASS1 {
  FILE *pgn;
  BB_POSITION *sort;
  int in_buffer;
  int runs;
  int result;  // of the game being read
  char mark;   // the next progress mark: "." or "S" after a run was written
  bool write_failed;
};

int ResultBits(int result) {
  int bits = 0;
  if (result & 1) bits |= BOOK_BLACK_WON;
  if (result == RESULT_DRAW) bits |= BOOK_DRAWN;
  if (result & 2) bits |= BOOK_WHITE_WON;
  return bits;
}

void ReadTagLine(PASS1 &p, BUILD_COUNTS &n) {
  if (strstr(buffer, "Site")) {
    n.games++;
    p.result = RESULT_UNKNOWN;
  } else if (strstr(buffer, "esult")) {
    if (strstr(buffer, "1-0"))
      p.result = RESULT_WHITE;
    else if (strstr(buffer, "0-1"))
      p.result = RESULT_BLACK;
    else if (strstr(buffer, "1/2-1/2"))
      p.result = RESULT_DRAW;
    else if (strstr(buffer, "*"))
      p.result = RESULT_UNKNOWN;
  }
}

// A game's position: its own FEN tag, or the normal start. A FEN tag only
// names the position; it is set up when the game's first move arrives.
char game_fen[BUFFER_SIZE];
bool reading_tags;  // the tags of a game are being read

void NewGameTags() {
  if (!reading_tags) game_fen[0] = 0;
  reading_tags = true;
}

void KeepFen(TREE *, const char *fen) {
  NewGameTags();
  snprintf(game_fen, sizeof(game_fen), "%s", fen);
}

// The PGN reader sets up FEN tags through KeepFen while a book is built.
class FEN_TAGS_KEPT {
 public:
  FEN_TAGS_KEPT() : saved_(pgn_fen_setup) { pgn_fen_setup = KeepFen; }
  ~FEN_TAGS_KEPT() { pgn_fen_setup = saved_; }

 private:
  void (*saved_)(TREE *, const char *);
};

void SetUpGameBoard(TREE *tree) {
  initial_position[0] = 0;
  if (game_fen[0])
    SetBoardFromText(tree, game_fen, 0);
  else
    InitializeChessBoard(tree);
  tree->position[1] = tree->position[2] = tree->position[0];
}

void Progress(PASS1 &p, long long count) {
  if (count % PROGRESS_DOT) return;
  printf("%c", p.mark);
  p.mark = '.';
  if (count % PROGRESS_LINE == 0) printf(" (%lldk)\n", count / 1000);
  fflush(stdout);
}

void StoreMove(PASS1 &p, BITBOARD key, int status, int white_moved) {
  int percent = std::clamp(pgn_suggested_percent, 0, MAX_SUGGESTED_PERCENT);
  p.sort[p.in_buffer++] = {key, (unsigned char)status,
                           (unsigned char)(percent | (white_moved ? BB_WHITE_MOVED : 0))};
  if (p.in_buffer < book_sort_run_records) return;
  if (!BookSort(p.sort, p.in_buffer, ++p.runs)) p.write_failed = true;
  p.in_buffer = 0;
  p.mark = 'S';
}

// Moves and results are the only words of digits, "/", "-", "." and "*".
bool NoMoveWord(const char *word) { return word[strspn(word, "0123456789/-.*")] == 0; }

// One game, from its first move (in buffer) to the item after its last;
// returns that item.
int ReadGame(TREE *tree, PASS1 &p, const BUILD_OPTIONS &o, BUILD_COUNTS &n) {
  SetUpGameBoard(tree);
  int side = wtm, move_no = 1, ply = 0;
  int item = PGN_MOVE;
  for (; item == PGN_MOVE && strcmp(buffer, "end"); item = ReadPGN(p.pgn, PGN_MAIN_LINE)) {
    if (strchr(buffer, '$') || strchr(buffer, '*')) continue;
    if (ply >= o.maxply) {
      if (!NoMoveWord(buffer)) n.beyond_maxply++;
      continue;
    }
    const char *marks = strpbrk(buffer, "?!");
    int mask = marks ? BookMask(marks) : 0;
    int move = ReadNextMove(tree, buffer, 2, side);
    if (move <= 0) {
      if (NoMoveWord(buffer)) continue;
      n.errors++;
      Print(DISPLAY_ALL, "ERROR!  move %d: %s is illegal (line %d)\n", move_no, buffer,
            ReadPGN(p.pgn, PGN_LINE_NUMBER));
      // The rest of the game cannot be replayed. The item after the line is
      // read as any other: it may be the next game's first tag.
      item = ReadPGN(p.pgn, PGN_SKIP_LINE);
      DisplayChessBoard(stdout, tree->pos);
      while (item == PGN_MOVE && strcmp(buffer, "end")) item = ReadPGN(p.pgn, PGN_MAIN_LINE);
      if (item == PGN_END) printf("end-of-file reached\n");
      return item;
    }
    ply++;
    n.deepest = std::max(n.deepest, ply);
    n.parsed++;
    BITBOARD before = tree->pos.hash_key;
    MakeMove(tree, 2, move, side);
    // The builder never tests repetitions: the lists stay empty.
    tree->rep_index[0] = tree->rep_index[1] = 0;
    tree->position[2] = tree->position[3];
    for (int s = black; s <= white; s++)
      if (tree->position[2].castle[s] < 0) tree->position[2].castle[s] = 0;
    StoreMove(p, BookKey(before, tree->pos.hash_key, side), mask | ResultBits(p.result), side);
    if (p.write_failed) return PGN_END;
    Progress(p, n.parsed);
    if (!side) move_no++;
    side = !side;
  }
  return item;
}

// Reads every game; 0 when a run could not be written.
int FirstPass(TREE *tree, PASS1 &p, const BUILD_OPTIONS &o, BUILD_COUNTS &n) {
  int item;
  while ((item = ReadPGN(p.pgn, PGN_MAIN_LINE)) == PGN_MOVE) {
  }
  if (item == PGN_END) printf("end-of-file reached\n");
  while (item != PGN_END && !p.write_failed) {
    if (item == PGN_TAG) {
      NewGameTags();
      ReadTagLine(p, n);
      item = ReadPGN(p.pgn, PGN_MAIN_LINE);
      continue;
    }
    if (!strcmp(buffer, "end")) break;
    reading_tags = false;
    item = ReadGame(tree, p, o, n);
    if (item == PGN_MOVE) break;  // "end"
  }
  if (!p.write_failed && p.in_buffer) p.write_failed = !BookSort(p.sort, p.in_buffer, ++p.runs);
  return !p.write_failed;
}

// ---- second pass: the merged runs into clusters of records

struct PASS2 {
  FILE *out;
  int32_t index[BOOK_INDEX_ENTRIES];
  BOOK_POSITION cluster[BOOK_CLUSTER_MAX];  // the cluster being built
  int cluster_index;
  int count;
  long long offset;  // where the cluster's count word goes
  bool failed;
};

// One move merged over all its occurrences.
struct MERGED {
  BITBOARD key;
  uint32_t status_played;
  long long played, wins, losses;
};

void AddOccurrence(MERGED &m, const BB_POSITION &r, bool percentage_style) {
  m.status_played |= (uint32_t)r.status << BOOK_STATUS_SHIFT;
  if (percentage_style) m.status_played |= r.percent_play & ~BB_WHITE_MOVED;
  m.played++;
  bool white_moved = r.percent_play & BB_WHITE_MOVED;
  if (r.status & BOOK_WHITE_WON) (white_moved ? m.wins : m.losses)++;
  if (r.status & BOOK_BLACK_WON) (white_moved ? m.losses : m.wins)++;
}

// Records a failed write (stdio may only find it when it flushes, at a
// seek); the first one is reported.
void Check(PASS2 &w, bool ok) {
  if (ok || w.failed) return;
  Print(DISPLAY_ALL, "ERROR!  write failed, disk probably full.\n");
  w.failed = true;
}

void Write(PASS2 &w, const void *data, size_t size) {
  if (!w.failed) Check(w, fwrite(data, 1, size, w.out) == size);
}

void Seek(PASS2 &w, long offset, int whence) {
  if (!w.failed) Check(w, fseek(w.out, offset, whence) == 0);
}

void FlushCluster(PASS2 &w) {
  if (w.cluster_index < 0) return;
  Write(w, BookOut32(w.count), 4);
  static unsigned char bytes[BOOK_CLUSTER_MAX * BOOK_RECORD_BYTES];
  for (int i = 0; i < w.count; i++) {
    unsigned char *r = bytes + i * BOOK_RECORD_BYTES;
    memcpy(r, BookOut64(w.cluster[i].position), 8);
    memcpy(r + 8, BookOut32((int)w.cluster[i].status_played), 4);
    memcpy(r + 12, BookOut32f(0.0f), 4);
  }
  Write(w, bytes, (size_t)w.count * BOOK_RECORD_BYTES);
  w.offset += 4 + (long long)w.count * BOOK_RECORD_BYTES;
  if (w.offset > INT_MAX - 8) {
    Print(DISPLAY_ALL, "ERROR!  book larger than its 32-bit offsets can address.\n");
    w.failed = true;
  }
  w.cluster_index = -1;
}

void FinishRecord(PASS2 &w, const MERGED &m, const BUILD_OPTIONS &o, BUILD_COUNTS &n) {
  if (m.played < o.minplay) {
    n.dropped_min++;
    return;
  }
  if ((double)m.losses * o.wl > (double)m.wins) {
    n.dropped_wl++;
    return;
  }
  int index = BookIndexValue(m.key);
  if (index != w.cluster_index) {
    FlushCluster(w);
    w.cluster_index = index;
    w.index[index] = (int32_t)w.offset;
    w.count = 0;
  }
  if (w.count == BOOK_CLUSTER_MAX) {
    n.dropped_full++;
    return;
  }
  uint32_t status_played = m.status_played;
  if (!o.percentage_style)
    status_played |= (uint32_t)std::min<long long>(m.played, BOOK_PLAYED_MASK);
  w.cluster[w.count++] = {m.key, status_played, 0.0f};
  n.longest = std::max(n.longest, w.count);
  n.unique++;
}

void MergeProgress(long long records) {
  if (records % PROGRESS_DOT) return;
  printf(".");
  if (records % PROGRESS_LINE == 0) printf(" (%lldk)\n", records / 1000);
  fflush(stdout);
}

int SecondPass(int runs, const BUILD_OPTIONS &o, BUILD_COUNTS &n) {
  printf("merging sorted files (%d) (100k/dot)\n", runs);
  static PASS2 w;
  w.out = temp_file;
  std::fill(w.index, w.index + BOOK_INDEX_ENTRIES, -1);
  w.cluster_index = -1;
  w.offset = BOOK_INDEX_BYTES;
  w.failed = false;
  Seek(w, BOOK_INDEX_BYTES, SEEK_SET);
  BB_POSITION r;
  int error = 0;
  MERGED m = {};
  long long records = 0;
  for (int more = BookUpNextPosition(runs, 1, &r, &error); more && !w.failed;) {
    m = {r.position, 0, 0, 0, 0};
    AddOccurrence(m, r, o.percentage_style);
    while ((more = BookUpNextPosition(runs, 0, &r, &error)) && r.position == m.key) {
      AddOccurrence(m, r, o.percentage_style);
      MergeProgress(++records);
    }
    MergeProgress(++records);
    FinishRecord(w, m, o, n);
  }
  FlushCluster(w);
  if (error && !w.failed) {
    Print(DISPLAY_ALL, "ERROR!  reading the sorted runs failed.\n");
    w.failed = true;
  }
  if (w.failed) return 0;
  static unsigned char index_bytes[BOOK_INDEX_BYTES];
  for (int i = 0; i < BOOK_INDEX_ENTRIES; i++)
    memcpy(index_bytes + 4 * i, BookOut32(w.index[i]), 4);
  Seek(w, 0, SEEK_SET);
  Write(w, index_bytes, sizeof(index_bytes));
  Seek(w, 0, SEEK_END);
  Write(w, BookOut32(BookVersionWord()), 4);
  if (!w.failed) Check(w, fflush(w.out) == 0 && fsync(fileno(w.out)) == 0);
  return !w.failed;
}

void PrintStatistics(const BUILD_OPTIONS &o, const BUILD_COUNTS &n, unsigned start) {
  Print(DISPLAY_ALL, "\n\nparsed %lld moves (%lld games).\n", n.parsed, n.games);
  Print(DISPLAY_ALL, "found %lld errors during parsing.\n", n.errors);
  Print(DISPLAY_ALL, "discarded %lld moves (maxply=%d).\n", n.beyond_maxply, o.maxply);
  Print(DISPLAY_ALL, "discarded %lld moves (minplayed=%d).\n", n.dropped_min, o.minplay);
  Print(DISPLAY_ALL, "discarded %lld moves (win/lose=%.1f%%).\n", n.dropped_wl, o.wl * 100);
  if (n.dropped_full)
    Print(DISPLAY_ALL, "discarded %lld moves (clusters full at %d).\n", n.dropped_full,
          BOOK_CLUSTER_MAX);
  Print(DISPLAY_ALL, "book contains %lld unique positions.\n", n.unique);
  Print(DISPLAY_ALL, "deepest book line was %d plies.\n", n.deepest);
  Print(DISPLAY_ALL, "longest cluster of moves was %d.\n", n.longest);
  Print(DISPLAY_ALL, "time used:  %s elapsed.\n", DisplayTime(ReadClock() - start));
}

void ReadOptions(int nargs, char *args[], BUILD_OPTIONS &o) {
  o.maxply = std::clamp(atoi(args[3]), 0, INT_MAX);
  o.minplay = nargs > 4 ? atoi(args[4]) : 0;
  o.wl = nargs > 5 ? atof(args[5]) * 0.01 : 0.0;
  snprintf(o.target, sizeof(o.target), "%s%s", args[0], strstr(args[0], ".bin") ? "" : ".bin");
  o.percentage_style = strstr(o.target, "book.bin") == nullptr;
}

// Builds the runs and the book into the temporary file; 1 on success.
int Build(TREE *tree, FILE *pgn, const BUILD_OPTIONS &o, BUILD_COUNTS &n, bool *board_used) {
  if (!CreateTemporaryOutput(o.target)) {
    Print(DISPLAY_ALL, "ERROR!  unable to create %s.\n", o.target);
    return 0;
  }
  if (!BookRunsBegin()) {
    Print(DISPLAY_ALL, "ERROR!  unable to create a directory for the sort files.\n");
    return 0;
  }
  PASS1 p = {pgn, nullptr, 0, 0, RESULT_DRAW, '.', false};
  p.sort = static_cast<BB_POSITION *>(malloc(sizeof(BB_POSITION) * (size_t)book_sort_run_records));
  if (!p.sort) {
    Print(DISPLAY_ALL, "Unable to malloc() sort buffer, aborting\n");
    VarkelExit(1);
  }
  printf("parsing pgn move file (100k moves/dot)\n");
  game_fen[0] = 0;
  reading_tags = true;
  ReadPGN(nullptr, 0);
  *board_used = true;
  FEN_TAGS_KEPT fen_tags_kept;
  int ok = FirstPass(tree, p, o, n);
  free(p.sort);
  printf("S  <done>\n");
  if (!ok) {
    Print(DISPLAY_ALL, "ERROR!  write failed, disk probably full.\n");
    return 0;
  }
  if (!n.parsed) {
    Print(DISPLAY_ALL, "ERROR - empty input PGN file\n");
    return 0;
  }
  return SecondPass(p.runs, o, n);
}

// Builds into the temporary file and puts it in place of the target; 1 when
// the new book is there.
int BuildInPlace(TREE *tree, FILE *pgn, const BUILD_OPTIONS &o, BUILD_COUNTS &n, bool *board_used) {
  FILES_GO_WITH_SIGNALS files_go_with_signals;
  int ok = Build(tree, pgn, o, n, board_used);
  BookRunsEnd();
#ifdef _WIN32
  if (ok) temp_file = MoveOpenFile(temp_file, temp_name, o.target, "rb+");
  if (ok && !temp_file) {
#else
  if (ok && rename(temp_name, o.target) != 0) {
#endif
    Print(DISPLAY_ALL, "ERROR!  unable to rename the new book to %s.\n", o.target);
    ok = 0;
  }
  if (ok) temp_made = 0;  // the file is the book now
  return ok;
}

}  // namespace

void BookCreate(TREE *tree, int nwords, char *words[]) {
  BUILD_OPTIONS o;
  ReadOptions(nwords, words, o);
  FILE *pgn = fopen(words[2], "r");
  if (!pgn) {
    printf("file %s does not exist.\n", words[2]);
    return;
  }
  unsigned start = ReadClock();
  BUILD_COUNTS n = {};
  bool board_used = false;
  int ok = BuildInPlace(tree, pgn, o, n, &board_used);
  fclose(pgn);
  if (ok) {
    PrintStatistics(o, n, start);
    FILE *book = temp_file;
    temp_file = nullptr;
    BookReplaceMain(book, o.target);
  } else {
    RemoveTemporaryOutput();
    Print(DISPLAY_ALL, "book not changed.\n");
  }
  if (board_used) {
    initial_position[0] = 0;
    InitializeChessBoard(tree);
  }
}
