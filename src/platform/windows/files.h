// Files on Windows where its rules differ from POSIX.
#pragma once

#include <cstdio>

// Moves the file from, open as file, over to and opens it there again with
// mode: Windows renames neither an open file nor onto an existing one. The
// new stream, or null when the move failed (file is closed either way; a
// target that another stream holds open cannot be replaced).
FILE *MoveOpenFile(FILE *file, const char *from, const char *to, const char *mode);
