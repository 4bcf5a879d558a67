// File identity on Windows, where stat() gives no inode number (two names
// are one file when volume and file index agree), and replacing a file.
#include "platform/windows/files.h"

#include <io.h>
#include <windows.h>

#include <cstdio>

#include "interface/console/console.h"

namespace {

bool Identity(HANDLE handle, BY_HANDLE_FILE_INFORMATION *info) {
  return handle != INVALID_HANDLE_VALUE && GetFileInformationByHandle(handle, info);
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
