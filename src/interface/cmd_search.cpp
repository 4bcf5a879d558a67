// The search-limit commands ("sd", "st", "sn") and "go"/"move".
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "globals.h"
#include "interface/commands.h"
#include "interface/console.h"

int CmdSd(TREE *) {
  if (nargs < 2) {
    printf("usage:  sd <depth>\n");
    return 1;
  }
  search_depth = atoi(args[1]);
  Print(128, "search depth set to %d.\n", search_depth);
  return 1;
}

int CmdSt(TREE *) {
  if (nargs < 2) {
    printf("usage:  st <time>\n");
    return 1;
  }
  double seconds = atof(args[1]);
  // A limit that does not fit the centisecond clock, or a negative one, is refused.
  if (!(seconds >= 0.0 && seconds < 2.0e7)) {
    Print(4095, "ERROR, search time must be >= 0 and < 20000000 seconds\n");
    return 1;
  }
  search_time_limit = (int)(seconds * 100.0);
  Print(128, "search time set to %.2f.\n", search_time_limit * 0.01);
  return 1;
}

int CmdSn(TREE *) {
  if (nargs < 2) {
    printf("usage:  sn <nodes>\n");
    return 1;
  }
  long long nodes = atoll(args[1]);
  search_nodes = nodes > 0 ? (uint64_t)nodes : 0;
  Print(128, "search nodes set to %llu.\n", (unsigned long long)search_nodes);
  ponder = 0;
  return 1;
}

// The engine takes the side to move: its name goes to that side in the PGN tags.
static int StartThinking() {
  if (thinking || pondering) return 2;
  char *own = wtm ? pgn_white : pgn_black;
  if (strncmp(own, "Varkel", 6)) {
    char swap[sizeof(pgn_white)];
    snprintf(swap, sizeof(swap), "%s", pgn_white);
    snprintf(pgn_white, sizeof(pgn_white), "%s", pgn_black);
    snprintf(pgn_black, sizeof(pgn_black), "%s", swap);
  }
  force = 0;
  return -1;
}

int CmdGo(TREE *) { return StartThinking(); }

int CmdMove(TREE *) { return StartThinking(); }
