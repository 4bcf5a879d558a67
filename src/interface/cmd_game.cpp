// Game control and clock commands: the side to move, take-backs, set-up,
// new game, time controls, the clocks and the time-usage tuning.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/attacks.h"
#include "board/board.h"
#include "globals.h"
#include "interface/commands.h"
#include "interface/console/console.h"
#include "interface/console/display.h"
#include "interface/edit.h"
#include "interface/game_commands.h"
#include "interface/newgame.h"
#include "interface/option.h"
#include "search/parallel.h"
#include "search/timecontrol.h"

// Bounds of the clock settings. The time allocation works in int
// centiseconds and multiplies a clock by up to a whole control's moves, so a
// clock stays at most five hours and a control at most MAX_TC_MOVES moves.
constexpr int MAX_TC_MOVES = 1000;          // also the sudden-death counter
constexpr int MAX_CLOCK_TIME = 5 * 360000;  // centiseconds
constexpr int MAX_CLOCK_MINUTES = MAX_CLOCK_TIME / 6000;
constexpr int MAX_INCREMENT = 3600;      // seconds
constexpr int MAX_OPERATOR_TIME = 3600;  // seconds
constexpr int MAX_RESIGN = 300;          // pawns: -100 x resign stays a score

// A clock value in centiseconds, bounded to 0 .. MAX_CLOCK_TIME.
static int ClockValue(long long centiseconds) {
  if (centiseconds < 0) return 0;
  return centiseconds > MAX_CLOCK_TIME ? MAX_CLOCK_TIME : static_cast<int>(centiseconds);
}

// A whole number argument, bounded far beyond any setting so that scaling it
// to centiseconds cannot overflow.
static long long Number(const char *text) {
  constexpr long long bound = 1000000000000LL;
  long long value = strtoll(text, nullptr, 10);
  return value < -bound ? -bound : value > bound ? bound : value;
}

// True when value lies in low .. high; otherwise says so and is false.
static bool InRange(const char *what, double value, long long low, long long high) {
  if (value >= static_cast<double>(low) && value <= static_cast<double>(high)) return true;
  Print(DISPLAY_ALL, "ERROR, %s must be >= %lld and <= %lld\n", what, low, high);
  return false;
}

int RunLine(TREE *tree, const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(buffer, BUFFER_SIZE, fmt, ap);
  va_end(ap);
  return Option(tree);
}

// ---- side to move

// Hands the turn to the other side without a move. A side in check cannot
// pass (the other side could take its king), and a pass ends any right to
// capture en passant, so the target and its key term go.
static void HandTurnOver(TREE *tree) {
  if (Attacked(tree, tree->pos.kingsq[wtm], !wtm)) {
    Print(DISPLAY_ALL, "ERROR side to move is in check, it cannot pass\n");
    return;
  }
  SEARCH_POSITION &state = tree->position[0];
  if (state.enpassant_target) {
    tree->pos.hash_key ^= enpassant_random[state.enpassant_target];
    state.enpassant_target = 0;
  }
  Pass();
}

int CmdWhite(TREE *tree) {
  if (Searching()) return COMMAND_BUSY;
  ForgetVariation();
  if (!wtm) HandTurnOver(tree);
  force = 0;
  return COMMAND_DONE;
}

int CmdBlack(TREE *tree) {
  if (Searching()) return COMMAND_BUSY;
  ForgetVariation();
  if (wtm) HandTurnOver(tree);
  force = 0;
  return COMMAND_DONE;
}

// ---- take-backs and replay

// Replays the recorded game from its start up to half-move h (records
// 0 .. h-1), never past what was actually recorded.
void ReplayGame(TREE *tree, int h) {
  if (initial_position[0]) {
    char fen[sizeof(initial_position)];
    snprintf(fen, sizeof(fen), "%s", initial_position);
    int n = ReadParse(fen, args, " ;");
    SetBoard(tree, n, args, 1);
  } else {
    InitializeChessBoard(tree);
  }
  // A game that starts with Black to move begins with White's pass: that
  // pass is part of the start, not a move to take back.
  if (!wtm && h < 1) h = 1;
  wtm = 1;
  move_number = 1;
  int recorded = history_length;
  if (h > recorded) h = recorded;
  for (int i = 0; i < h; i++) {
    char text[16];
    if (!HistoryRead(i, text, sizeof(text))) break;
    if (!strcmp(text, "pass")) {
      wtm = !wtm;
      if (wtm) move_number++;
      continue;
    }
    int move = InputMove(tree, text, 0, wtm, 0, 0);
    if (!move) {
      printf("ERROR!  move %s is illegal\n", text);
      break;
    }
    MakeMoveRoot(tree, move, wtm);
    wtm = !wtm;
    if (wtm) move_number++;
  }
  history_length = recorded;
}

int CmdReset(TREE *tree) {
  if (Searching()) return COMMAND_BUSY;
  if (nargs < 2) {
    printf("usage:  reset <movenumber>\n");
    return COMMAND_DONE;
  }
  long long n = Number(args[1]);
  if (n < 0) {
    printf("usage:  reset <movenumber>\n");
    return COMMAND_DONE;
  }
  // Nothing lies beyond the recorded game: the move after its last half-move.
  long long last = (history_length + 2) / 2 + 1;
  if (n > last) n = last;
  ForgetVariation();
  last_mate_score = 0;
  over = 0;
  move_number = static_cast<int>(n);
  if (n == 0) {
    move_number = 1;
    return COMMAND_DONE;
  }
  int h = static_cast<int>(2 * n - wtm - 1);
  root_wtm = !wtm;
  ReplayGame(tree, h);
  moves_out_of_book = 0;
  CountMovesToControl();
  return COMMAND_DONE;
}

void CountMovesToControl() {
  tc_moves_remaining = MovesToNextControl(move_number);
  printf("NOTICE: %d moves to next time control\n", tc_moves_remaining);
}

// True at the first half-move of the game: nothing to take back.
static int AtGameStart() {
  if (move_number != 1) return 0;
  if (wtm) return 1;
  char text[16];
  return HistoryRead(0, text, sizeof(text)) && !strcmp(text, "pass");
}

int CmdUndo(TREE *tree) {
  if (Searching()) return COMMAND_BUSY;
  if (AtGameStart()) return COMMAND_DONE;
  wtm = !wtm;
  RunLine(tree, "reset %d", wtm ? move_number : move_number - 1);
  return COMMAND_DONE;
}

int CmdRemove(TREE *tree) {
  if (Searching()) return COMMAND_BUSY;
  if (move_number <= 1) return COMMAND_DONE;
  move_number--;
  RunLine(tree, "reset %d", move_number);
  return COMMAND_DONE;
}

int CmdMn(TREE *) {
  if (nargs < 2) {
    printf("usage:  mn <number>\n");
    return COMMAND_DONE;
  }
  long long n = Number(args[1]);
  if (!InRange("move number", static_cast<double>(n), 1, MAX_MOVE_NUMBER)) return COMMAND_DONE;
  move_number = static_cast<int>(n);
  Print(DISPLAY_GENERAL, "move number set to %d\n", move_number);
  return COMMAND_DONE;
}

// ---- set-up

// The common ending of every set-up: the game starts here at move 1.
void RestartGameRecord() {
  move_number = 1;
  history_length = 0;
  if (!wtm) {
    wtm = 1;
    HistoryWrite(0, "pass");
    wtm = 0;
  }
}

void StartFromPosition(TREE *tree) {
  RestartGameRecord();
  ForgetVariation();
  // What "savepos *" does, called directly: a nested run of the interpreter
  // would overwrite the words of the command that set the position up.
  SavePositionAsStart(tree);
}

void SetUpGame(TREE *tree, const char *fen) {
  SetBoardFromText(tree, fen, 0);
  over = 0;
  StartFromPosition(tree);
}

static int SetUp(TREE *tree, int first_word) {
  char line[BUFFER_SIZE];
  snprintf(line, sizeof(line), "%s", buffer);
  int n = ReadParse(line, args, " \t;=");
  SetBoard(tree, n - first_word, args + first_word, 0);
  over = 0;
  StartFromPosition(tree);
  return COMMAND_DONE;
}

int CmdEdit(TREE *tree) {
  if (Searching()) return COMMAND_BUSY;
  if (Edit() < 0) return COMMAND_DONE;  // input ended mid-edit: the end command follows
  StartFromPosition(tree);
  return COMMAND_DONE;
}

int CmdSetboard(TREE *tree) {
  if (Searching()) return COMMAND_BUSY;
  return SetUp(tree, 1);
}

int CmdBareFen(TREE *tree) {
  if (Searching()) return COMMAND_BUSY;
  return SetUp(tree, 0);
}

int CmdWild(TREE *tree) {
  if (nargs < 2) {
    printf("usage:  wild <value>\n");
    return COMMAND_DONE;
  }
  if (atoi(args[1]) == 7)
    RunLine(tree, "setboard 4k/5ppp/////PPP/3K/ w");
  else
    printf("sorry, only wild7 implemented at present\n");
  return COMMAND_DONE;
}

// ---- new game

int CmdNew(TREE *) {
  new_game = 1;
  if (Searching()) return COMMAND_STOP_SEARCH;
  if (max_threads) {
    Print(DISPLAY_GENERAL, "parallel threads terminated.\n");
    EndHelperThreads(1);
  }
  NewGame(0);
  return COMMAND_STOP_SEARCH;
}

// ---- resign

int CmdResign(TREE *) {
  if (nargs < 2) {
    if (varkel_is_white) {
      AnnounceResult("1-0", "result 1-0");
    } else {
      AnnounceResult("0-1", "result 0-1");
    }
    return COMMAND_DONE;
  }
  long long n = Number(args[1]);
  if (!InRange("resign", static_cast<double>(n), 0, MAX_RESIGN)) return COMMAND_DONE;
  resign = static_cast<int>(n);
  if (nargs == 3) resign_count = atoi(args[2]);
  if (resign)
    Print(DISPLAY_GENERAL, "resign after %d consecutive moves with score < %d.\n", resign_count,
          -resign);
  else
    Print(DISPLAY_GENERAL, "disabled resignations.\n");
  return COMMAND_DONE;
}

// ---- time control

// A base time in centiseconds: minutes, or minutes:seconds as xboard sends it.
static double BaseTime(const char *text) {
  if (strchr(text, ':')) return ParseTime(text) * 100.0;
  return atof(text) * 6000.0;
}

static void AdaptiveHash(TREE *tree) {
  int saved = time_limit;
  TimeSet(1);
  int64_t seconds = time_limit / 100;
  time_limit = saved;
  int64_t optimal = (seconds * adaptive_hash / 16) * 32;
  printf("optimal=%lld\n", static_cast<long long>(optimal));
  uint64_t h = optimal < 0 ? 0 : static_cast<uint64_t>(optimal);
  if (h < static_cast<uint64_t>(adaptive_hash_min)) h = adaptive_hash_min;
  if (h > static_cast<uint64_t>(adaptive_hash_max)) h = adaptive_hash_max;
  RunLine(tree, "hash=%llu\n", static_cast<unsigned long long>(h));
  long long hp = adaptive_hashp_min;
  if (adaptive_hash_max != adaptive_hash_min)
    hp = static_cast<long long>(adaptive_hashp_min + static_cast<double>(h - adaptive_hash_min) /
                                                         (adaptive_hash_max - adaptive_hash_min) *
                                                         (adaptive_hashp_max - adaptive_hashp_min));
  RunLine(tree, "hashp=%lld\n", hp);
}

int CmdLevel(TREE *tree) {
  if (nargs < 4) {
    printf("usage:  level <nmoves> <stime> <inc>\n");
    return COMMAND_DONE;
  }
  long long m = Number(args[1]);
  double base = BaseTime(args[2]);
  double inc = atof(args[3]);
  if (!InRange("moves", static_cast<double>(m), 0, MAX_TC_MOVES) ||
      !InRange("time (minutes)", base / 6000.0, 0, MAX_CLOCK_MINUTES) ||
      !InRange("increment", inc, 0, MAX_INCREMENT))
    return COMMAND_DONE;
  tc_moves = static_cast<int>(m);
  tc_increment = static_cast<int>(inc * 100.0);
  if (m == 0) {
    tc_sudden_death = 1;
    tc_moves = 1000;
    tc_moves_remaining = 1000;
  } else {
    tc_sudden_death = 0;
  }
  tc_secondary_moves = tc_moves;
  tc_moves_remaining = tc_moves;
  int minutes = static_cast<int>(base / 6000.0);
  if (tc_sudden_death) {
    Print(DISPLAY_GENERAL, " game/%d minutes primary time control\n", minutes);
  } else {
    Print(DISPLAY_GENERAL, "%d moves/%d minutes primary time control\n", tc_moves, minutes);
    Print(DISPLAY_GENERAL, "%d moves/%d minutes secondary time control\n", tc_moves, minutes);
  }
  if (tc_increment) Print(DISPLAY_GENERAL, "increment %d seconds.\n", static_cast<int>(inc));
  tc_time = static_cast<int>(base);
  tc_time_remaining = tc_time_remaining_opponent = tc_time;
  tc_secondary_time = tc_time;
  if (adaptive_hash) AdaptiveHash(tree);
  return COMMAND_DONE;
}

// "time" at the console: a whole time control, times in minutes, the
// increment in seconds. Without a time the control is 60 moves in 30 minutes.
static void ConsoleTimeControl() {
  int sudden_death = 0;
  long long moves = 60, minutes = 30, increment = 0;
  if (!strcmp(args[1], "sd")) {
    sudden_death = 1;
    moves = MAX_TC_MOVES;
  }
  if (nargs > 2) {
    if (strcmp(args[1], "sd")) moves = Number(args[1]);
    minutes = Number(args[2]);
  }
  long long secondary_moves = moves, secondary_minutes = minutes;
  if (nargs > 4) {
    if (!strcmp(args[3], "sd")) {
      sudden_death = 2;
      secondary_moves = MAX_TC_MOVES;
    } else {
      secondary_moves = Number(args[3]);
    }
    secondary_minutes = Number(args[4]);
  }
  if (nargs > 5) increment = Number(args[5]);
  if (!InRange("moves", static_cast<double>(moves), 1, MAX_TC_MOVES) ||
      !InRange("moves", static_cast<double>(secondary_moves), 1, MAX_TC_MOVES) ||
      !InRange("time (minutes)", static_cast<double>(minutes), 0, MAX_CLOCK_MINUTES) ||
      !InRange("time (minutes)", static_cast<double>(secondary_minutes), 0, MAX_CLOCK_MINUTES) ||
      !InRange("increment", static_cast<double>(increment), 0, MAX_INCREMENT))
    return;
  tc_sudden_death = sudden_death;
  tc_moves = tc_moves_remaining = static_cast<int>(moves);
  tc_secondary_moves = static_cast<int>(secondary_moves);
  tc_increment = static_cast<int>(increment) * 100;
  int primary = static_cast<int>(minutes), secondary = static_cast<int>(secondary_minutes);
  if (tc_sudden_death == 0) {
    Print(DISPLAY_GENERAL, "%d moves/%d minutes primary time control\n", tc_moves, primary);
    Print(DISPLAY_GENERAL, "%d moves/%d minutes secondary time control\n", tc_secondary_moves,
          secondary);
  } else if (tc_sudden_death == 1) {
    Print(DISPLAY_GENERAL, " game/%d minutes primary time control\n", primary);
  } else {
    Print(DISPLAY_GENERAL, "%d moves/%d minutes primary time control\n", tc_moves, primary);
    Print(DISPLAY_GENERAL, "game/%d minutes secondary time control\n", secondary);
  }
  if (tc_increment) Print(DISPLAY_GENERAL, "increment %d seconds.\n", tc_increment / 100);
  tc_time = tc_time_remaining = tc_time_remaining_opponent = primary * 6000;
  tc_secondary_time = secondary * 6000;
  tc_safety_margin = tc_time / 6;
}

static void LogClock(const char *who, int t) {
  if (log_file && time_limit >= 100)
    fprintf(log_file, "time remaining: %s (%s).\n", DisplayTime(t), who);
}

int CmdTime(TREE *) {
  if (!xboard && !ics) {
    if (Searching()) return COMMAND_BUSY;
    ConsoleTimeControl();
    return COMMAND_DONE;
  }
  tc_time_remaining = ClockValue(Number(args[1]));
  LogClock("Varkel", tc_time_remaining);
  return COMMAND_DONE;
}

int CmdOtime(TREE *) {
  if (nargs < 2) {
    printf("usage:  otime <time(unit=.01 secs))>\n");
    return COMMAND_DONE;
  }
  tc_time_remaining_opponent = ClockValue(Number(args[1]));
  LogClock("opponent", tc_time_remaining_opponent);
  if (call_flag && xboard && tc_time_remaining_opponent <= 1) {
    if (varkel_is_white)
      Print(DISPLAY_ALL, "1-0 {Black ran out of time}\n");
    else
      Print(DISPLAY_ALL, "0-1 {White ran out of time}\n");
  }
  return COMMAND_DONE;
}

int CmdTimeleft(TREE *) {
  if (nargs < 3) {
    printf("usage:  timeleft <wtime> <btime>\n");
    return COMMAND_DONE;
  }
  int w = ClockValue(Number(args[1]) * 100), b = ClockValue(Number(args[2]) * 100);
  tc_time_remaining = varkel_is_white ? w : b;
  tc_time_remaining_opponent = varkel_is_white ? b : w;
  if (log_file) {
    fprintf(log_file, "time remaining: %s (Varkel).\n", DisplayTime(tc_time_remaining));
    fprintf(log_file, "time remaining: %s (opponent).\n", DisplayTime(tc_time_remaining_opponent));
  }
  return COMMAND_DONE;
}

static void ShowMovesToControl() {
  if (tc_sudden_death == 1)
    Print(DISPLAY_GENERAL, "Sudden-death time control in effect\n");
  else
    Print(DISPLAY_GENERAL, "%d moves to next time control (Varkel)\n", tc_moves_remaining);
}

int CmdClock(TREE *) {
  if (nargs > 1) tc_time_remaining = ClockValue(ParseTime(args[1]) * 6000LL);
  if (tc_time_remaining <= tc_operator_time) {
    Print(DISPLAY_ALL, "ERROR:  remaining time less than operator time\n");
    Print(DISPLAY_ALL, "ERROR:  resetting operator time to 0:00.\n");
    Print(DISPLAY_ALL, "ERROR:  use \"operator n\" command to correct.\n");
    tc_operator_time = 0;
  }
  if (nargs > 2) tc_time_remaining_opponent = ClockValue(ParseTime(args[2]) * 6000LL);
  Print(DISPLAY_GENERAL, "time remaining %s (Varkel)", DisplayHHMM(tc_time_remaining));
  Print(DISPLAY_GENERAL, "  %s (opponent).\n", DisplayHHMM(tc_time_remaining_opponent));
  ShowMovesToControl();
  return COMMAND_DONE;
}

int CmdSettc(TREE *) {
  if (Searching()) return COMMAND_BUSY;
  if (nargs < 4) {
    printf("usage:  settc <moves> <ctime> <otime>\n");
    return COMMAND_DONE;
  }
  long long moves = Number(args[1]);
  if (!InRange("moves", static_cast<double>(moves), 1, MAX_TC_MOVES)) return COMMAND_DONE;
  tc_moves_remaining = static_cast<int>(moves);
  tc_time_remaining = ClockValue(ParseTime(args[2]) * 6000LL);
  tc_time_remaining_opponent = ClockValue(ParseTime(args[3]) * 6000LL);
  Print(DISPLAY_GENERAL, "time remaining: %s (Varkel).\n", DisplayTime(tc_time_remaining));
  Print(DISPLAY_GENERAL, "time remaining: %s (opponent).\n",
        DisplayTime(tc_time_remaining_opponent));
  ShowMovesToControl();
  return COMMAND_DONE;
}

int CmdOperator(TREE *) {
  if (nargs < 2) {
    printf("usage:  operator <seconds>\n");
    return COMMAND_DONE;
  }
  int seconds = ParseTime(args[1]);
  if (!InRange("operator time (seconds)", seconds, 0, MAX_OPERATOR_TIME)) return COMMAND_DONE;
  tc_operator_time = seconds * 100;
  Print(DISPLAY_GENERAL, "reserving %d seconds per move for operator overhead.\n",
        tc_operator_time / 100);
  return COMMAND_DONE;
}

int CmdSurplus(TREE *) {
  if (nargs == 2) {
    long long minutes = Number(args[1]);
    if (!InRange("surplus (minutes)", static_cast<double>(minutes), 0, MAX_CLOCK_MINUTES))
      return COMMAND_DONE;
    tc_safety_margin = static_cast<int>(minutes) * 6000;
  }
  Print(DISPLAY_GENERAL, "time surplus set to %s.\n", DisplayTime(tc_safety_margin));
  return COMMAND_DONE;
}

int CmdTimebook(TREE *) {
  if (nargs < 3) {
    printf("usage:  timebook <percentage> <move span>\n");
    return COMMAND_DONE;
  }
  first_nonbook_factor = atoi(args[1]);
  first_nonbook_span = atoi(args[2]);
  if (first_nonbook_factor < 0 || first_nonbook_factor > 500) {
    Print(DISPLAY_ALL, "ERROR, factor must be >= 0 and <= 500\n");
    first_nonbook_factor = 0;
  }
  if (first_nonbook_span < 0 || first_nonbook_span > 30) {
    Print(DISPLAY_ALL, "ERROR, span must be >= 0 and <= 30\n");
    first_nonbook_span = 0;
  }
  return COMMAND_DONE;
}

int CmdUsage(TREE *) {
  if (nargs < 2) {
    printf("usage:  usage <percentage>\n");
    return COMMAND_DONE;
  }
  usage_level = atoi(args[1]);
  if (usage_level > 50) usage_level = 50;
  if (usage_level < -50) usage_level = -50;
  Print(DISPLAY_GENERAL, "time usage up front set to %d percent increase/(-)decrease.\n",
        usage_level);
  return COMMAND_DONE;
}

int CmdFlag(TREE *) {
  if (nargs < 2) {
    printf("usage:  flag on|off\n");
    return COMMAND_DONE;
  }
  if (!strcmp(args[1], "on")) call_flag = 1;
  if (!strcmp(args[1], "off")) call_flag = 0;
  Print(DISPLAY_GENERAL, call_flag ? "end game on time forfeits\n" : "ignore time forfeits\n");
  return COMMAND_DONE;
}

int CmdDepth(TREE *) {
  if (nargs < 2) {
    printf("usage:  depth <n>\n");
    return COMMAND_DONE;
  }
  search_depth = atoi(args[1]);
  Print(DISPLAY_GENERAL, "search depth set to %d.\n", search_depth);
  return COMMAND_DONE;
}

static void NormalMode() {
  mode = normal_mode;
  book_weight_learn = 1.0;
  book_weight_freq = 1.0;
  book_weight_eval = 0.5;
}

int CmdMode(TREE *) {
  if (nargs > 1) {
    if (!strcmp(args[1], "tournament")) {
      mode = tournament_mode;
      printf("use 'settc' command if a game is restarted after Varkel\n");
      printf("has been terminated for any reason.\n");
    } else if (!strcmp(args[1], "normal")) {
      NormalMode();
    } else if (!strcmp(args[1], "match")) {
      mode = normal_mode;
      book_weight_learn = 1.0;
      book_weight_freq = 0.2;
      book_weight_eval = 0.1;
    } else {
      printf("usage:  mode normal|tournament|match\n");
      NormalMode();
    }
  }
  printf(mode == tournament_mode ? "tournament mode.\n" : "normal mode.\n");
  return COMMAND_DONE;
}
