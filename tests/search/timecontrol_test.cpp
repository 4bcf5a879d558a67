// Time control: TimeSet's target and hard limit for the kinds of clock,
// TimeCheck's rules for the early iterations, and TimeAdjust's clocks.
#include "search/timecontrol.h"

#include "interface/console/console.h"
#include "search_fixture.h"

namespace {

class TimeTest : public SearchTest {
 protected:
  void SetUp() override {
    SearchTest::SetUp();
    search_time_limit = 0;
    tc_increment = tc_operator_time = tc_safety_margin = 0;
    usage_level = first_nonbook_factor = first_nonbook_span = 0;
    moves_out_of_book = 10;
    mode = tournament_mode;
    computer_opponent = 0;
    booking = 0;
    easy_move = 0;
    ponder = 1;
    move_number = 1;
  }
  void SuddenDeath(int clock, int increment) {
    tc_sudden_death = 1;
    tc_moves = tc_moves_remaining = 1000;
    tc_time_remaining = tc_time_remaining_opponent = clock;
    tc_increment = increment;
  }
  void Period(int moves, int time) {
    tc_sudden_death = 0;
    tc_moves = tc_moves_remaining = tc_secondary_moves = moves;
    tc_time = tc_time_remaining = tc_time_remaining_opponent = tc_secondary_time = time;
  }
};

TEST_F(TimeTest, SuddenDeathTargets) {
  struct {
    int clock, increment, target, hard;
  } cases[] = {
      {700, 300, 300, 350},     // increment + 5 s exceeds the clock: the increment
      {500, 300, 150, 250},     // and within 2.5 s: half of it
      {60000, 0, 2068, 14476},  // 1/29 of the clock, hard limit seven times that
      {60000, 500, 60000 / 23 + 500, 60000 / 23 + 500 + 60000 / 4},
  };
  for (auto c : cases) {
    SuddenDeath(c.clock, c.increment);
    TimeSet(think);
    EXPECT_EQ(time_limit, c.target) << c.clock << "+" << c.increment;
    EXPECT_EQ(absolute_time_limit, c.hard) << c.clock << "+" << c.increment;
  }
}

TEST_F(TimeTest, MovesPerPeriodTargets) {
  Period(40, 30000);
  TimeSet(think);
  EXPECT_EQ(time_limit, 750);
  EXPECT_EQ(absolute_time_limit, 5250);
  ponder = 0;
  TimeSet(think);
  EXPECT_EQ(time_limit, 562);  // three quarters without pondering
  search_time_limit = 500;
  TimeSet(think);
  EXPECT_EQ(time_limit, 500);
  EXPECT_EQ(absolute_time_limit, 500);
}

// The last move of a control: the hard limit is half the clock, whatever
// the target, and iterative deepening lowers the target to it.
TEST_F(TimeTest, LastMoveOfAControlGetsHalfTheClockAtMost) {
  struct {
    int clock, ponder, target, hard;
  } cases[] = {
      {41, 1, 41, 20},    {41, 0, 30, 20},      {200, 1, 200, 100},
      {200, 0, 150, 100}, {1000, 1, 1000, 500}, {1000, 0, 750, 500},
  };
  for (auto c : cases) {
    Period(1, 1000);
    tc_time_remaining = c.clock;
    ponder = c.ponder;
    TimeSet(think);
    EXPECT_EQ(time_limit, c.target) << c.clock << " ponder " << c.ponder;
    EXPECT_EQ(absolute_time_limit, c.hard) << c.clock << " ponder " << c.ponder;
  }
}

TEST_F(TimeTest, PuzzleSearchGetsATenth) {
  SuddenDeath(60000, 0);
  TimeSet(puzzle);
  EXPECT_EQ(time_limit, 206);
  EXPECT_EQ(absolute_time_limit, 618);
}

TEST_F(TimeTest, FarBehindAHumanCutsTheTarget) {
  SuddenDeath(6000, 0);
  tc_time_remaining_opponent = 200000;  // more than 32 times ours
  mode = normal_mode;
  TimeSet(think);
  EXPECT_EQ(time_limit, 6000 / 29 / 96);
}

// Without an increment the target is a share of the whole clock; the
// operator reserve comes off the hard limit's quarter of the clock only.
TEST_F(TimeTest, OperatorReserveLeavesTheSuddenDeathTarget) {
  SuddenDeath(60000, 0);
  tc_operator_time = 200;
  TimeSet(think);
  EXPECT_EQ(time_limit, 2068);
  EXPECT_EQ(absolute_time_limit, 14476);
  SuddenDeath(6000, 0);
  tc_operator_time = 50;  // 30 moves reserved: 1500
  TimeSet(think);
  EXPECT_EQ(time_limit, 206);
  EXPECT_EQ(absolute_time_limit, 206 + (6000 - 1500) / 4);
}

TEST_F(TimeTest, OperatorReserveInSuddenDeathKeepsBothLimitsPositive) {
  SuddenDeath(30000, 0);  // game in 5 minutes with 1 s kept per move
  tc_operator_time = 100;
  TimeSet(think);
  EXPECT_GT(time_limit, 100);
  EXPECT_GE(absolute_time_limit, time_limit);
  SuddenDeath(30000, 200);
  tc_operator_time = 100;
  TimeSet(think);
  EXPECT_GT(time_limit, 200);
  EXPECT_GE(absolute_time_limit, time_limit);
}

TEST_F(TimeTest, ZeroMoveCountsDoNotDivideByZero) {
  Period(0, 30000);
  tc_moves_remaining = 0;
  TimeSet(think);
  EXPECT_GT(time_limit, 0);
  EXPECT_GT(absolute_time_limit, 0);
}

TEST_F(TimeTest, ReachingTheControlAddsTheSecondaryTime) {
  Period(60, 180000);
  tc_secondary_moves = 30;
  tc_secondary_time = 90000;
  tc_moves_remaining = 1;
  tc_sudden_death = 2;
  TimeAdjust(1000, varkel);
  EXPECT_EQ(tc_moves_remaining, 30);
  EXPECT_EQ(tc_time_remaining, 180000 - 1000 + 90000);
  EXPECT_EQ(tc_time_remaining_opponent, 180000 + 90000);
  EXPECT_EQ(tc_sudden_death, 1);
  TimeAdjust(999999, opponent);
  EXPECT_EQ(tc_time_remaining_opponent, 0);  // never below zero
}

// Counted from the move number: the last move of a control has one move to
// go, the next move starts a secondary control, and so on each period.
TEST_F(TimeTest, MovesToTheNextControlFollowTheMoveNumber) {
  Period(40, 30000);
  tc_secondary_moves = 20;
  struct {
    int move, moves;
  } cases[] = {{1, 40}, {40, 1}, {41, 20}, {60, 1}, {61, 20}, {75, 6}};
  for (auto c : cases) EXPECT_EQ(MovesToNextControl(c.move), c.moves) << "move " << c.move;
}

// Each clock loses the time its side used and gains the increment.
TEST_F(TimeTest, EachSideIsCreditedWithTheIncrement) {
  struct {
    int player, used, increment, own, opponent;
  } cases[] = {
      {varkel, 1000, 300, 9300, 10000},   {opponent, 1000, 300, 10000, 9300},
      {varkel, 20000, 300, 300, 10000},  // the clock stops at zero, then gains
      {opponent, 20000, 300, 10000, 300}, {varkel, 1000, 0, 9000, 10000},
  };
  for (auto c : cases) {
    SuddenDeath(10000, c.increment);
    TimeAdjust(c.used, c.player);
    EXPECT_EQ(tc_time_remaining, c.own) << c.player << " used " << c.used;
    EXPECT_EQ(tc_time_remaining_opponent, c.opponent) << c.player << " used " << c.used;
  }
}

// Past the target the search goes on while the score falls: the further it
// falls, the longer, up to seven targets; a steady score stops at the target.
TEST_F(TimeTest, FallingScoreGetsExtraTime) {
  struct {
    const char *name;
    int value, last;
    bool fail_low;
    int used;  // in hundredths of the target
    int stop;
  } cases[] = {
      {"before the target", 0, 0, false, 50, 0},
      {"steady score", 0, 0, false, 150, 1},
      {"score fell a little", -30, 0, false, 150, 0},
      {"score fell a little, 2.5 targets used", -30, 0, false, 260, 1},
      {"score fell a lot", -100, 0, false, 260, 0},
      {"score fell a lot, 7 targets used", -100, 0, false, 710, 1},
      {"first move failed low", 0, 0, true, 150, 0},
      {"winning score fell a little", 400, 440, false, 150, 1},
  };
  Fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  RootMoveList(white);
  root_moves[1].status |= ROOT_TAKEN;
  root_moves[2].status |= ROOT_TAKEN;
  iteration_depth = 5;
  root_alpha = -MATE;
  tc_time_remaining = 1000000;
  time_limit = 1000;
  absolute_time_limit = 100000;
  for (auto c : cases) {
    root_value = c.value;
    last_root_value = c.last;
    if (c.fail_low)
      root_moves[0].status |= ROOT_FAIL_LOW;
    else
      root_moves[0].status &= ~ROOT_FAIL_LOW;
    start_time = ReadClock() - c.used * time_limit / 100;
    EXPECT_EQ(TimeCheck(tree, 1), c.stop) << c.name;
  }
}

TEST_F(TimeTest, CheckNeverStopsEarlyIterationsOrPondering) {
  Fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  RootMoveList(white);
  time_limit = absolute_time_limit = 1;
  start_time = ReadClock() - 10000;  // long past every limit
  root_moves[1].status |= ROOT_TAKEN;
  root_moves[2].status |= ROOT_TAKEN;
  iteration_depth = 2;
  EXPECT_EQ(TimeCheck(tree, 0), 0);
  iteration_depth = 3;
  EXPECT_EQ(TimeCheck(tree, 0), 1);
  pondering = 1;
  EXPECT_EQ(TimeCheck(tree, 0), 0);
  pondering = 0;
  search_nodes = 10;
  tree->nodes_searched = 10;
  iteration_depth = 1;
  EXPECT_EQ(TimeCheck(tree, 0), 1);  // the node limit holds in any iteration
}

}  // namespace
