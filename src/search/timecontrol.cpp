// Time control: how long to think on a move, and when to stop.
#include "search/timecontrol.h"

#include <algorithm>
#include <cstdio>

#include "globals.h"
#include "interface/console/console.h"
#include "interface/console/display.h"
#include "search/output.h"
#include "search/search.h"

namespace {

// Both tables are read by the same index and scanned from the largest ratio down, so the first
// match gives the strongest cut. With 10000 on the engine's clock and 50000 on the opponent's, 8
// fails (80000) and 4 matches (40000), so the target is divided by 12.
constexpr float behind[6] = {32.0f, 16.0f, 8.0f, 4.0f, 2.0f, 1.5f};
constexpr int reduce[6] = {96, 48, 24, 12, 6, 3};
// In sudden death the moves still to come are unknown (the counter says 1000):
// the operator reserve is charged for this many moves at most.
constexpr int SUDDEN_DEATH_RESERVE_MOVES = 30;

int AtLeastOne(int n) { return n > 0 ? n : 1; }

// The operator reserve still to be kept off the clock.
int OperatorReserve() {
  int moves = std::max(tc_moves_remaining, 0);
  if (tc_sudden_death == 1) moves = std::min(moves, SUDDEN_DEATH_RESERVE_MOVES);
  int reserve = tc_operator_time * moves;
  // Never reserve more than half of the clock: the limits must stay positive.
  return std::min(reserve, std::max(tc_time_remaining, 0) / 2);
}

// The target and hard limit of the coming search; reports them when asked.
void ComputeTimeLimits(int search_type, bool report) {
  int extra = 0, surplus = 0;
  // The reserve is capped at half the clock, so at least half of a positive clock stays usable.
  int usable = tc_time_remaining - OperatorReserve();
  if (tc_sudden_death == 1) {
    if (tc_increment) {
      time_limit = usable / (ponder ? 23 : 28) + tc_increment;
      // On a short clock the target falls back to the increment: with an increment of 300, a clock
      // of 700 gives 300 and a clock of 500 gives 150.
      if (tc_increment + 500 > tc_time_remaining) {
        time_limit = tc_increment;
        if (tc_increment + 250 > tc_time_remaining) time_limit = tc_increment / 2;
      }
    } else {
      // The share of the whole clock: the operator reserve is kept by the
      // hard limit, not by the target.
      time_limit = tc_time_remaining / (ponder ? 29 : 35);
    }
  } else {
    int moves_remaining = AtLeastOne(tc_moves_remaining);
    int reserve = OperatorReserve();
    int simple_average = move_number <= tc_moves
                             ? (tc_time - reserve) / AtLeastOne(tc_moves)
                             : (tc_secondary_time - reserve) / AtLeastOne(tc_secondary_moves);
    // Surplus is what the clock holds beyond the control's even pace. With 40 moves in 240000 and
    // no reserve the pace is 6000; 20 moves left on 150000 give a surplus of 30000 and an average
    // of 7500. The target is 7500 if the surplus reaches the safety margin, otherwise 6000.
    surplus = std::max(usable - simple_average * moves_remaining, 0);
    int average = (usable + moves_remaining * tc_increment) / moves_remaining;
    if (surplus < tc_safety_margin)
      time_limit = std::min(simple_average, average);
    else
      time_limit = (int)std::min((double)average, 2.0 * simple_average);
  }
  if (tc_increment > 200 && moves_out_of_book <= 1) time_limit = (int)(time_limit * 1.2);
  if (time_limit <= 0) time_limit = 5;
  // The hard limit is fixed before the adjustments below, so usage level, pondering and the
  // opponent's clock change the target alone.
  absolute_time_limit =
      std::min({7 * time_limit, time_limit + surplus / 2 + usable / 4, tc_time_remaining / 2});
  if (usage_level) time_limit = (int)(time_limit * (1.0 + usage_level * 0.01));
  if (!ponder) time_limit = 3 * time_limit / 4;
  if (first_nonbook_factor && moves_out_of_book < first_nonbook_span) {
    // The bonus shrinks with each move out of book. With a span of 10, a factor of 30 and a target
    // of 1000, it is 330 at move 0 and 60 at move 9.
    extra = ((first_nonbook_span - moves_out_of_book + 1) * first_nonbook_factor * time_limit /
             first_nonbook_span) /
            100;
    time_limit += extra;
  }
  if (mode != tournament_mode && !computer_opponent) {
    for (int i = 0; i < 6; i++) {
      if ((float)tc_time_remaining * behind[i] < (float)tc_time_remaining_opponent) {
        time_limit = time_limit / reduce[i];
        if (report)
          Print(DISPLAY_GENERAL, "varkel is behind %4.1f on time, reducing by 1/%d.\n", behind[i],
                reduce[i]);
        break;
      }
    }
    // These cuts add up: below 2000 the target is quartered, and below 1000 it becomes 1.
    if (tc_increment == 0 && tc_time_remaining_opponent > tc_time_remaining) {
      if (tc_time_remaining < 3000) time_limit /= 2;
      if (tc_time_remaining < 2000) time_limit /= 2;
      if (tc_time_remaining < 1000) time_limit = 1;
    }
  }
  // A fixed search time replaces both limits, whatever was computed above.
  if (search_time_limit) time_limit = absolute_time_limit = search_time_limit;
  if (search_type == puzzle || booking) {
    time_limit /= 10;
    absolute_time_limit = 3 * time_limit;
  }
  if (tc_sudden_death == 0 && search_time_limit == 0)
    time_limit = std::min(time_limit, 3 * tc_time / AtLeastOne(tc_moves));
  if (report && search_type != puzzle) {
    if (tc_sudden_death == 0)
      Print(DISPLAY_GENERAL, "              time surplus %s  ", DisplayTime(surplus));
    else
      Print(DISPLAY_GENERAL, "              ");
    Print(DISPLAY_GENERAL, "time limit %s", DisplayTimeKibitz(time_limit));
    Print(DISPLAY_GENERAL, " (+%s)", DisplayTimeKibitz(extra));
    Print(DISPLAY_GENERAL, " (%s)", DisplayTimeKibitz(absolute_time_limit));
    if (usage_level) {
      Print(DISPLAY_GENERAL, "/");
      Print(DISPLAY_GENERAL, "(%d)", usage_level);
    }
    if (easy_move) Print(DISPLAY_GENERAL, " [easy move]");
    Print(DISPLAY_GENERAL, "\n");
  }
  if (time_limit <= 1) {
    time_limit = 1;
    // The provisional call leaves usage_level alone, so the TimeSet that follows still computes
    // with it.
    if (report) usage_level = 0;
  }
}

}  // namespace

// The root moves handed out so far, and the first move's status; the threads
// of a root split change both under lock_root.
int RootMovesTaken(unsigned *first_status) {
  // One lock covers the count and the status, so both describe the same moment of a root split.
  SpinLock(lock_root);
  int taken = 0;
  for (int i = 0; i < n_root_moves; i++)
    if (root_moves[i].status & ROOT_TAKEN) taken++;
  *first_status = n_root_moves ? root_moves[0].status : 0;
  SpinUnlock(lock_root);
  return taken;
}

void TimeSet(int search_type) { ComputeTimeLimits(search_type, true); }

void TimeSetProvisional(int search_type) { ComputeTimeLimits(search_type, false); }

bool HardLimitPassed() {
  if (pondering || analyze_mode) return false;
  return (int)(ReadClock() - start_time) > absolute_time_limit;
}

// Returns 1 to stop the search. The tests run from unconditional stops to score-dependent ones;
// abort is the answer given in the middle cases, and it becomes 1 while a single root move has
// been handed out.
int TimeCheck(TREE *tree, int abort) {
  if (search_nodes && tree->nodes_searched >= search_nodes) return 1;
  if (n_root_moves == 1 && !booking && !annotate_mode && !pondering && iteration_depth > 4)
    return 1;
  unsigned first_status;
  int ndone = RootMovesTaken(&first_status);
  if (ndone == 1) abort = 1;
  if (iteration_depth <= 2) return 0;
  int search_time = (int)(ReadClock() - start_time);
  if (tree->nodes_searched > noise_level && (display_options & DISPLAY_MOVES) &&
      search_time > (int)burp) {
    SpinLock(lock_io);
    PrintRootProgress(tree, root_wtm);
    // Moves the next report to the following multiple of 1500: at 3200 it becomes 4500.
    burp = (search_time / 1500) * 1500 + 1500;
    fflush(stdout);
    SpinUnlock(lock_io);
  }
  if (pondering || analyze_mode) return 0;
  if (search_time > absolute_time_limit) return 1;
  if (easy_move && !search_time_limit && time_limit > 100 && search_time >= time_limit / 3)
    return 1;
  if (search_time < time_limit) return 0;
  if (search_time_limit) return 1;
  bool fail_low = first_status & ROOT_FAIL_LOW;
  // No root move has raised alpha yet and no second one has been started, so the target is enough
  // to stop.
  if (root_value == root_alpha && !fail_low && ndone == 1) return 1;
  int value = root_value, last = last_root_value;
  // Past the target, a steady score stops by twice the target at the latest. A larger drop buys
  // time: with a target of 1000, a drop of 30 runs on to 2500 and a drop of 100 to 7000, unless
  // the clock is within 500 of running out or the hard limit comes first.
  if ((value >= last - 24 && !fail_low) || (value > 350 && value >= last - 50))
    return search_time > 2 * time_limit ? 1 : abort;
  if (search_time < 2.5 * time_limit && search_time + 500 < tc_time_remaining) return 0;
  if ((value >= last - 67 && !fail_low) || value > 550) return abort;
  if (search_time < 7 * time_limit && search_time + 500 < tc_time_remaining) return 0;
  return 1;
}

void TimeAdjust(int used, int player) {
  if (player == varkel) {
    tc_moves_remaining -= 1;
    tc_time_remaining = std::max(tc_time_remaining - used, 0);
    // The engine's move count alone decides when a control is reached, so both clocks receive the
    // secondary time here. The value 2 marks a sudden death that begins with this control.
    if (tc_moves_remaining <= 0) {
      if (tc_sudden_death == 2) tc_sudden_death = 1;
      tc_moves_remaining = AtLeastOne(tc_secondary_moves);
      tc_time_remaining += tc_secondary_time;
      tc_time_remaining_opponent += tc_secondary_time;
      Print(DISPLAY_ALL, "time control reached\n");
    }
    if (tc_increment) tc_time_remaining += tc_increment;
  } else {
    tc_time_remaining_opponent = std::max(tc_time_remaining_opponent - used, 0);
    if (tc_increment) tc_time_remaining_opponent += tc_increment;
  }
}

int MovesToNextControl(int number) {
  int moves = tc_moves - number + 1;
  // Past the first control the count wraps through the secondary ones. With 40 moves, then 20,
  // move 40 gives 1, move 41 gives 20, move 45 gives 16 and move 61 gives 20 again. Without
  // secondary moves the result can be zero or negative.
  if (moves <= 0 && tc_secondary_moves > 0)
    moves = tc_secondary_moves - (-moves) % tc_secondary_moves;
  return moves;
}
