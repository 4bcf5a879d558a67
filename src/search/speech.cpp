// The speech program, run with one word or move text.
#include <spawn.h>
#include <sys/wait.h>

#include "search/ponder.h"

extern char **environ;

void Speak(const char *text) {
  char program[] = "./speak";
  char word[64];
  int n = 0;
  // Only the move's own characters go on; the text is one argument, no shell.
  for (const char *p = text; *p && n < (int)sizeof(word) - 1; p++)
    if (*p != ' ') word[n++] = *p;
  word[n] = 0;
  char *argv[] = {program, word, nullptr};
  pid_t pid;
  if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) == 0) waitpid(pid, nullptr, 0);
}
