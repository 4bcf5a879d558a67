// A first game loop: each line is run as a command, and a line that is no
// command is played as a move for the side to move.
#include "interface/game_loop.h"

#include <cstdio>
#include <cstring>

#include "board/board.h"
#include "globals.h"
#include "interface/console.h"
#include "interface/option.h"

// Reads the next line into buffer; at the end of all input the line is "end".
static void ReadLine() {
  for (;;) {
    if (!xboard && !ics) {
      printf("%s(%d): ", wtm ? "White" : "Black", move_number);
      fflush(stdout);
    }
    int readstat = Read(1, buffer);
    if (readstat > 0) {
      if (log_file)
        fprintf(log_file, "%s(%d): %s\n", wtm ? "White" : "Black", move_number, buffer);
      return;
    }
    if (InputEnded()) {
      strcpy(buffer, "end");
      return;
    }
  }
}

[[noreturn]] void GameLoop(TREE *tree) {
  for (;;) {
    display = tree->pos;
    ReadLine();
    if (Option(tree) != 0)
      continue;
    nargs = ReadParse(buffer, args, " \t;");
    int move = InputMove(tree, args[0], 0, wtm, 0, 0);
    if (!move)
      continue;
    MakeMoveRoot(tree, move, wtm);
    move_actually_played = 1;
    wtm = !wtm;
    if (wtm)
      move_number++;
  }
}
