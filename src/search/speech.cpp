// The speech program, run with one word or move text.
#ifdef _WIN32
#include <process.h>
#else
#include <spawn.h>
#include <sys/wait.h>
extern char **environ;
#endif

#include "search/ponder.h"

void Speak(const char *text) {
  char word[64];
  int n = 0;
  // Only the move's own characters go on; the text is one argument, no shell.
  for (const char *p = text; *p && n < (int)sizeof(word) - 1; p++)
    if (*p != ' ') word[n++] = *p;
  word[n] = 0;
#ifdef _WIN32
  _spawnl(_P_WAIT, ".\\Speak.exe", ".\\Speak.exe", word, nullptr);
#else
  char program[] = "./speak";
  char *argv[] = {program, word, nullptr};
  pid_t pid;
  if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) == 0) waitpid(pid, nullptr, 0);
#endif
}
