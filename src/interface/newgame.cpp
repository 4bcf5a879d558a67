// New game, the engine's resign and draw-offer policy and passed turns.
#include "interface/newgame.h"

#include <cstdio>
#include <cstring>

#include "board/board.h"
#include "book/learn.h"
#include "eval/evaluate.h"
#include "globals.h"
#include "interface/console/console.h"
#include "interface/game_commands.h"
#include "interface/init.h"
#include "search/hash.h"
#include "search/ponder.h"

// Resets the engine between games, decides after a search whether to resign or offer a draw, and
// keeps the move record right when a turn is passed. NewGame first runs at start-up to save the
// settings; later calls learn from the finished game, clear its state and put those settings back.
// ResignOrDraw builds up its two counters from one call to the next, and NewGame sets both to
// zero.
static int draw_counter;

// The settings a game may change (an opponent's name or title sets some), and
// their values as they stood at start-up.
static int *const game_settings[] = {&book_selection_width, &kibitz,     &channel,  &resign,
                                     &resign_count,         &draw_count, &learning, &accept_draws};
// The size follows the list, so a setting added there is saved and restored with no other change.
constexpr int GAME_SETTINGS = sizeof(game_settings) / sizeof(game_settings[0]);
static int saved_settings[GAME_SETTINGS];
static int snapshot_taken;

static int CpuCount() { return max_threads < 1 ? 1 : max_threads; }

// Opens the next numbered log and game-history files. A log that was switched
// off stays off for the rest of the run.
static void OpenNextGameFiles() {
  // Noted before the pointers are cleared, because OpenLogFiles opens a log in any case and an
  // unwanted one is then removed again.
  int log_was_open = log_file != nullptr;
  if (log_file) fclose(log_file);
  if (history_file) fclose(history_file);
  log_file = history_file = nullptr;
  int opened = OpenLogFiles();
  if (!log_was_open && log_file) RemoveLogFile();
  if (!opened) {
    printf("ERROR, unable to open game history file, exiting\n");
    VarkelExit(1);
  }
}

static void TakeSnapshot() {
  for (int i = 0; i < GAME_SETTINGS; i++) saved_settings[i] = *game_settings[i];
  snapshot_taken = 1;
}

static void RestoreSnapshot() {
  for (int i = 0; i < GAME_SETTINGS; i++) *game_settings[i] = saved_settings[i];
}

void NewGame(int save) {
  if (save) {
    TakeSnapshot();
    return;
  }
  // The snapshot belongs to start-up; without it the defaults are the snapshot.
  if (!snapshot_taken) TakeSnapshot();
  TREE *tree = block[0];
  new_game = 0;
  // Must come before the resets below, which clear the score and move count it uses. The score is
  // passed from White's side: 50 for a black engine becomes -50.
  if ((learning & book_learning) && moves_out_of_book)
    LearnBook(varkel_is_white ? last_search_value : -last_search_value, 0, 0, 1);
  if (ics) printf("*whisper Hello from Varkel v%s !\n", version);
  if (xboard) printf("tellicsnoalias set 1 Varkel v%s (%d cpus)\n", version, CpuCount());
  fflush(stdout);
  over = 0;
  moves_out_of_book = 0;
  learn_positions_count = 0;
  ponder_move = 0;
  last_search_value = 0;
  last_pv.pathd = 0;
  last_pv.pathl = 0;
  initial_position[0] = 0;
  InitializeChessBoard(tree);
  InitializeHashTables();
  force = 0;
  trojan_check = 0;
  computer_opponent = 0;
  CloseSpecialPlayerBook();
  books_file = normal_bs_file;
  draw_score[0] = draw_score[1] = 0;
  wtm = 1;
  move_number = 1;
  tc_time_remaining = tc_time_remaining_opponent = tc_time;
  tc_moves_remaining = tc_moves;
  // A game without moves keeps its files, so repeated "new" commands use up no numbers.
  if (move_actually_played) OpenNextGameFiles();
  move_actually_played = 0;
  history_length = 0;
  RestoreSnapshot();
  resign_counter = 0;
  draw_counter = 0;
  usage_level = 0;
  predicted = 0;
  kibitz_depth = 0;
  tree->nodes_searched = 0;
  tree->fail_high = 0;
  tree->fail_high_first = 0;
  kibitz_text[0] = 0;
}

static void SayWord(const char *word) {
  if (speech) Speak(word);
}

static void Resign(int engine_white) {
  LearnBook(engine_white ? -300 : 300, 0, 1, 2);
  if (xboard) Print(DISPLAY_ALL, "tellics resign\n");
  // A bell before the result line would keep a front end from reading it.
  if (audible_alarm && !xboard && !ics) printf("%c", audible_alarm);
  SayWord("Resign");
  if (engine_white) {
    AnnounceResult("0-1", "0-1 {White resigns}");
  } else {
    AnnounceResult("1-0", "1-0 {Black resigns}");
  }
}

static void OfferDraw() {
  draw_offered = 1;
  if (ics) {
    if (xboard)
      Print(DISPLAY_ALL, "offer draw\n");
    else
      Print(DISPLAY_ALL, "\n*draw\n");
  } else if (xboard) {
    Print(DISPLAY_ALL, "offer draw\n");
  } else {
    Print(DISPLAY_GENERAL, "\nI offer a draw.\n\n");
    if (audible_alarm) printf("%c", audible_alarm);
    SayWord("Drawoffer");
  }
}

void ResignOrDraw(TREE *tree, int value) {
  int decision = 0;
  if (Drawn(tree, value) == 1) decision = 2;
  if (tc_increment > 200 || tc_time_remaining_opponent > 2999) {
    if (resign) {
      // With resign at 9, -950 counts as bad and -850 does not. Mate scores count only beyond
      // -(MATE - 15); those between the two ranges reset the counter.
      int bad = value < -(MATE - 15) || (value > -MATE_THRESHOLD && value < -100 * resign);
      if (bad) {
        if (++resign_counter >= resign_count) decision = 1;
      } else {
        resign_counter = 0;
      }
    }
    int own = value < 0 ? -value : value;
    int draw = draw_score[wtm] < 0 ? -draw_score[wtm] : draw_score[wtm];
    int gap = own - draw;
    // Only magnitudes are compared: a value of 21 against a draw score of -20 gives a gap of 1 and
    // counts.
    if ((gap < 0 ? -gap : gap) <= 1 && moves_out_of_book > 3) {
      if (++draw_counter >= draw_count) {
        // Starting over means another draw_count such scores are needed before this rule offers
        // again.
        draw_counter = 0;
        decision = 2;
      }
    } else {
      draw_counter = 0;
    }
  }
  // A draw decision made above replaces a resignation, since both share one variable.
  if (decision == 1) {
    Resign(wtm);
  } else if (decision == 2 && offer_draws) {
    OfferDraw();
  } else {
    draw_offered = 0;
  }
}

void AnnounceResult(const char *result, const char *line) {
  Print(DISPLAY_ALL, "%s\n", line);
  snprintf(pgn_result, sizeof(pgn_result), "%s", result);
}

void Pass() {
  // Index of the half-move now due: at move 5 it is 8 for White and 9 for Black.
  int h = 2 * move_number - wtm - 1;
  char previous[16];
  if (h > 0 && HistoryRead(h - 1, previous, sizeof(previous)) && !strcmp(previous, "pass")) {
    // Two passes in a row cancel: the earlier one is taken back.
    if (wtm) move_number--;
    // White to move at move 5 after Black's pass: h is 8, the length becomes 7 and Black is again
    // to play move 4.
    history_length = h - 1;
  } else {
    HistoryWrite(h, "pass");
    if (!wtm) move_number++;
  }
  wtm = !wtm;
}
