// What an annotation run leaves behind, checked inside the engine: the user's
// settings are back, and the engine's game is the last game replayed.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "globals.h"
#include "interface/game_commands.h"
#include "interface/pgn_read.h"
#include "support/engine_started.h"
#include "support/program.h"
#include "tools/annotate.h"

namespace {

TEST(AnnotateState, SettingsAreRestoredAndTheGameIsTheLastOne) {
  StartEngineOnce();
  TempDir dir;
  dir.Write("g.pgn",
            "[Event \"a\"]\n[FEN \"4k3/8/8/8/8/8/4P3/4K3 b - - 0 7\"]\n\n7... Kd7 8. e4 *\n"
            "[Event \"b\"]\n\n1. e4 e5 2. Nf3 *\n");
  search_time_limit = 700;
  search_depth = 2;
  ponder = 1;
  swindle_mode = 1;
  snprintf(buffer, sizeof(buffer), "annotate %s wb 1 0.5 0", dir.File("g.pgn").c_str());
  testing::internal::CaptureStdout();
  Annotate();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Black(7): Kd7\n"), std::string::npos) << out;
  EXPECT_EQ(search_time_limit, 700);
  EXPECT_EQ(search_depth, 2);
  EXPECT_EQ(ponder, 1);
  EXPECT_EQ(swindle_mode, 1);
  EXPECT_EQ(annotate_mode, 0);
  EXPECT_EQ(thinking, 0);
  EXPECT_EQ(pgn_fen_setup, SetUpGame);
  // The second game, not the FEN of the first, is the engine's game now.
  EXPECT_EQ(initial_position[0], 0);
  EXPECT_EQ(wtm, 0);
  EXPECT_EQ(move_number, 2);
  EXPECT_EQ(block[0]->pos.board[E4], pawn);
  EXPECT_EQ(block[0]->pos.board[F3], knight);
  search_time_limit = 0;
  search_depth = 0;
}

}  // namespace
