// The main game loop: one pass is one turn of the game. It reads lines until
// one is the opponent's move or a command that makes the engine move, plays
// the opponent's move, searches, and announces, records and plays the reply.
#include "interface/game_loop.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "board/board.h"
#include "book/learn.h"
#include "eval/evaluate.h"
#include "globals.h"
#include "interface/console/console.h"
#include "interface/console/display.h"
#include "interface/game_commands.h"
#include "interface/newgame.h"
#include "interface/option.h"
#include "search/movepick.h"
#include "search/output.h"
#include "search/ponder.h"
#include "search/search.h"
#include "search/start.h"
#include "search/timecontrol.h"

static int time_used, time_used_opponent;
static unsigned int opponent_start_time;

static int HalfMoveIndex() { return 2 * move_number - wtm - 1; }

// The half-move of the engine's last own move (-2 before its first).
static int own_half_move = -2;

// The engine's own moves count the time control down. When it is to think
// after moves it did not play (entered in force mode, "go" for the other
// side, a set-up position), the count restarts from the move number, as the
// front end's clock counts it.
static void RecountMovesAfterMovesNotPlayed() {
  if (HalfMoveIndex() != own_half_move + 2) tc_moves_remaining = MovesToNextControl(move_number);
}

static void Alarm() {
  if (audible_alarm) {
    printf("%c", audible_alarm);
    fflush(stdout);
  }
}

// A draw claim: the console line, and the result line for a front end.
struct CLAIM {
  const char *console;
  const char *result;
};

static CLAIM RepetitionClaim(int kind, int after_my_move) {
  if (kind == 1)
    return {after_my_move ? "I claim a draw by 3-fold repetition after my move."
                          : "I claim a draw by 3-fold repetition.",
            "1/2-1/2 {Drawn by 3-fold repetition}\n"};
  return {after_my_move ? "I claim a draw by the 50 move rule after my move."
                        : "I claim a draw by the 50 move rule.",
          "1/2-1/2 {Drawn by 50-move rule}\n"};
}

static CLAIM MaterialClaim(int after_my_move) {
  return {after_my_move ? "I claim a draw due to insufficient material after my move."
                        : "I claim a draw due to insufficient material.",
          "1/2-1/2 {Insufficient material}\n"};
}

// No sequence of moves can mate: kings with at most one minor piece in all,
// or one bishop each on squares of one colour. A front end that tests claims
// accepts an insufficient-material claim only then.
static int DeadPosition(const TREE *tree) {
  const POSITION &p = tree->pos;
  BITBOARD heavy = 0, knights = 0, bishops = 0;
  for (int side = 0; side < 2; side++) {
    heavy |= p.color[side].pieces[pawn] | p.color[side].pieces[rook] | p.color[side].pieces[queen];
    knights |= p.color[side].pieces[knight];
    bishops |= p.color[side].pieces[bishop];
  }
  if (heavy) return 0;
  if (CountBits(knights | bishops) <= 1) return 1;
  if (knights || CountBits(bishops) != 2) return 0;
  if (CountBits(p.color[white].pieces[bishop]) != 1) return 0;
  int a = LowestBit(bishops), b = HighestBit(bishops);
  return ((File(a) + Rank(a)) & 1) == ((File(b) + Rank(b)) & 1);
}

// Drawn material; in xboard mode only what the front end itself sees as drawn.
static int InsufficientMaterial(TREE *tree) {
  if (Drawn(tree, last_search_value) != 2) return 0;
  return !xboard || DeadPosition(tree);
}

static void PrintClaim(const CLAIM &claim, int with_result) {
  // Reverse and Normal may switch the console themselves (Windows): each is
  // called where its text goes.
  const char *reverse = Reverse();
  Print(DISPLAY_GENERAL, "%s%s", reverse, claim.console);
  Print(DISPLAY_GENERAL, "%s\n", Normal());
  if (with_result) Print(DISPLAY_ALL, "%s", claim.result);
}

// Claims for the position after the opponent's move (wtm is still the mover).
// Under a front end a claim sends the result: a game being played is over.
static void ClaimsAfterOpponentMove(TREE *tree, int *value) {
  int kind = RepetitionDraw(tree, 0, !wtm);
  if (kind) {
    PrintClaim(RepetitionClaim(kind, 0), xboard);
    *value = draw_score[wtm];
    if (xboard && !force) over = 1;
  }
  if (InsufficientMaterial(tree)) {
    PrintClaim(MaterialClaim(0), xboard);
    if (xboard && !force) over = 1;
  }
}

// Claims for the position after the engine's move, found by trying the move
// at the scratch ply. Returns how many were found, filling claims.
static int ClaimsAfterMyMove(TREE *tree, int move, int *value, CLAIM claims[2]) {
  int n = 0;
  tree->position[65] = tree->position[0];
  MakeMove(tree, 65, move, wtm);
  int kind = RepetitionDraw(tree, 66, !wtm);
  if (kind) {
    claims[n++] = RepetitionClaim(kind, 1);
    *value = draw_score[wtm];
  }
  if (InsufficientMaterial(tree)) claims[n++] = MaterialClaim(1);
  UnmakeMove(tree, 65, move, wtm);
  return n;
}

// Answers a draw offer the opponent made before this search.
static void AnswerDrawOffer(int value) {
  draw_offer_pending = 0;
  int limit = move_number > 39 && accept_draws ? abs_draw_score : -300;
  int accept = value <= limit && (tc_increment || tc_time_remaining_opponent >= 1000);
  if (accept) {
    if (xboard && !ics) {
      // The protocol's acceptance: xboard makes it a draw when an offer stands.
      Print(DISPLAY_ALL, "offer draw\n");
      return;
    }
    if (xboard) {
      Print(DISPLAY_ALL, "tellics draw\n");
    } else {
      Print(DISPLAY_GENERAL, "Draw accepted.\n");
      Alarm();
      if (speech) Speak("Drawaccept");
    }
    AnnounceResult("1/2-1/2", "1/2-1/2 {Draw agreed}");
  } else if (xboard) {
    Print(DISPLAY_ALL, "tellics decline\n");
    Print(DISPLAY_GENERAL, "Decline\n");
  } else {
    Print(DISPLAY_ALL, "Draw declined.\n");
  }
}

// A legal move for the side to move when the search stopped before it chose
// one (a node limit reached in its first iteration): the first move of the
// ordered root list when it is legal, else the first legal move; 0 when the
// side to move has none.
static int FallbackMove(TREE *tree) {
  tree->position[1] = tree->position[0];
  int moves[MAX_MOVES];
  int *end = GenerateCaptures(tree, 1, wtm, moves);
  end = GenerateNoncaptures(tree, 1, wtm, end);
  int first_legal = 0;
  for (int *m = moves; m < end; m++) {
    MakeMove(tree, 1, *m, wtm);
    int legal = !Attacked(tree, tree->pos.kingsq[wtm], !wtm);
    UnmakeMove(tree, 1, *m, wtm);
    if (!legal) continue;
    if (n_root_moves > 0 && *m == root_moves[0].move) return *m;
    if (!first_legal) first_legal = *m;
  }
  return first_legal;
}

// The search found no move: the engine is mated or stalemated.
static void NoMove(int value) {
  over = 1;
  if (value == -(MATE - 1)) {
    if (wtm) {
      AnnounceResult("0-1", "0-1 {Black mates}");
    } else {
      AnnounceResult("1-0", "1-0 {White mates}");
    }
    if (speech) Speak("Checkmate");
  } else if (xboard) {
    Print(DISPLAY_ALL, "1/2-1/2 {stalemate}\n");
  } else {
    printf("%s", Reverse());
    Print(DISPLAY_GENERAL, "stalemate\n");
    if (speech) Speak("Stalemate");
    printf("%s", Normal());
  }
}

static void AnnounceMate(TREE *tree, int value) {
  if (value > MATE_THRESHOLD && value <= MATE - 3) {
    int m = (MATE - value) / 2;
    Print(DISPLAY_GENERAL, "\nmate in %d moves.\n\n", m);
    Kibitz(1, wtm, 0, 0, m, tree->nodes_searched, 0, " ");
  } else if (value >= -(MATE - 2) && value < -MATE_THRESHOLD) {
    int m = (value + MATE) / 2;
    Print(DISPLAY_GENERAL, "\nmated in %d moves.\n\n", m);
    Kibitz(1, wtm, 0, 0, -m, tree->nodes_searched, 0, " ");
  }
}

static void AnnounceMove(const char *mv) {
  if (xboard) {
    if (log_file) fprintf(log_file, "%s(%d): %s\n", Side(wtm), move_number, mv);
    printf("move %s\n", mv);
    fflush(stdout);
  } else if (ics) {
    Print(DISPLAY_GENERAL, "*%s\n", mv);
  } else {
    Print(DISPLAY_GENERAL, "\n");
    printf("%s", Reverse());
    Alarm();
    if (speech) Speak(mv);
    Print(DISPLAY_GENERAL, "%s(%d): %s ", Side(wtm), move_number, mv);
    printf("%s", Normal());
    Print(DISPLAY_GENERAL, "\n");
  }
}

// Keeps the reply the variation expects, for pondering, and shifts the rest.
static void KeepExpectedReply(TREE *tree) {
  if (last_pv.pathl > 1 && VerifyMove(tree, 0, !wtm, last_pv.path[2])) {
    ponder_move = last_pv.path[2];
    for (int i = 1; i <= last_pv.pathl - 2; i++) last_pv.path[i] = last_pv.path[i + 2];
    last_pv.pathl = last_pv.pathl > 2 ? last_pv.pathl - 2 : 0;
    last_pv.pathd = static_cast<unsigned char>(last_pv.pathd - 2);
    if (last_pv.pathd > last_pv.pathl) last_pv.pathd = last_pv.pathl;
    if (last_pv.pathl == 0) last_pv.pathd = 0;
  } else {
    last_pv.pathd = 0;
    last_pv.pathl = 0;
    ponder_move = 0;
  }
}

static void ResultLearning(int value) {
  if (abs(value) > MATE_THRESHOLD + 100)
    LearnBook((value > 0) == (varkel_is_white != 0) ? 300 : -300, 0, 1, 2);
}

// Reads lines until one is the opponent's move (returned) or a command that
// makes the engine move now (*result COMMAND_THINK). presult and value follow pondering.
static int ReadOpponentMove(TREE *tree, PONDER_RESULT *presult, int *result, int *value) {
  int move = 0;
  do {
    if (*presult != PONDER_ENDED) *presult = PONDER_NONE;
    *result = 0;
    if (pong[0]) {
      Print(DISPLAY_ALL, "pong %s\n", pong);
      pong[0] = 0;
    }
    display = tree->pos;
    if (*presult != PONDER_ENDED && (move_number != 1 || !wtm)) *presult = Ponder(wtm);
    if (*presult == PONDER_PREDICTED) *value = last_root_value;
    if (*presult == PONDER_ENDED) *value = ponder_value;
    if (*presult == PONDER_NONE || *presult == PONDER_ENDED) {
      if (!xboard && !ics) {
        printf("%s(%d): ", Side(wtm), move_number);
        fflush(stdout);
      }
      int readstat = Read(1, buffer);
      if (log_file) fprintf(log_file, "%s(%d): %s\n", Side(wtm), move_number, buffer);
      // The end of a command file only returns reading to standard input;
      // the end of standard input ends the program.
      if (readstat < 0 && InputEnded()) {
        snprintf(buffer, BUFFER_SIZE, "end");
        Option(tree);
        VarkelExit(0);
      }
    }
    if (*presult == PONDER_PREDICTED) break;
    opponent_end_time = ReadClock();
    *result = Option(tree);
    if (*result == NOT_A_COMMAND) {
      nargs = ReadParse(buffer, args, " \t;");
      move = nargs ? InputMove(tree, args[0], 0, wtm, 0, 0) : 0;
      // Not a move either: read on.
      *result = move ? NOT_A_COMMAND : COMMAND_DONE;
      if (move) last_pv.path[1] = 0;
    } else {
      input_status = INPUT_NONE;
      if (*result == COMMAND_STOP_SEARCH) *presult = PONDER_NONE;
    }
  } while (*result > 0);
  return move;
}

// Records and plays the opponent's move, with its claims and clock.
static void PlayOpponentMove(TREE *tree, int move, int *value) {
  HistoryWrite(HalfMoveIndex(), OutputMove(tree, move, 0, wtm));
  MakeMoveRoot(tree, move, wtm);
  move_actually_played = 1;
  last_opponent_move = move;
  ClaimsAfterOpponentMove(tree, value);
  wtm = !wtm;
  if (wtm) move_number++;
  time_used_opponent = opponent_end_time - opponent_start_time;
  if (!force) Print(DISPLAY_TIME, "              time used: %s\n", DisplayTime(time_used_opponent));
  TimeAdjust(time_used_opponent, opponent);
}

// Under a front end the move and the claims on the position it makes go out in
// one write: the front end judges a claim in the position it has, so an
// opponent's answer must never come between the two.
static void AnnounceMoveAndClaims(const char *mv, const CLAIM *claims, int nclaims) {
  std::string results;
  for (int i = 0; i < nclaims; i++) results += claims[i].result;
  if (log_file) fprintf(log_file, "%s(%d): %s\n%s", Side(wtm), move_number, mv, results.c_str());
  printf("move %s\n%s", mv, results.c_str());
  fflush(stdout);
  for (int i = 0; i < nclaims; i++) PrintClaim(claims[i], 0);
}

// Everything after the engine's search that has a move to play. A move of a
// game that has already ended is shown but kept out of the game record.
static void PlayEngineMove(TREE *tree, int value, bool record) {
  int my_move = last_pv.path[1];
  AnnounceMate(tree, value);
  CLAIM claims[2];
  int nclaims = ClaimsAfterMyMove(tree, my_move, &value, claims);
  // A front end judges a claim in the position it has: send the move first.
  if (!xboard)
    for (int i = 0; i < nclaims; i++) PrintClaim(claims[i], 0);
  ResignOrDraw(tree, value);
  char mv[32];
  snprintf(mv, sizeof(mv), "%s", OutputMove(tree, my_move, 0, wtm));
  if (xboard)
    AnnounceMoveAndClaims(mv, claims, nclaims);
  else
    AnnounceMove(mv);
  if (value == MATE - 2) {
    AnnounceResult(wtm ? "1-0" : "0-1", wtm ? "1-0 {White mates}" : "0-1 {Black mates}");
  }
  time_used = program_end_time - program_start_time;
  Print(DISPLAY_TIME, "              time used: %s\n", DisplayTime(time_used));
  TimeAdjust(time_used, varkel);
  own_half_move = HalfMoveIndex();
  if (record) HistoryWrite(HalfMoveIndex(), mv);
  last_search_value = value;
  MakeMoveRoot(tree, my_move, wtm);
  move_actually_played = 1;
  if (time_limit > 300 && log_file) DisplayChessBoard(log_file, tree->pos);
  KeepExpectedReply(tree);
  wtm = !wtm;
  if (GameOver(wtm) == 1) Print(DISPLAY_ALL, "1/2-1/2 {stalemate}\n");
  if (book_move) {
    predicted++;
    moves_out_of_book = 0;
    if (ponder_move)
      snprintf(book_hint, sizeof(book_hint), "%s", OutputMove(tree, ponder_move, 0, wtm));
  } else {
    moves_out_of_book++;
  }
  if (wtm) move_number++;
  ValidatePosition(tree, 0, my_move, "Main(2)");
  if (kibitz) {
    if (kibitz_depth)
      Kibitz(2, !wtm, kibitz_depth, end_time - start_time, value, tree->nodes_searched,
             tree->egtb_probes_successful, kibitz_text);
    else
      Kibitz(4, !wtm, 0, 0, 0, 0, 0, kibitz_text);
  }
  if (moves_out_of_book)
    LearnBook(last_value, last_pv.pathd + 2, 0, 0);
  else
    LearnRecordBookMove();
  ResultLearning(value);
  if (mode == tournament_mode) {
    RunLine(tree, "clock");
    Print(DISPLAY_GENERAL, "if clocks are wrong, use 'clock' command to adjust them\n");
  }
}

// A line that abandons the game position the search started from: under a
// front end, the move of a search it stopped belongs to no game.
static bool AbandonsThePosition(const char *line) {
  char word[16] = "";
  sscanf(line, " %15s", word);
  for (const char *command : {"new", "force", "edit", "setboard", "remove", "undo"})
    if (!strcmp(word, command)) return true;
  return false;
}

[[noreturn]] void GameLoop(TREE *tree) {
  int value = 0;
  while (true) {
    if (new_game) NewGame(0);
    input_status = INPUT_NONE;
    opponent_start_time = ReadClock();
    display = tree->pos;
    PONDER_RESULT presult = PONDER_NONE;
    int result = NOT_A_COMMAND;
    if (!done && xboard) {
      done = 1;
      Print(DISPLAY_GENERAL, "feature done=1\n");
    }
    int move = ReadOpponentMove(tree, &presult, &result, &value);
    if (presult == PONDER_PREDICTED) move = ponder_move;
    if (result == COMMAND_THINK) {
      tree->position[1] = tree->position[0];
      presult = PONDER_NONE;
      move = 0;
    } else {
      PlayOpponentMove(tree, move, &value);
    }
    ValidatePosition(tree, 0, move, "Main(1)");
    if (force) continue;
    varkel_is_white = wtm;
    if (presult == PONDER_ENDED) {
      if ((move & MOVE_FIELDS) == (ponder_move & MOVE_FIELDS)) {
        presult = PONDER_PREDICTED;
        if (!book_move) predicted++;
      } else {
        presult = PONDER_NONE;
      }
    }
    ponder_move = 0;
    RecountMovesAfterMovesNotPlayed();
    if (presult != PONDER_PREDICTED) {
      snprintf(kibitz_text, sizeof(kibitz_text), "n/a");
      display = tree->pos;
      input_status = INPUT_NONE;
      value = SearchGamePosition({.wtm = wtm});
    }
    // A line that stopped the engine's own search ("new", xboard's "force")
    // runs once the move is played, so that it is not lost.
    char pending[BUFFER_SIZE] = "";
    if (input_status == INPUT_PENDING) snprintf(pending, sizeof(pending), "%s", buffer);
    if (draw_offer_pending) AnswerDrawOffer(value);
    last_pv = tree->pv[0];
    last_value = value;
    if (abs(value) > MATE_THRESHOLD) last_mate_score = value;
    if (last_pv.pathl == 0) {
      const int fallback = FallbackMove(tree);
      if (fallback) {
        // The search was stopped before it chose: the move still has to come.
        last_pv.path[1] = fallback;
        last_pv.pathl = 1;
        value = 0;
      }
    }
    if (xboard && (over || (pending[0] && AbandonsThePosition(pending)))) {
      // The front end has ended the game or left this position: it takes no move.
    } else if (last_pv.pathl == 0) {
      // No move to play: the game is over and the side to move stays.
      NoMove(value);
      ResultLearning(value);
    } else {
      PlayEngineMove(tree, value, !over);
    }
    if (pending[0]) {
      snprintf(buffer, BUFFER_SIZE, "%s", pending);
      Option(tree);
    }
  }
}
