// The search-limit commands ("sd", "st", "sn"), "go"/"move", the root-move
// restriction ("search") and the time-control test ("tt").
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/board.h"
#include "globals.h"
#include "interface/commands.h"
#include "interface/console/console.h"
#include "interface/game_commands.h"
#include "search/search.h"
#include "search/timecontrol.h"

constexpr long long MAX_SEARCH_SECONDS = 20000000;  // "st": its centiseconds fit an int

int CmdSd(TREE *) {
  if (nargs < 2) {
    printf("usage:  sd <depth>\n");
    return COMMAND_DONE;
  }
  if (!NumberArgument(args[1], "depth", 0, INT_MAX, &search_depth)) return COMMAND_DONE;
  Print(DISPLAY_GENERAL, "search depth set to %d.\n", search_depth);
  return COMMAND_DONE;
}

int CmdSt(TREE *) {
  if (nargs < 2) {
    printf("usage:  st <time>\n");
    return COMMAND_DONE;
  }
  double seconds;
  if (!DecimalArgument(args[1], "search time (seconds)", 0, MAX_SEARCH_SECONDS, &seconds))
    return COMMAND_DONE;
  search_time_limit = (int)(seconds * 100.0);
  Print(DISPLAY_GENERAL, "search time set to %.2f.\n", search_time_limit * 0.01);
  return COMMAND_DONE;
}

int CmdSn(TREE *) {
  if (nargs < 2) {
    printf("usage:  sn <nodes>\n");
    return COMMAND_DONE;
  }
  long long nodes = atoll(args[1]);
  search_nodes = nodes > 0 ? (uint64_t)nodes : 0;
  Print(DISPLAY_GENERAL, "search nodes set to %llu.\n", (unsigned long long)search_nodes);
  ponder = 0;
  return COMMAND_DONE;
}

// The engine takes the side to move: its name goes to that side in the PGN tags.
static int StartThinking() {
  char *own = wtm ? pgn_white : pgn_black;
  if (strncmp(own, "Varkel", 6)) {
    char swap[sizeof(pgn_white)];
    snprintf(swap, sizeof(swap), "%s", pgn_white);
    snprintf(pgn_white, sizeof(pgn_white), "%s", pgn_black);
    snprintf(pgn_black, sizeof(pgn_black), "%s", swap);
  }
  force = 0;
  return COMMAND_THINK;
}

int CmdGo(TREE *) { return StartThinking(); }

int CmdMove(TREE *) { return StartThinking(); }

// Only a legal move of the side to move: the root search could play no other.
int CmdSearch(TREE *tree) {
  if (nargs < 2) {
    printf("usage:  search <move>\n");
    return COMMAND_DONE;
  }
  search_move = InputMove(tree, args[1], 0, wtm, 1, 0);
  if (!search_move) Print(DISPLAY_GENERAL, "illegal move.\n");
  return COMMAND_DONE;
}

// The time-control test: the time the engine would take for its next move,
// then the time typed charged to both clocks, until a negative time or the
// end of input.
int CmdTt(TREE *tree) {
  char line[BUFFER_SIZE];
  while (true) {
    TimeSet(think);
    printf("time used? ");
    fflush(stdout);
    if (Read(1, line) < 0) break;
    int used = atoi(line);
    if (used < 0) break;
    if (used == 0) used = time_limit;
    TimeAdjust(used, opponent);
    TimeAdjust(used, varkel);
    RunLine(tree, "clock");
    move_number++;
  }
  printf("\n");
  return COMMAND_DONE;
}
