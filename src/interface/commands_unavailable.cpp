// Commands not available in this build yet: each answers one clear line.
#include "interface/commands.h"
#include "interface/console.h"

#define UNAVAILABLE(handler, name)                                       \
  int handler(TREE *) {                                                  \
    Print(DISPLAY_ALL, "\"%s\" is not available in this build\n", name); \
    return COMMAND_DONE;                                                 \
  }

UNAVAILABLE(CmdAdaptive, "adaptive")
UNAVAILABLE(CmdAlarm, "alarm")
UNAVAILABLE(CmdAnnotate, "annotate")
UNAVAILABLE(CmdAnnotateh, "annotateh")
UNAVAILABLE(CmdAnnotatet, "annotatet")
UNAVAILABLE(CmdAnsi, "ansi")
UNAVAILABLE(CmdBatch, "batch")
UNAVAILABLE(CmdBookw, "bookw")
UNAVAILABLE(CmdChannel, "channel")
UNAVAILABLE(CmdCache, "cache")
UNAVAILABLE(CmdDisplay, "display")
UNAVAILABLE(CmdEgtb, "egtb")
UNAVAILABLE(CmdHash, "hash")
UNAVAILABLE(CmdHashp, "hashp")
UNAVAILABLE(CmdKibitz, "kibitz")
UNAVAILABLE(CmdLearn, "learn")
UNAVAILABLE(CmdLinelength, "linelength")
UNAVAILABLE(CmdNoise, "noise")
UNAVAILABLE(CmdOutput, "output")
UNAVAILABLE(CmdPersonality, "personality")
UNAVAILABLE(CmdScale, "scale")
UNAVAILABLE(CmdSearch, "search")
UNAVAILABLE(CmdShow, "show")
UNAVAILABLE(CmdSkill, "skill")
UNAVAILABLE(CmdSpeech, "speech")
UNAVAILABLE(CmdSwindle, "swindle")
UNAVAILABLE(CmdTrace, "trace")
UNAVAILABLE(CmdTt, "tt")
UNAVAILABLE(CmdWhisper, "whisper")
