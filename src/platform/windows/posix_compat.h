// The few POSIX calls that the shared code makes and the Windows C runtime
// lacks, in forms of their own. The Windows build includes this header ahead
// of every source file (see CMakeLists.txt), so the shared code stays free of
// platform tests for them.
#pragma once

#ifdef __cplusplus
#include <direct.h>
#include <io.h>
#include <sys/types.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

// A console window closed: the nearest Windows has to a hang-up.
#ifndef SIGHUP
#define SIGHUP SIGBREAK
#endif

// sigaction over signal(): a handler and nothing more. The function shares
// the struct's name, as in POSIX.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
typedef int sigset_t;
struct sigaction {
  void (*sa_handler)(int);
  sigset_t sa_mask;
  int sa_flags;
};
inline int sigemptyset(sigset_t *set) {
  *set = 0;
  return 0;
}
inline int sigaction(int sig, const struct sigaction *act, struct sigaction *old) {
  void (*previous)(int) = signal(sig, act ? act->sa_handler : SIG_DFL);
  if (previous == SIG_ERR) return -1;
  if (!act) signal(sig, previous);
  if (old) *old = {previous, 0, 0};
  return 0;
}
#pragma GCC diagnostic pop

// Files have no Unix permissions to set; the umask already applied.
inline int fchmod(int, int) { return 0; }
inline int fsync(int fd) { return _commit(fd); }

inline struct tm *localtime_r(const time_t *clock, struct tm *result) {
  return localtime_s(result, clock) == 0 ? result : nullptr;
}

inline char *mkdtemp(char *name) {
  size_t length = strlen(name);
  if (length < 6 || strcmp(name + length - 6, "XXXXXX")) {
    errno = EINVAL;
    return nullptr;
  }
  for (int attempt = 0; attempt < 26; attempt++) {
    memcpy(name + length - 6, "XXXXXX", 6);
    if (_mktemp_s(name, length + 1) != 0) return nullptr;
    if (_mkdir(name) == 0) return name;
    if (errno != EEXIST) return nullptr;
  }
  return nullptr;
}

// One line with its newline into a buffer that grows as needed; -1 at the end.
inline ssize_t getline(char **line, size_t *size, FILE *file) {
  size_t length = 0;
  for (int c; (c = getc(file)) != EOF;) {
    if (!*line || length + 2 > *size) {
      size_t grown = *size < 128 ? 128 : *size * 2;
      char *larger = static_cast<char *>(realloc(*line, grown));
      if (!larger) return -1;
      *line = larger;
      *size = grown;
    }
    (*line)[length++] = (char)c;
    if (c == '\n') break;
  }
  if (length == 0) return -1;
  (*line)[length] = 0;
  return (ssize_t)length;
}
#endif
