// Input that arrives while a search runs: status requests, "move now", and
// commands handed to the command interpreter; while pondering, the
// opponent's move.
#include "search/interrupt.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/board.h"
#include "globals.h"
#include "interface/console/console.h"
#include "interface/console/display.h"
#include "search/output.h"
#include "search/search.h"
#include "search/timecontrol.h"

namespace {

void StatusRequest(TREE *tree, int ply) {
  end_time = ReadClock();
  if (xboard) {
    unsigned first_status;
    int left = n_root_moves - RootMovesTaken(&first_status);
    printf("stat01: %d ", (int)(end_time - start_time));
    printf("%llu ", (unsigned long long)tree->nodes_searched);
    printf("%d ", iteration_depth);
    printf("%d %d\n", left, n_root_moves);
    fflush(stdout);
  } else {
    printf("time:%s ", DisplayTime(end_time - start_time));
    printf("nodes:%llu\n", (unsigned long long)tree->nodes_searched);
    // Holding lock_smp keeps the split blocks from being freed and refilled
    // while they are shown.
    SpinLock(lock_smp);
    DisplayTreeState(block[0], 1, 0, ply);
    SpinUnlock(lock_smp);
  }
}

// A line that is no command, while pondering: the opponent's move.
// Returns true when reading must stop.
bool PonderInput(TREE *tree) {
  nargs = ReadParse(buffer, args, " \t;");
  int move = nargs ? InputMove(tree, args[0], 0, !root_wtm, 1, 1) : 0;
  if (move && (move & MOVE_FIELDS) == (ponder_move & MOVE_FIELDS)) {
    predicted++;
    input_status = INPUT_PREDICTED_MOVE;
    pondering = 0;
    thinking = 1;
    opponent_end_time = program_start_time = ReadClock();
    Print(DISPLAY_GENERAL, "predicted move made.\n");
    return false;
  }
  if (move) {
    input_status = INPUT_PENDING;
    abort_search = 1;
    return true;
  }
  if (nargs && (!strcmp(args[0], "go") || !strcmp(args[0], "move") || !strcmp(args[0], "SP"))) {
    abort_search = 1;
    return true;
  }
  Print(DISPLAY_ALL, "Illegal move: %s\n", nargs ? args[0] : "");
  return false;
}

// The move number of the game position. A ponder search's root is one move
// further, the expected move made: when that move is Black's, move_number
// already counts the move after it until the search ends. Any other search
// (the engine's own, analysis) starts from the game position itself.
int GameMoveNumber() { return root_wtm != wtm && !wtm ? move_number - 1 : move_number; }

// Runs one line through the command interpreter; true when reading must stop.
bool CommandInput(TREE *tree) {
  int saved_move_number = move_number;
  move_number = GameMoveNumber();
  // "exit" ends analysis: it is no command then, and the analysis loop reads it.
  int leave_analysis = analyze_mode && !strcmp(args[0], "exit");
  int r = option_hook && !leave_analysis ? option_hook(tree) : NOT_A_COMMAND;
  move_number = saved_move_number;
  switch (r) {
    case COMMAND_DONE: return false;
    case COMMAND_BUSY:
      if (thinking) {
        Print(DISPLAY_GENERAL, "command not legal now.\n");
        return false;
      }
      abort_search = 1;
      input_status = INPUT_PENDING;
      return true;
    case COMMAND_STOP_SEARCH:
      abort_search = 1;
      input_status = INPUT_PENDING;
      return true;
    default: break;
  }
  if (analyze_mode) {
    abort_search = 1;
    input_status = INPUT_PENDING;
    return true;
  }
  if (r == COMMAND_THINK) return false;
  if (pondering) return PonderInput(tree);
  Print(DISPLAY_ALL, "unrecognized/illegal command: %s\n", nargs ? args[0] : "");
  return false;
}

}  // namespace

void Interrupt(int ply) {
  TREE *tree = block[0];
  if (puzzling) {
    abort_search = 1;
  } else {
    while (true) {
      if (Read(0, buffer) <= 0) {
        // Standard input has ended: stop the search in every state (a long
        // think too); the main loop then reads the end and runs "end".
        if (InputEnded()) abort_search = 1;
        break;
      }
      nargs = ReadParse(buffer, args, " \t;");
      if (nargs == 0) {
        Print(DISPLAY_GENERAL, "ok.\n");
        break;
      }
      if (strcmp(args[0], "."))
        Print(DISPLAY_GENERAL, "%s(%d): %s\n", wtm ? "White" : "Black", GameMoveNumber(), buffer);
      if (!strcmp(args[0], ".")) {
        StatusRequest(tree, ply);
        if (xboard) break;
        continue;
      }
      if (!strcmp(args[0], "mn")) {
        if (nargs == 2) {
          long number = strtol(args[1], nullptr, 10);
          if (number >= 1 && number <= MAX_MOVE_NUMBER) {
            move_number = (int)number;
            Print(DISPLAY_GENERAL, "move number set to %d\n", move_number);
          }
        }
        continue;
      }
      if (!strcmp(args[0], "?")) {
        if (thinking) {
          time_abort = 1;
          abort_search = 1;
        }
        continue;
      }
      if (CommandInput(tree)) break;
    }
  }
  if (log_file) fflush(log_file);
}
