// Files on Windows where its rules differ from POSIX.
#pragma once

#include <cstdio>

// Moves the file from, open as file, over to and opens it there again with
// mode: Windows renames neither an open file nor onto an existing one. The
// new stream, or null when the move failed (file is closed either way; a
// target that another stream holds open cannot be replaced).
FILE *MoveOpenFile(FILE *file, const char *from, const char *to, const char *mode);

// The log and game-history files of a run. Windows has no lock that a run
// holds on its files while it lives, so no log is ever taken back there:
// LockReusableLog finds none (-1), and each file is created exclusively
// (null with errno EEXIST when another run has it). The game history is
// binary, as it is read and written in fixed 10-byte records.
int LockReusableLog(const char *log_name, const char *history_name);
FILE *OpenLog(const char *name, int taken);
FILE *OpenGameHistory(const char *name, int reuse);
