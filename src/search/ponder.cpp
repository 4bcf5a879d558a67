// Thinking on the opponent's time: pick the expected reply, play it on the
// board and search the position after it until input arrives.
#include "search/ponder.h"

#include <cstdio>
#include <cstring>

#include "board/board.h"
#include "globals.h"
#include "interface/console/console.h"
#include "search/hash.h"
#include "search/search.h"
#include "search/start.h"
#include "search/timecontrol.h"

static void ReportBadPonderMove(int which, int move, int with_move) {
  Print(DISPLAY_ALL, "ERROR.  ponder_move is illegal (%d).\n", which);
  Print(DISPLAY_ALL, "ERROR.  PV pathl=%d\n", last_pv.pathl);
  if (with_move) Print(DISPLAY_ALL, "ERROR.  move=%d  %x\n", move, move);
}

static void ClearKillers(TREE *tree) {
  for (int i = 0; i < MAXPLY; i++) tree->killers[i].move1 = tree->killers[i].move2 = 0;
}

// A short search that chooses the move to ponder on; 0 when there is none.
static int PuzzleForPonderMove(TREE *tree, int wtm) {
  TimeSet(puzzle);
  if (time_limit < 20) return 0;
  Print(DISPLAY_GENERAL, "              puzzling over a move to ponder.\n");
  ClearKillers(tree);
  SearchGamePosition({.wtm = wtm, .type = puzzle, .role = ROLE_PUZZLING});
  ClearKillers(tree);
  const PATH &pv = tree->pv[0];
  if (pv.pathl == 0) return 0;
  int move = pv.path[1];
  for (int i = 1; i < pv.pathl; i++) last_pv.path[i] = pv.path[i + 1];
  last_pv.pathl = pv.pathl - 1;
  last_pv.pathd = 0;
  if (!ValidMove(tree, 1, wtm, move)) {
    ReportBadPonderMove(3, move, 0);
    return 0;
  }
  return move;
}

// The opponent's legal moves before the expected one, for the move reader.
static void ListPonderMoves(TREE *tree, int wtm) {
  int *first = tree->move_list;
  int *end = GenerateCaptures(tree, 0, wtm, first);
  end = GenerateNoncaptures(tree, 0, wtm, end);
  num_ponder_moves = 0;
  for (int *m = first; m < end && num_ponder_moves < MAX_ROOT_MOVES; m++) {
    MakeMove(tree, 0, *m, wtm);
    int legal = !Attacked(tree, tree->pos.kingsq[wtm], !wtm);
    UnmakeMove(tree, 0, *m, wtm);
    if (legal) ponder_moves[num_ponder_moves++] = *m;
  }
}

PONDER_RESULT Ponder(int wtm) {
  TREE *tree = block[0];
  // Without a way to see input arrive, a ponder search would never end.
  if (!ponder || force || over || CheckInput() || !InputPolled()) return PONDER_NONE;
  snprintf(hint, sizeof(hint), "none");
  int save_move_number = move_number;
  if (ponder_move && !ValidMove(tree, 1, wtm, ponder_move)) {
    ReportBadPonderMove(1, ponder_move, 1);
    ponder_move = 0;
  }
  if (!ponder_move) {
    int alpha = 0;
    HashProbe(tree, 0, 0, wtm, &alpha, 999999);
    if (tree->hash_move[0]) {
      ponder_move = tree->hash_move[0];
      if (!ValidMove(tree, 1, wtm, ponder_move)) {
        ReportBadPonderMove(2, ponder_move, 1);
        ponder_move = 0;
      }
    }
  }
  if (!ponder_move) {
    ponder_move = PuzzleForPonderMove(tree, wtm);
    if (!ponder_move) return PONDER_NONE;
  }
  const char *text = OutputMove(tree, ponder_move, 0, wtm);
  Print(DISPLAY_GENERAL, "%s(%d): %s [pondering]\n", wtm ? "White" : "Black", move_number, text);
  snprintf(hint, sizeof(hint), "%s", text);
  if (post) {
    printf("Hint: %s\n", hint);
    fflush(stdout);
  }
  ListPonderMoves(tree, wtm);
  MakeMove(tree, 0, ponder_move, wtm);
  int save_last_opponent_move = last_opponent_move;
  last_opponent_move = ponder_move;
  if (kibitz) snprintf(kibitz_text, sizeof(kibitz_text), "n/a");
  thinking = 0;
  if (!wtm) move_number++;
  // The root is the position after the ponder move, made at ply 0 above.
  ponder_value = SearchGamePosition(
      {.wtm = !wtm, .role = ROLE_PONDERING, .kept_pv = PV_KEEP, .root_is_game = false});
  // The predicted move made this the real search: the caller plays that
  // move even when a command then stopped the search, and runs the command after.
  const bool predicted_move_made = thinking;
  move_number = save_move_number;
  thinking = 0;
  last_opponent_move = save_last_opponent_move;
  UnmakeMove(tree, 0, ponder_move, wtm);
  if (input_status == INPUT_PREDICTED_MOVE || predicted_move_made) return PONDER_PREDICTED;
  if (input_status == INPUT_PENDING) return PONDER_INPUT_PENDING;
  return PONDER_ENDED;
}
