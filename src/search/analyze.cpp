// Analysis mode: search the game position without a time limit, again and
// again, taking moves and commands between searches until "exit".
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/board.h"
#include "globals.h"
#include "interface/console/console.h"
#include "interface/console/display.h"
#include "interface/console/history.h"
#include "search/ponder.h"
#include "search/search.h"
#include "search/start.h"

static void Prompt() {
  if (xboard) return;
  printf("analyze.%s(%d): ", Side(wtm), move_number);
  fflush(stdout);
}

static int RunCommand(TREE *tree) { return option_hook ? option_hook(tree) : NOT_A_COMMAND; }

// "b", "ba", "bac" or "back".
static int IsBack(const char *word) {
  size_t n = strlen(word);
  return n > 0 && n <= 4 && !strncmp("back", word, n);
}

// Steps n half-moves back and replays the game to there.
static void StepBack(TREE *tree, int n) {
  if (n > 2 * move_number) n = 2 * move_number;
  for (int i = 0; i < n; i++) {
    if (wtm) move_number--;
    wtm = !wtm;
  }
  if (move_number <= 0) {
    move_number = 1;
    wtm = 1;
  }
  snprintf(buffer, BUFFER_SIZE, "reset %d", move_number);
  RunCommand(tree);
}

// Records and plays a move typed in analysis mode. The record and the speech
// program get the engine's own text of the move, never the typed line.
static void PlayMove(TREE *tree, int move) {
  char text[16];
  snprintf(text, sizeof(text), "%s", OutputMove(tree, move, 0, wtm));
  HistoryWrite(2 * move_number - wtm - 1, text);
  Print(DISPLAY_GENERAL, "%s(%d): ", Side(wtm), move_number);
  Print(DISPLAY_GENERAL, "%s\n", text);
  if (speech) Speak(text);
  MakeMoveRoot(tree, move, wtm);
  display = tree->pos;
  last_mate_score = 0;
  if (log_file) DisplayChessBoard(log_file, tree->pos);
  wtm = !wtm;
  if (wtm) move_number++;
}

// Waits for the next line that is not a clock update; 0 at end of input.
static int NextLine() {
  while (true) {
    if (Read(1, buffer) < 0) return 0;
    Print(DISPLAY_GENERAL, "%s\n", buffer);
    char first[ARG_SIZE] = "";
    sscanf(buffer, "%127s", first);
    if (!strstr(first, "timeleft")) return 1;
    Prompt();
  }
}

void Analyze() {
  TREE *tree = block[0];
  // A search without a time limit needs input that can stop it.
  if (!InputPolled()) {
    Print(DISPLAY_ALL, "ERROR.  analyze needs input from a terminal or a front end; refused.\n");
    return;
  }
  int save_swindle_mode = swindle_mode;
  swindle_mode = 0;
  ponder_move = 0;
  analyze_mode = 1;
  if (!xboard) display_options |= DISPLAY_TIME | DISPLAY_CHANGES | DISPLAY_VARIATION;
  printf("Analyze Mode: type \"exit\" to terminate.\n");
  fflush(stdout);
  while (true) {
    input_status = INPUT_NONE;
    SearchGamePosition({.wtm = wtm, .role = ROLE_PONDERING});
    if (book_move) moves_out_of_book = 0;
    Prompt();
    if (input_status == INPUT_NONE && !NextLine()) break;
    char line[BUFFER_SIZE];
    snprintf(line, sizeof(line), "%s", buffer);
    char first[ARG_SIZE] = "", second[ARG_SIZE] = "";
    sscanf(line, "%127s %127s", first, second);
    if (!strcmp(first, "exit")) break;
    if (IsBack(first)) {
      int n = second[0] ? atoi(second) : 1;
      StepBack(tree, n);
      display = tree->pos;
      continue;
    }
    if (RunCommand(tree) != NOT_A_COMMAND) {
      display = tree->pos;
      continue;
    }
    int move = first[0] ? InputMove(tree, first, 0, wtm, 1, 0) : 0;
    if (move) {
      PlayMove(tree, move);
    } else {
      printf("illegal move: %s\n", line);
      fflush(stdout);
      display = tree->pos;
    }
  }
  analyze_mode = 0;
  printf("analyze complete.\n");
  fflush(stdout);
  pondering = 0;
  swindle_mode = save_swindle_mode;
}
