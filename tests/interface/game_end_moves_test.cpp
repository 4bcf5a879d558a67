// Under a front end, the move of a search whose game has ended, or whose
// position the front end has left, is neither sent nor written into the
// game record.
#include <gtest/gtest.h>

#include <string>

#include "support/program.h"

namespace {

const char *const kTimeout = EngineProcess::kTimeout;

struct XboardGame : EngineProcess {
  XboardGame() : EngineProcess({.arguments = {"xboard"}}) {
    Send("protover 2");
    EXPECT_EQ(Expect("feature done=1"), "feature done=1") << Transcript();
    Send("new");
    Send("hard");
    Send("post");
    Send("level 1 60 0");  // a long think: only an interruption ends it
    Send("time 360000");
    Send("otim 360000");
  }
  // The moves of the first game record, one per line.
  std::string Record() const {
    std::string text = ReadFile(Dir() + "/game.001"), moves;
    for (size_t at = 0; at + 10 <= text.size(); at += 10) {
      std::string record = text.substr(at, 9);
      record.erase(0, record.find_first_not_of(' '));
      moves += record + "\n";
    }
    return moves;
  }
};

// The opponent's move repeats the position for the third time, or the front
// end sends the result while the engine thinks: the game is over.
TEST(GameEndMoves, MoveOfAnEndedGameIsNeitherSentNorRecorded) {
  struct {
    const char *name;
    const char *opponent_move;
    const char *then;
    const char *record;
  } cases[] = {
      {"repetition", "f6g8", "", "Nf3\nNf6\nNg1\nNg8\nNf3\nNf6\nNg1\nNg8\n"},
      {"result", "f6g4", "result 1/2-1/2 {Draw agreed}",
       "Nf3\nNf6\nNg1\nNg8\nNf3\nNf6\nNg1\nNg4\n"},
  };
  for (const auto &c : cases) {
    XboardGame engine;
    for (const char *line : {"force", "g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1"})
      engine.Send(line);
    engine.Send("playother");  // the engine plays White
    engine.Send(c.opponent_move);
    if (c.then[0]) {
      EXPECT_NE(engine.ExpectPrefix("\t"), kTimeout) << c.name << "\n" << engine.Transcript();
      engine.Send(c.then);
    } else {
      EXPECT_NE(engine.Expect("1/2-1/2 {Drawn by 3-fold repetition}"), kTimeout)
          << engine.Transcript();
    }
    EXPECT_EQ(engine.Barrier("move "), "") << c.name << "\n" << engine.Transcript();
    EXPECT_EQ(engine.Record(), c.record) << c.name;
  }
}

// A search stopped because the front end leaves the position: no move comes,
// none is recorded, and the line still does its work: after "force" the next
// move is recorded, not answered; after "new" the engine plays Black afresh.
TEST(GameEndMoves, SearchStoppedByNewOrForceSendsNoMove) {
  struct {
    const char *line;
    const char *next;  // the next move the front end sends
    bool answers;
    const char *record;
  } cases[] = {
      {"new", "d2d4", true, "e4\n"},
      {"force", "e7e5", false, "e4\ne5\n"},
  };
  for (const auto &c : cases) {
    XboardGame engine;
    engine.Send("e2e4");
    EXPECT_NE(engine.ExpectPrefix("\t"), kTimeout) << c.line << "\n" << engine.Transcript();
    engine.Send(c.line);
    EXPECT_EQ(engine.Barrier("move "), "") << c.line << "\n" << engine.Transcript();
    engine.Send(c.next);
    if (c.answers) {
      EXPECT_NE(engine.ExpectPrefix("\t"), kTimeout) << c.line << "\n" << engine.Transcript();
      engine.Send("?");
      EXPECT_NE(engine.ExpectPrefix("move "), kTimeout) << c.line << "\n" << engine.Transcript();
    } else {
      EXPECT_EQ(engine.Barrier("move "), "") << c.line << "\n" << engine.Transcript();
    }
    EXPECT_EQ(engine.Record(), c.record) << c.line;
  }
}

// The predicted move makes the ponder search the real one; a "force" that
// then stops it still leaves that move played and recorded.
TEST(GameEndMoves, PredictedMoveStaysPlayedWhenForceStopsTheSearch) {
  XboardGame engine;
  engine.Send("e2e4");
  EXPECT_NE(engine.ExpectPrefix("\t"), kTimeout) << engine.Transcript();
  engine.Send("?");
  std::string reply = engine.ExpectPrefix("move ");
  std::string hint = engine.ExpectPrefix("Hint: ");
  ASSERT_NE(hint, kTimeout) << engine.Transcript();
  engine.Send(hint.substr(6));
  EXPECT_NE(engine.ExpectPrefix("\t"), kTimeout) << engine.Transcript();
  engine.Send("force");
  EXPECT_EQ(engine.Barrier("move "), "") << engine.Transcript();
  EXPECT_EQ(engine.Record(), "e4\n" + reply.substr(5) + "\n" + hint.substr(6) + "\n")
      << engine.Transcript();
}

}  // namespace
