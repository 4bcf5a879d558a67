// File identity on Windows, where stat() gives no inode number (two names
// are one file when volume and file index agree), replacing a file, and
// creating the run's log files.
#include "platform/windows/files.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cstdio>

#include "interface/console/console.h"

namespace {

bool Identity(HANDLE handle, BY_HANDLE_FILE_INFORMATION *info) {
  return handle != INVALID_HANDLE_VALUE && GetFileInformationByHandle(handle, info);
}

// Creates name exclusively by hand: the C runtime may not know fopen's "x".
FILE *CreateFresh(const char *name, bool binary_update) {
  int flags = _O_CREAT | _O_EXCL | (binary_update ? _O_RDWR | _O_BINARY : _O_WRONLY | _O_TEXT);
  int fd = _open(name, flags, _S_IREAD | _S_IWRITE);
  if (fd < 0) return nullptr;
  FILE *file = _fdopen(fd, binary_update ? "w+b" : "w");
  if (!file) _close(fd);
  return file;
}

}  // namespace

int IsSameFile(const char *name, FILE *file) {
  if (!file) return 0;
  BY_HANDLE_FILE_INFORMATION open, named;
  if (!Identity(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))), &open)) return 0;
  HANDLE handle = CreateFileA(name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  bool known = Identity(handle, &named);
  if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  return known && named.dwVolumeSerialNumber == open.dwVolumeSerialNumber &&
         named.nFileIndexHigh == open.nFileIndexHigh && named.nFileIndexLow == open.nFileIndexLow;
}

FILE *MoveOpenFile(FILE *file, const char *from, const char *to, const char *mode) {
  fclose(file);
  if (!MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING)) return nullptr;
  return fopen(to, mode);
}

int LockReusableLog(const char *, const char *) { return -1; }

FILE *OpenLog(const char *name, int) { return CreateFresh(name, false); }

FILE *OpenGameHistory(const char *name, int reuse) {
  return reuse ? fopen(name, "w+b") : CreateFresh(name, true);
}
