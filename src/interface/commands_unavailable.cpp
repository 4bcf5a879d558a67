// Commands not available in this build yet: each answers one clear line.
#include "interface/commands.h"
#include "interface/console.h"

#define UNAVAILABLE(handler, name)                                       \
  int handler(TREE *) {                                                  \
    Print(DISPLAY_ALL, "\"%s\" is not available in this build\n", name); \
    return COMMAND_DONE;                                                 \
  }

UNAVAILABLE(CmdAnnotate, "annotate")
UNAVAILABLE(CmdAnnotateh, "annotateh")
UNAVAILABLE(CmdAnnotatet, "annotatet")
