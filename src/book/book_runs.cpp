// Run files of the book builder: sorted runs written to a private temporary
// directory and merged back in key order, in several levels when there are
// more runs than can be merged at once.
#include "book/book_runs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "interface/console/console.h"

int book_sort_run_records = SORT_RUN_RECORDS;

namespace {

char run_dir[PATH_MAX];
// Set only while run_dir names the directory of this build, so that a
// signal handler never acts on a name being written.
volatile sig_atomic_t run_dir_made;
volatile sig_atomic_t runs_created;  // run files are numbered 1 .. runs_created
std::vector<int> live_runs;

// run_dir/sort.N, composed without the C library so that a signal handler
// can use it.
void RunName(int fileno, char *name, size_t size) {
  char digits[16];
  int n = 0;
  do digits[n++] = (char)('0' + fileno % 10);
  while ((fileno /= 10) && n < 15);
  size_t at = 0;
  for (const char *p = run_dir; *p && at + 1 < size; p++) name[at++] = *p;
  for (const char *p = "/sort."; *p && at + 1 < size; p++) name[at++] = *p;
  while (n && at + 1 < size) name[at++] = digits[--n];
  name[at] = 0;
}

struct RUN_READER {
  FILE *file;
  BB_POSITION records[MERGE_READ_RECORDS];
  int have, next;
};

// Up to MERGE_WAY runs read in key order.
struct MERGE {
  RUN_READER *readers = nullptr;
  int count = 0;
  int error = 0;
};

MERGE final_merge;

int Refill(RUN_READER &r, int *error) {
  r.have = r.file ? (int)fread(r.records, sizeof(BB_POSITION), MERGE_READ_RECORDS, r.file) : 0;
  r.next = 0;
  if (r.file && ferror(r.file)) *error = 1;
  return r.have;
}

void MergeClose(MERGE &m) {
  for (int i = 0; i < m.count; i++)
    if (m.readers[i].file) fclose(m.readers[i].file);
  free(m.readers);
  m = MERGE();
}

// Opens the runs numbered in runs[0 .. count-1].
void MergeOpen(MERGE &m, const int *runs, int count) {
  MergeClose(m);
  m.readers = static_cast<RUN_READER *>(calloc((size_t)count, sizeof(RUN_READER)));
  if (!m.readers && count) {
    printf("out of memory.  aborting.\n");
    VarkelExit(1);
  }
  m.count = count;
  for (int i = 0; i < count; i++) {
    char name[PATH_MAX + 32];
    RunName(runs[i], name, sizeof(name));
    m.readers[i].file = fopen(name, "rb");
    if (!m.readers[i].file) {
      printf("unable to open sort.%d file, may be too many files open.\n", runs[i]);
      VarkelExit(1);
    }
    Refill(m.readers[i], &m.error);
  }
}

// The smallest head among the runs (the lowest-numbered run on equal keys).
int MergeNext(MERGE &m, BB_POSITION *next) {
  int best = -1;
  for (int i = 0; i < m.count; i++) {
    RUN_READER &r = m.readers[i];
    if (r.next == r.have) continue;
    if (best < 0 ||
        r.records[r.next].position < m.readers[best].records[m.readers[best].next].position)
      best = i;
  }
  if (best < 0 || m.error) return 0;
  RUN_READER &r = m.readers[best];
  *next = r.records[r.next++];
  if (r.next == r.have) Refill(r, &m.error);
  return !m.error;
}

void RemoveRun(int fileno) {
  char name[PATH_MAX + 32];
  RunName(fileno, name, sizeof(name));
  unlink(name);
}

// Merges runs[0 .. count-1] into one new run; 0 on a read or write error.
int MergeIntoNewRun(const int *runs, int count, int fileno) {
  MERGE m;
  MergeOpen(m, runs, count);
  char name[PATH_MAX + 32];
  RunName(fileno, name, sizeof(name));
  runs_created = fileno;
  FILE *out = fopen(name, "wbx");
  int ok = out != nullptr;
  BB_POSITION chunk[MERGE_READ_RECORDS];
  int n = 0;
  BB_POSITION record;
  while (ok && MergeNext(m, &record)) {
    chunk[n++] = record;
    if (n == MERGE_READ_RECORDS) {
      ok = fwrite(chunk, sizeof(BB_POSITION), (size_t)n, out) == (size_t)n;
      n = 0;
    }
  }
  ok = ok && !m.error && fwrite(chunk, sizeof(BB_POSITION), (size_t)n, out) == (size_t)n;
  if (out) ok = (fclose(out) == 0) && ok;
  MergeClose(m);
  for (int i = 0; i < count; i++) RemoveRun(runs[i]);
  return ok;
}

// Merges groups of MERGE_WAY runs until at most MERGE_WAY are left.
int ReduceRuns() {
  while ((int)live_runs.size() > MERGE_WAY) {
    std::vector<int> next;
    for (size_t first = 0; first < live_runs.size(); first += MERGE_WAY) {
      int count = (int)std::min(live_runs.size() - first, (size_t)MERGE_WAY);
      if (count == 1) {
        next.push_back(live_runs[first]);
        continue;
      }
      int merged = runs_created + 1;
      if (!MergeIntoNewRun(&live_runs[first], count, merged)) return 0;
      next.push_back(merged);
    }
    live_runs = next;
  }
  return 1;
}

void RemoveAtExit() { BookRunsEnd(); }

}  // namespace

int BookRunsBegin() {
  static int cleanup_registered;
  if (!cleanup_registered) cleanup_registered = atexit(RemoveAtExit) == 0;
  const char *tmp = getenv("TMPDIR");
#ifdef _WIN32
  if (!tmp || !*tmp) tmp = getenv("TEMP");  // Windows has no /tmp
#endif
  run_dir_made = 0;
  runs_created = 0;
  live_runs.clear();
  snprintf(run_dir, sizeof(run_dir), "%s/varkel-book-XXXXXX", tmp && *tmp ? tmp : "/tmp");
  run_dir_made = mkdtemp(run_dir) != nullptr;
  return run_dir_made;
}

void BookRunsRemoveNow() {
  if (!run_dir_made) return;
  for (int i = 1; i <= runs_created; i++) RemoveRun(i);
  rmdir(run_dir);
}

void BookRunsEnd() {
  MergeClose(final_merge);
  BookRunsRemoveNow();
  run_dir_made = 0;
  runs_created = 0;
  live_runs.clear();
}

int BookUpCompare(const void *pos1, const void *pos2) {
  BITBOARD a = static_cast<const BB_POSITION *>(pos1)->position;
  BITBOARD b = static_cast<const BB_POSITION *>(pos2)->position;
  return a < b ? -1 : a > b ? 1 : 0;
}

int BookSort(BB_POSITION *buffer, int number, int fileno) {
  qsort(buffer, (size_t)number, sizeof(BB_POSITION), BookUpCompare);
  char name[PATH_MAX + 32];
  RunName(fileno, name, sizeof(name));
  runs_created = fileno;
  FILE *run = fopen(name, "wbx");
  if (!run) {
    printf("ERROR.  unable to open sort output file\n");
    return 0;
  }
  int ok = fwrite(buffer, sizeof(BB_POSITION), (size_t)number, run) == (size_t)number;
  ok = (fclose(run) == 0) && ok;
  if (ok) live_runs.push_back(fileno);
  return ok;
}

int BookUpNextPosition(int files, int init, BB_POSITION *next, int *error) {
  *error = 0;
  if (init) {
    if ((int)live_runs.size() != files || !ReduceRuns()) {
      *error = 1;
      return 0;
    }
    MergeOpen(final_merge, live_runs.data(), (int)live_runs.size());
  }
  if (MergeNext(final_merge, next)) return 1;
  *error = final_merge.error;
  MergeClose(final_merge);
  return 0;
}
