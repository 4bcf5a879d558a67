// Clock commands: time controls, the clocks of both sides, the moves left to
// the next control and the time-usage tuning.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "globals.h"
#include "interface/commands.h"
#include "interface/console/console.h"
#include "interface/console/display.h"
#include "interface/game_commands.h"
#include "search/timecontrol.h"

// 1: claim the game when the opponent's clock runs out ("flag on").
static int call_flag;

// Bounds of the clock settings. The time allocation works in int
// centiseconds and multiplies a clock by up to a whole control's moves, so a
// clock stays at most five hours and a control at most MAX_TC_MOVES moves.
constexpr int MAX_TC_MOVES = 1000;          // also the sudden-death counter
// The largest product is 1800000 centiseconds times 1000 moves, 1800000000, which still fits a
// 32-bit int. Raising either bound means checking that product again.
constexpr int MAX_CLOCK_TIME = 5 * 360000;  // centiseconds
constexpr int MAX_CLOCK_MINUTES = MAX_CLOCK_TIME / 6000;
constexpr int MAX_INCREMENT = 3600;      // seconds
constexpr int MAX_OPERATOR_TIME = 3600;  // seconds

// A clock value in centiseconds, bounded to 0 .. MAX_CLOCK_TIME.
static int ClockValue(long long centiseconds) {
  // The argument is long long so that callers can scale minutes or seconds first and have the
  // result bounded here, before it is narrowed to int.
  if (centiseconds < 0) return 0;
  return centiseconds > MAX_CLOCK_TIME ? MAX_CLOCK_TIME : static_cast<int>(centiseconds);
}

// Works from move_number, so that must already be right: CmdReset calls this only after ReplayGame
// has rebuilt it.
void CountMovesToControl() {
  tc_moves_remaining = MovesToNextControl(move_number);
  printf("NOTICE: %d moves to next time control\n", tc_moves_remaining);
}

// ---- time control

// A base time in centiseconds: minutes, or minutes:seconds as xboard sends it.
static double BaseTime(const char *text) {
  // With a colon the parsed value counts as seconds. Without one the text is minutes and may have
  // a fraction: "0.5" gives 3000 centiseconds.
  if (strchr(text, ':')) return ParseTime(text) * 100.0;
  return atof(text) * 6000.0;
}

// Sizes both hash tables for the search time the current control allows, so the tc_ values must be
// set before the call.
static void AdaptiveHash(TREE *tree) {
  // TimeSet leaves its result in the global time_limit. It is borrowed here for the estimate and
  // then put back.
  int saved = time_limit;
  TimeSet(1);
  int64_t seconds = time_limit / 100;
  time_limit = saved;
  // The integer division comes first, so the result is a multiple of 32, and a product below 16
  // gives 0. For 10 seconds and adaptive_hash 1000000: 10000000 / 16 = 625000, times 32 =
  // 20000000.
  int64_t optimal = (seconds * adaptive_hash / 16) * 32;
  printf("optimal=%lld\n", static_cast<long long>(optimal));
  // A negative value has to become 0 before the cast; as an unsigned number it would be huge and
  // end up at the maximum instead of the minimum.
  uint64_t h = optimal < 0 ? 0 : static_cast<uint64_t>(optimal);
  if (h < static_cast<uint64_t>(adaptive_hash_min)) h = adaptive_hash_min;
  if (h > static_cast<uint64_t>(adaptive_hash_max)) h = adaptive_hash_max;
  // RunLine writes the new command over the global buffer and runs the interpreter, so a caller
  // must have finished with its own words by now.
  RunLine(tree, "hash=%llu\n", static_cast<unsigned long long>(h));
  long long hp = adaptive_hashp_min;
  // Places hashp in its range at the same fraction as h in the hash range: h = 150 in 100..300 is
  // a quarter of the way, so a hashp range of 10..50 gives 20. Equal hash bounds would divide by
  // zero, so hashp then stays at its minimum.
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
  // The checks run on the unconverted values and before any setting is written. A refused line
  // therefore leaves the old control whole, and no out-of-range double reaches an int cast.
  if (!InRange("moves", static_cast<double>(m), 0, MAX_TC_MOVES) ||
      !InRange("time (minutes)", base / 6000.0, 0, MAX_CLOCK_MINUTES) ||
      !InRange("increment", inc, 0, MAX_INCREMENT))
    return COMMAND_DONE;
  tc_moves = static_cast<int>(m);
  // Scaled before the cast so that a fraction of a second survives: 0.5 becomes 50 centiseconds.
  tc_increment = static_cast<int>(inc * 100.0);
  // Zero moves means the base time covers the whole game; 1000 then serves as the move count.
  if (m == 0) {
    tc_sudden_death = 1;
    tc_moves = 1000;
    tc_moves_remaining = 1000;
  } else {
    tc_sudden_death = 0;
  }
  // Copied after the zero case has been replaced, so the secondary control repeats the primary
  // one, including the count of 1000.
  tc_secondary_moves = tc_moves;
  tc_moves_remaining = tc_moves;
  // Whole minutes for the messages only; tc_time below keeps the seconds of a base such as 5:30.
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
  // Comes last because it needs the finished control and because its nested commands overwrite the
  // command line.
  if (adaptive_hash) AdaptiveHash(tree);
  return COMMAND_DONE;
}

// "time" at the console: a whole time control, times in minutes, the
// increment in seconds. Without a time the control is 60 moves in 30 minutes.
static void ConsoleTimeControl() {
  // 0: both controls count moves. 1: the whole game is sudden death. 2: a primary control with
  // moves, then sudden death.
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
  // Without a second pair of arguments the secondary control repeats the primary. "time 40 120 sd
  // 30" gives 40 moves in 120 minutes, then the rest of the game in 30.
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
  // Everything has passed its check by this point, so the settings change together or not at all.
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
  // One sixth of the primary time: 30 minutes is 180000 centiseconds, which reserves 30000, or 5
  // minutes. This replaces an earlier "surplus" setting, so that command has to follow "time".
  tc_safety_margin = tc_time / 6;
}

// Stays silent when the time limit is under one second, which keeps clock lines out of the log in
// very fast games.
static void LogClock(const char *who, int t) {
  if (log_file && time_limit >= 100)
    fprintf(log_file, "time remaining: %s (%s).\n", DisplayTime(t), who);
}

// The word has two meanings. From xboard or a chess server it updates the engine's clock in
// centiseconds, even during a search; at the console it sets a new time control, which has to wait
// until no search is running.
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
  // A negative clock was bounded to 0 above, so it counts as run out too. The winner is the
  // engine's own side.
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
  // White's time comes first, in seconds, whichever side the engine plays. With the engine as
  // Black, "timeleft 90 60" gives it 6000 centiseconds and the opponent 9000.
  int w = ClockValue(Number(args[1]) * 100), b = ClockValue(Number(args[2]) * 100);
  tc_time_remaining = varkel_is_white ? w : b;
  tc_time_remaining_opponent = varkel_is_white ? b : w;
  if (log_file) {
    fprintf(log_file, "time remaining: %s (Varkel).\n", DisplayTime(tc_time_remaining));
    fprintf(log_file, "time remaining: %s (opponent).\n", DisplayTime(tc_time_remaining_opponent));
  }
  return COMMAND_DONE;
}

// Only the value 1 lacks a move count; with 2 the sudden death comes after a primary control that
// still counts moves.
static void ShowMovesToControl() {
  if (tc_sudden_death == 1)
    Print(DISPLAY_GENERAL, "Sudden-death time control in effect\n");
  else
    Print(DISPLAY_GENERAL, "%d moves to next time control (Varkel)\n", tc_moves_remaining);
}

int CmdClock(TREE *) {
  // The parsed value counts as minutes here, unlike in CmdOperator, where it counts as seconds.
  // The long long factor keeps the product from overflowing before ClockValue bounds it.
  if (nargs > 1) tc_time_remaining = ClockValue(ParseTime(args[1]) * 6000LL);
  // Checked even when no time was given. A reserve per move as large as the whole clock would
  // leave nothing to think with, so it is dropped.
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
  if (nargs < 4) {
    printf("usage:  settc <moves> <ctime> <otime>\n");
    return COMMAND_DONE;
  }
  long long moves = Number(args[1]);
  // A bad move count is refused before either clock changes, while times out of range are bounded
  // without a message.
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
  // With no argument, or with more than one, the command only shows the current surplus.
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
  // A value out of range (overflowing ones too) turns that part off.
  if (!NumberArgument(args[1], "factor", 0, 500, &first_nonbook_factor)) first_nonbook_factor = 0;
  if (!NumberArgument(args[2], "span", 0, 30, &first_nonbook_span)) first_nonbook_span = 0;
  return COMMAND_DONE;
}

int CmdUsage(TREE *) {
  if (nargs < 2) {
    printf("usage:  usage <percentage>\n");
    return COMMAND_DONE;
  }
  // Bounded without an error message: 80 becomes 50, and text without a number becomes 0. The
  // clamp works on the long long value, so even a saturated strtoll result is in range before the
  // cast.
  usage_level = static_cast<int>(std::clamp(strtoll(args[1], nullptr, 10), -50LL, 50LL));
  Print(DISPLAY_GENERAL, "time usage up front set to %d percent increase/(-)decrease.\n",
        usage_level);
  return COMMAND_DONE;
}

int CmdFlag(TREE *) {
  if (nargs < 2) {
    printf("usage:  flag on|off\n");
    return COMMAND_DONE;
  }
  // A word other than "on" or "off" leaves the setting alone, and the message below then reports
  // the current state.
  if (!strcmp(args[1], "on")) call_flag = 1;
  if (!strcmp(args[1], "off")) call_flag = 0;
  Print(DISPLAY_GENERAL, call_flag ? "end game on time forfeits\n" : "ignore time forfeits\n");
  return COMMAND_DONE;
}
