// A library preloaded into the program by the book builder's tests: it logs
// every fsync, fdatasync and rename to the file that SYNC_LOG names, one line
// each ("fsync PATH", "rename OLD NEW"), then does the real call.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

template <class F>
F Real(const char *name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

void Log(const char *what, const char *a, const char *b) {
  const char *log = getenv("SYNC_LOG");
  if (!log) return;
  char line[8192];
  int n = snprintf(line, sizeof(line), "%s %s%s%s\n", what, a, b ? " " : "", b ? b : "");
  if (n <= 0 || n >= (int)sizeof(line)) return;
  int fd = open(log, O_WRONLY | O_CREAT | O_APPEND, 0600);
  if (fd < 0) return;
  ssize_t written = write(fd, line, (size_t)n);
  (void)written;
  close(fd);
}

// The path an open descriptor names.
void LogDescriptor(const char *what, int fd) {
  char link[64], path[4096];
  snprintf(link, sizeof(link), "/proc/self/fd/%d", fd);
  ssize_t n = readlink(link, path, sizeof(path) - 1);
  path[n > 0 ? n : 0] = 0;
  Log(what, path, nullptr);
}

}  // namespace

extern "C" int fsync(int fd) {
  LogDescriptor("fsync", fd);
  return Real<int (*)(int)>("fsync")(fd);
}

extern "C" int fdatasync(int fd) {
  LogDescriptor("fsync", fd);
  return Real<int (*)(int)>("fdatasync")(fd);
}

extern "C" int rename(const char *from, const char *to) {
  Log("rename", from, to);
  return Real<int (*)(const char *, const char *)>("rename")(from, to);
}
