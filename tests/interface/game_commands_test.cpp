// Game control inside the engine: clocks and time controls, take-backs and
// replay from the game-history file, set-up, passes, the resign and draw
// policy, and the player lists.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "board/board.h"
#include "globals.h"
#include "interface/init.h"
#include "interface/newgame.h"
#include "interface/option.h"
#include "search/ponder.h"
#include "support/engine_started.h"

// Drives the engine in-process: command lines go through Option and moves through the same record,
// make and flip steps as the game loop, then the tests compare engine globals, position hash keys
// and captured output with expected values. The engine starts once for the whole run, so its
// globals, game record and files carry over between tests. The fixture begins each test with a new
// game, and tests that change other settings mostly put them back themselves. Expected positions
// are built by replaying moves from the start and keeping the hash key.
extern char *SP_list[128], *SP_personality_filename[128];

namespace {

// The engine set up once, in a directory of its own.
class Engine : public ::testing::Environment {
 public:
  // Runs once before the first test, because the engine has to be started before any new game can
  // be set up. Googletest takes ownership of the registered object and deletes it.
  void SetUp() override {
    StartEngineOnce();
    NewGame(1);
  }
};
::testing::Environment *const engine = ::testing::AddGlobalTestEnvironment(new Engine);

// Option takes its command from the global buffer, so the text is copied there first, cut to
// BUFFER_SIZE. The result is Option's own return code, which these tests ignore.
int Line(const char *line) {
  snprintf(buffer, BUFFER_SIZE, "%s", line);
  return Option(block[0]);
}

// Plays a move the way the game loop does: record, make, flip.
void Play(const char *text) {
  // InputMove gets a writable copy, since the text passed in is const.
  char move_text[32];
  snprintf(move_text, sizeof(move_text), "%s", text);
  TREE *tree = block[0];
  int move = InputMove(tree, move_text, 0, wtm, 0, 0);
  // ASSERT_NE returns from Play only. The calling test carries on with the position unchanged, so
  // a mistyped move also shows up as later failures.
  ASSERT_NE(move, 0) << text;
  // The slot counts half-moves from 0: White's move 1 gives 2*1-1-1 = 0, Black's move 1 gives
  // 2*1-0-1 = 1, White's move 2 gives 2. It must be computed, and the move turned into text,
  // before the move is made and the side and number change.
  HistoryWrite(2 * move_number - wtm - 1, OutputMove(tree, move, 0, wtm));
  MakeMoveRoot(tree, move, wtm);
  move_actually_played = 1;
  wtm = !wtm;
  // The number goes up only when the turn returns to White, so both halves of a move share one
  // number.
  if (wtm) move_number++;
}

// The hash key of the position after a sequence of moves from the start.
BITBOARD KeyAfter(std::initializer_list<const char *> moves) {
  // Besides returning the key, this leaves the engine in the game just played. Tests therefore
  // compute their reference keys first and make the last call the one whose game they go on with,
  // sometimes dropping its result.
  NewGame(0);
  for (const char *m : moves) Play(m);
  return block[0]->pos.hash_key;
}

class GameCommands : public ::testing::Test {
 protected:
  // The protocol flags are cleared before each test because "time", for one, is read differently
  // under xboard, and a test that stopped early could leave a flag set.
  void SetUp() override {
    xboard = ics = 0;
    NewGame(0);
  }
};

// Times are held in centiseconds: 5 minutes is 5*60*100 = 30000, and an increment of 12 seconds is
// 1200. A move count of 0 means sudden death, stored as 1000 moves.
TEST_F(GameCommands, LevelSetsMovesTimeAndIncrement) {
  Line("level 40 5 0");
  EXPECT_EQ(tc_moves, 40);
  EXPECT_EQ(tc_time, 30000);
  EXPECT_EQ(tc_time_remaining, 30000);
  EXPECT_EQ(tc_time_remaining_opponent, 30000);
  EXPECT_EQ(tc_sudden_death, 0);
  Line("level 0 2 12");
  EXPECT_EQ(tc_sudden_death, 1);
  EXPECT_EQ(tc_moves, 1000);
  EXPECT_EQ(tc_time, 12000);
  EXPECT_EQ(tc_increment, 1200);
  // xboard sends the base time as minutes:seconds, and fractional increments.
  Line("level 40 0:30 0");
  // 0:30 is thirty seconds, 3000 centiseconds; below, 1:30 gives 9000 and a tenth of a second
  // gives 10.
  EXPECT_EQ(tc_time, 3000);
  EXPECT_EQ(tc_time_remaining, 3000);
  Line("level 0 1:30 0.1");
  EXPECT_EQ(tc_time, 9000);
  EXPECT_EQ(tc_increment, 10);
}

TEST_F(GameCommands, ConsoleTimeSetsWholeControls) {
  Line("time sd 10");
  EXPECT_EQ(tc_sudden_death, 1);
  EXPECT_EQ(tc_moves, 1000);
  EXPECT_EQ(tc_time, 60000);
  // The five numbers are moves and minutes, secondary moves and minutes, then the increment in
  // seconds: 120 minutes is 720000, 60 minutes 360000 and 5 seconds 500.
  Line("time 40 120 20 60 5");
  EXPECT_EQ(tc_sudden_death, 0);
  EXPECT_EQ(tc_moves, 40);
  EXPECT_EQ(tc_time, 720000);
  EXPECT_EQ(tc_secondary_moves, 20);
  EXPECT_EQ(tc_secondary_time, 360000);
  EXPECT_EQ(tc_increment, 500);
  EXPECT_EQ(tc_safety_margin, 120000);
  // The xboard form sets only the engine's clock, in centiseconds.
  xboard = 1;
  Line("time 4321");
  Line("otim 1234");
  EXPECT_EQ(tc_time_remaining, 4321);
  EXPECT_EQ(tc_time_remaining_opponent, 1234);
  xboard = 0;
}

TEST_F(GameCommands, TuningCommandsClampTheirValues) {
  Line("timebook 600 10");
  EXPECT_EQ(first_nonbook_factor, 0);
  EXPECT_EQ(first_nonbook_span, 10);
  Line("usage 80");
  EXPECT_EQ(usage_level, 50);
  Line("usage -70");
  EXPECT_EQ(usage_level, -50);
  // Numbers past 32 bits are clamped or refused, not wrapped to small ones.
  Line("usage 4294967297");
  // 4294967297 is 2^32 + 1, which would wrap to 1 in 32 bits and pass as a valid setting. Clamping
  // gives the upper limit, 50, instead. In the next command 4294967306 would likewise wrap to 10.
  EXPECT_EQ(usage_level, 50);
  Line("timebook 4294967297 4294967306");
  EXPECT_EQ(first_nonbook_factor, 0);
  EXPECT_EQ(first_nonbook_span, 0);
  Line("usage 0");
}

// Clock and time arguments far out of range: a clock is bounded to 0 .. five
// hours; a count or a setting out of its range is refused and left as it was.
TEST_F(GameCommands, OutOfRangeClockArgumentsAreBoundedOrRefused) {
  // KEPT is a marker, not an expected value: it tells the loop to compare the field with what it
  // held just before the command. MAX_CLOCK is five hours in centiseconds, 1800000.
  constexpr int KEPT = -12345, MAX_CLOCK = 5 * 360000;
  struct CASE {
    const char *line;
    int *field;
    int expected;
    int in_xboard;
  } cases[] = {
      {"clock 400000", &tc_time_remaining, MAX_CLOCK, 0},
      {"clock 1 400000", &tc_time_remaining_opponent, MAX_CLOCK, 0},
      {"settc 1 400000 1", &tc_time_remaining, MAX_CLOCK, 0},
      {"settc 1 1 99999999999999999999", &tc_time_remaining_opponent, MAX_CLOCK, 0},
      {"timeleft 2147483647 2147483647", &tc_time_remaining, MAX_CLOCK, 0},
      {"timeleft -2147483648 -2147483648", &tc_time_remaining_opponent, 0, 0},
      {"time -2147483648", &tc_time_remaining, 0, 1},
      {"time 99999999999", &tc_time_remaining, MAX_CLOCK, 1},
      {"otim -2147483648", &tc_time_remaining_opponent, 0, 1},
      {"settc 0 5 5", &tc_moves_remaining, KEPT, 0},
      {"settc -1 5 5", &tc_moves_remaining, KEPT, 0},
      {"operator 30000000", &tc_operator_time, KEPT, 0},
      {"surplus 400000", &tc_safety_margin, KEPT, 0},
      {"surplus -1", &tc_safety_margin, KEPT, 0},
      {"level -1 5 0", &tc_moves, KEPT, 0},
      {"level 40 0:2147483647 0", &tc_time, KEPT, 0},
      {"level 40 400000 0", &tc_time, KEPT, 0},
      {"level 40 -5 0", &tc_time, KEPT, 0},
      {"level 40 5 1e30", &tc_increment, KEPT, 0},
      {"level 40 5 99999999", &tc_increment, KEPT, 0},
      {"time 0 5", &tc_moves, KEPT, 0},
      {"time -40 5", &tc_moves, KEPT, 0},
      {"time 40 400000", &tc_time, KEPT, 0},
      {"time 40 5 20 5 99999999999", &tc_increment, KEPT, 0},
      {"resign -2147483648", &resign, KEPT, 0},
      {"resign 2147483647", &resign, KEPT, 0},
      {"resign 5 4294967297", &resign_count, KEPT, 0},
      {"resign 5 -2147483649", &resign_count, KEPT, 0},
      {"mn 2147483647", &move_number, KEPT, 0},
      {"mn -2147483648", &move_number, KEPT, 0},
      {"mn 0", &move_number, KEPT, 0},
  };
  for (const CASE &c : cases) {
    // Every case starts from the same time control, so values left by an earlier case can't hide a
    // failure. This must come before xboard is switched on and before the old value is read.
    Line("level 40 5 0");
    xboard = c.in_xboard;
    int before = *c.field;
    Line(c.line);
    xboard = 0;
    EXPECT_EQ(*c.field, c.expected == KEPT ? before : c.expected) << c.line;
  }
  Line("resign 9");
  // The difference of these two ratings doesn't fit in an int, so a wrapped subtraction could turn
  // the sign of the draw score round.
  Line("rating 2147483647 -2147483648");
  EXPECT_EQ(abs_draw_score, -50);
  Line("rating 2500 2500");
}

// Console "time" without a whole control installs 60 moves in 30 minutes.
TEST_F(GameCommands, ConsoleTimeWithoutAControlUsesTheDefault) {
  for (const char *line : {"time", "time 5", "time abc", "time -"}) {
    // A different control is installed first, so that the default of 60 moves in 180000
    // centiseconds can only come from the line under test.
    Line("time 40 5");
    Line(line);
    EXPECT_EQ(tc_moves, 60) << line;
    EXPECT_EQ(tc_time, 180000) << line;
    EXPECT_EQ(tc_time_remaining, 180000) << line;
    EXPECT_EQ(tc_secondary_time, 180000) << line;
    EXPECT_EQ(tc_sudden_death, 0) << line;
  }
  Line("time sd");
  EXPECT_EQ(tc_sudden_death, 1);
  EXPECT_EQ(tc_time, 180000);
}

// A huge move number replays the whole recorded game; moves to the next
// control are found at once, even when the secondary count is not positive.
TEST_F(GameCommands, ResetIsBoundedByTheRecordedGame) {
  // Four half-moves leave White to move at move 3, which is where both extreme resets must end up.
  BITBOARD after = KeyAfter({"e4", "e5", "Nf3", "Nc6"});
  Line("reset 2147483647");
  EXPECT_EQ(block[0]->pos.hash_key, after);
  EXPECT_EQ(move_number, 3);
  EXPECT_EQ(wtm, 1);
  Line("reset -2147483648");
  EXPECT_EQ(move_number, 3);
  tc_moves = 1;
  tc_secondary_moves = 40;
  Line("reset 3");
  // Two moves are complete at move 3. The first control covers 1 and the secondary adds 40, so 1 +
  // 40 - 2 = 39 remain.
  EXPECT_EQ(tc_moves_remaining, 39);
  // Adding a secondary count of -1 over and over would never bring the remaining moves above zero,
  // so a loop that waits for that would hang here.
  tc_secondary_moves = -1;
  Line("reset 3");
  EXPECT_EQ(move_number, 3);
  Line("level 40 5 0");
}

TEST_F(GameCommands, UndoAndRemoveReplayTheRecordedGame) {
  // All three calls start a new game; only the last one, e4 e5 Nf3, is the game that the undo
  // commands work on.
  BITBOARD start = KeyAfter({});
  BITBOARD after_e4_e5 = KeyAfter({"e4", "e5"});
  KeyAfter({"e4", "e5", "Nf3"});
  Line("undo");
  EXPECT_EQ(block[0]->pos.hash_key, after_e4_e5);
  EXPECT_EQ(wtm, 1);
  EXPECT_EQ(move_number, 2);
  Play("Nc3");
  Play("Nc6");
  Line("remove");  // both sides' last moves
  EXPECT_EQ(block[0]->pos.hash_key, after_e4_e5);
  EXPECT_EQ(wtm, 1);
  EXPECT_EQ(move_number, 2);
  Line("undo");
  EXPECT_EQ(wtm, 0);
  EXPECT_EQ(move_number, 1);
  Line("undo");
  EXPECT_EQ(block[0]->pos.hash_key, start);
  EXPECT_EQ(wtm, 1);
  EXPECT_EQ(move_number, 1);
  Line("undo");  // nothing left to take back
  EXPECT_EQ(block[0]->pos.hash_key, start);
  EXPECT_EQ(wtm, 1);
}

TEST_F(GameCommands, ResetNeverReplaysPastTheRecordedGame) {
  BITBOARD after_e4_d5 = KeyAfter({"e4", "d5"});
  KeyAfter({"e4", "e5", "Nf3"});
  Line("undo");
  Line("undo");
  // d5 overwrites e5 in slot 1, while Nf3 had been recorded in slot 2. Nf3 is legal after e4 d5
  // too, so replaying a stale record would not fail as illegal but would show as a different key
  // below.
  Play("d5");  // a new line: the old record of Nf3 is abandoned
  EXPECT_EQ(block[0]->pos.hash_key, after_e4_d5);
  Line("reset 10");
  EXPECT_EQ(block[0]->pos.hash_key, after_e4_d5);
  EXPECT_EQ(wtm, 1);
  EXPECT_EQ(move_number, 2);
  Line("reset -1");
  EXPECT_EQ(block[0]->pos.hash_key, after_e4_d5);
  EXPECT_EQ(move_number, 2);
  Line("reset 0");
  EXPECT_EQ(move_number, 1);
}

TEST_F(GameCommands, SetboardWithBlackToMoveStartsWithAPass) {
  Line("setboard rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
  EXPECT_EQ(wtm, 0);
  EXPECT_EQ(move_number, 1);
  char record[16];
  // Slot 0 belongs to White's first move. The pass fills it so that Black's first move lands in
  // slot 1, as in an ordinary game.
  ASSERT_EQ(HistoryRead(0, record, sizeof(record)), 1);
  EXPECT_STREQ(record, "pass");
  EXPECT_NE(strstr(initial_position, "4P3/8/PPPP1PPP/RNBQKBNR b"), nullptr) << initial_position;
  BITBOARD start = block[0]->pos.hash_key;
  // The pass belongs to the start: undo has nothing to take back.
  Line("undo");
  EXPECT_EQ(wtm, 0);
  EXPECT_EQ(block[0]->pos.hash_key, start);
  Play("c5");
  Play("Nf3");
  Line("undo");
  Line("undo");
  EXPECT_EQ(wtm, 0);
  EXPECT_EQ(move_number, 1);
  EXPECT_EQ(block[0]->pos.hash_key, start);
}

TEST_F(GameCommands, ConsoleForceReplacesTheLastMove) {
  BITBOARD after_e4_d5 = KeyAfter({"e4", "d5"});
  // The order matters: this second call leaves e4 e5 on the board, the game whose last move
  // "force" replaces.
  BITBOARD after_e4_e5 = KeyAfter({"e4", "e5"});
  Line("force d5");
  EXPECT_EQ(block[0]->pos.hash_key, after_e4_d5);
  EXPECT_EQ(wtm, 1);
  EXPECT_EQ(move_number, 2);
  // An illegal replacement leaves the game as it was.
  testing::internal::CaptureStdout();
  Line("force Ke4");
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(block[0]->pos.hash_key, after_e4_d5);
  EXPECT_EQ(wtm, 1);
  EXPECT_EQ(move_number, 2);
  // Taking back the forced move and playing e5 again shows that the game record, not just the
  // board, was replaced properly.
  Line("undo");
  Play("e5");
  EXPECT_EQ(block[0]->pos.hash_key, after_e4_e5);
}

TEST_F(GameCommands, TwoPassesGiveTheTurnBack) {
  Line("black");
  EXPECT_EQ(wtm, 0);
  EXPECT_EQ(move_number, 1);
  // The first pass was White's, at move 1. Black's pass in reply cancels it, so the number stays
  // 1, whereas a pass after a real move completes the move.
  Line("white");
  EXPECT_EQ(wtm, 1);
  EXPECT_EQ(move_number, 1);
  Play("e4");
  Line("white");  // Black passes: White to move at move 2
  EXPECT_EQ(wtm, 1);
  EXPECT_EQ(move_number, 2);
}

TEST_F(GameCommands, ResignAfterConsecutiveBadScoresInSlowGames) {
  TREE *tree = block[0];
  Line("setboard 4k3/pppppppp/8/8/8/8/8/4K3 w - - 0 1");
  testing::internal::CaptureStdout();
  tc_time_remaining_opponent = 100000;
  for (int i = 0; i < 4; i++) ResignOrDraw(tree, -1000);
  // Without this restart the first score of the next loop would be the fifth bad one in a row and
  // bring the resignation too early. The same holds for the -32600 below.
  ResignOrDraw(tree, -500);  // restarts the count
  for (int i = 0; i < 4; i++) ResignOrDraw(tree, -32760);
  ResignOrDraw(tree, -32600);  // a slow mate restarts it too
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.find("resigns"), std::string::npos) << out;
  testing::internal::CaptureStdout();
  for (int i = 0; i < 5; i++) ResignOrDraw(tree, -1000);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("0-1 {White resigns}"), std::string::npos);
  EXPECT_STREQ(pgn_result, "0-1");
  // In blitz with little time left for the opponent the counters sleep.
  resign_counter = 0;
  tc_increment = 0;
  tc_time_remaining_opponent = 2999;
  testing::internal::CaptureStdout();
  for (int i = 0; i < 6; i++) ResignOrDraw(tree, -1000);
  EXPECT_EQ(testing::internal::GetCapturedStdout().find("resigns"), std::string::npos);
}

TEST_F(GameCommands, ResignationLineInXboardModeIsClean) {
  TREE *tree = block[0];
  Line("setboard 4k3/pppppppp/8/8/8/8/8/4K3 w - - 0 1");
  xboard = 1;
  tc_time_remaining_opponent = 100000;
  testing::internal::CaptureStdout();
  for (int i = 0; i < 5; i++) ResignOrDraw(tree, -1000);
  std::string out = testing::internal::GetCapturedStdout();
  xboard = 0;
  // The result must stand on a line of its own, with no bell character in the output, so that the
  // interface can parse it.
  EXPECT_NE(out.find("\n0-1 {White resigns}\n"), std::string::npos) << out;
  EXPECT_EQ(out.find('\a'), std::string::npos);
}

TEST_F(GameCommands, SpeechRunsWithOneArgumentAndNoShell) {
  FILE *f = fopen("speak", "w");
  ASSERT_NE(f, nullptr);
  fprintf(f, "#!/bin/sh\necho \"$#:$1\" >> spoken.txt\n");
  fclose(f);
  chmod("speak", 0755);
  remove("spoken.txt");
  Speak("Nf3; touch shell-ran");
  speech = 1;
  TREE *tree = block[0];
  Line("setboard 4k3/pppppppp/8/8/8/8/8/4K3 w - - 0 1");
  tc_time_remaining_opponent = 100000;
  testing::internal::CaptureStdout();
  for (int i = 0; i < 5; i++) ResignOrDraw(tree, -1000);
  testing::internal::GetCapturedStdout();
  speech = 0;
  std::ifstream spoken("spoken.txt");
  std::string first, second;
  std::getline(spoken, first);
  std::getline(spoken, second);
  // The blanks are gone but the semicolon came through as plain text in a single argument. Had a
  // shell split the line, a file named shell-ran would exist.
  EXPECT_EQ(first, "1:Nf3;touchshell-ran");
  EXPECT_EQ(second, "1:Resign");
  EXPECT_NE(access("shell-ran", F_OK), 0);
}

TEST_F(GameCommands, RatingsSetTheDrawScore) {
  Line("rating 2400 2700");
  EXPECT_EQ(abs_draw_score, 20);
  // Ratings of 0 are replaced by the defaults 2500 and 2300, and the draw score follows from
  // those: a stronger engine gets a negative score, a weaker one a positive score.
  Line("rating 0 0");
  EXPECT_EQ(varkel_rating, 2500);
  EXPECT_EQ(opponent_rating, 2300);
  EXPECT_EQ(abs_draw_score, -20);
  Line("rating 2500 2500");
  EXPECT_EQ(abs_draw_score, 1);
}

TEST_F(GameCommands, NameLooksUpLowerCaseListEntries) {
  // The name is turned to lower case before the lookup but list entries stay as typed, so "Zebra"
  // finds "zebra" while an entry "Yak" can't be found.
  Line("list GM +zebra");
  Line("name Zebra");
  EXPECT_EQ(resign_count, 4);
  EXPECT_EQ(book_selection_width, 3);
  NewGame(0);
  EXPECT_EQ(resign_count, 5);  // the new game restores the settings
  Line("list GM -zebra +Yak");
  Line("name Yak");
  EXPECT_EQ(resign_count, 5);  // "yak" is not "Yak"
  Line("list GM clear");
}

TEST_F(GameCommands, RemovedSpecialPlayerTakesHisFilesAlong) {
  // An empty file is enough, but it has to exist before the list command names it. The extension
  // .cpf is added by the command.
  FILE *f = fopen("alice.cpf", "w");
  ASSERT_NE(f, nullptr);
  fclose(f);
  Line("list SP +alice personality alice");
  int slot = -1;
  for (int i = 0; i < 128; i++)
    if (SP_list[i] && !strcmp(SP_list[i], "alice")) slot = i;
  ASSERT_GE(slot, 0);
  ASSERT_NE(SP_personality_filename[slot], nullptr);
  EXPECT_STREQ(SP_personality_filename[slot], "alice.cpf");
  Line("list SP -alice +bob");
  // bob takes over the slot alice left, so a file name not cleared on removal would be applied to
  // him.
  EXPECT_STREQ(SP_list[slot], "bob");
  EXPECT_EQ(SP_personality_filename[slot], nullptr);
  Line("list SP clear");
  EXPECT_EQ(SP_list[slot], nullptr);
}

// F_GETFD fails on a descriptor that isn't open, so this counts the open ones below 1024.
int OpenDescriptors() {
  int n = 0;
  for (int fd = 0; fd < 1024; fd++) n += fcntl(fd, F_GETFD) != -1;
  return n;
}

TEST_F(GameCommands, SpecialPlayersBookIsClosedWhenReplacedAndAtNewGame) {
  FILE *f = fopen("carol.bin", "w");
  ASSERT_NE(f, nullptr);
  fclose(f);
  Line("list SP +carol book carol");
  // The count is taken after the list command, so only streams opened by "name" matter. One leaked
  // stream per game would raise the final count by five.
  int before = OpenDescriptors();
  for (int game = 0; game < 5; game++) {
    Line("name carol");
    EXPECT_NE(books_file, normal_bs_file);
    Line("name carol");  // the second stream replaces the first
    NewGame(0);
    EXPECT_EQ(books_file, normal_bs_file);
  }
  EXPECT_EQ(OpenDescriptors(), before);
  Line("list SP clear");
}

TEST_F(GameCommands, AdaptiveLevelLeavesTheSearchTimeAlone) {
  // Bounds at the default table sizes, so that the tables stay as they are.
  adaptive_hash = 2000000;
  // Equal minimum and maximum leave the sizing no choice, whatever size it works out as optimal.
  adaptive_hash_min = adaptive_hash_max = 65536 * 48;
  adaptive_hashp_min = adaptive_hashp_max = 32768 * 32;
  time_limit = 12345;
  testing::internal::CaptureStdout();
  Line("level 1 180 0");  // one move in three hours: a 64-bit product
  std::string out = testing::internal::GetCapturedStdout();
  // Zero switches the adaptive sizing off again, so that "level" in other tests leaves the tables
  // alone.
  adaptive_hash = adaptive_hash_min = adaptive_hash_max = adaptive_hashp_min = adaptive_hashp_max =
      0;
  EXPECT_EQ(time_limit, 12345);
  size_t at = out.find("optimal=");
  ASSERT_NE(at, std::string::npos) << out;
  // The printed figure must exceed 2^32, which a product cut to 32 bits never could.
  EXPECT_GT(std::stoll(out.substr(at + 8)), 1LL << 32) << out;
}

TEST_F(GameCommands, NewGameKeepsASwitchedOffLogOff) {
  Play("e4");
  // The stream is kept aside and put back at the end, because the other tests share the same log.
  FILE *saved = log_file;
  log_file = nullptr;  // as "log off" leaves it
  NewGame(0);
  EXPECT_EQ(log_file, nullptr);
  EXPECT_NE(history_file, nullptr);
  log_file = saved;
}

}  // namespace
