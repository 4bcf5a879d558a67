// Transcripts of the xboard protocol over pipes: what a front end sends and
// the lines the engine must answer with.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "protocol_driver.h"

namespace {

const char *kTimeout = "<timeout>";

// An engine after the protocol handshake, ready for a game.
struct XboardEngine : EngineProcess {
  explicit XboardEngine(std::vector<std::string> args = {"xboard"}) : EngineProcess(args) {
    Send("protover 2");
    EXPECT_EQ(Expect("feature done=1"), "feature done=1") << Transcript();
  }
};

TEST(ProtocolTranscript, HandshakeSendsTheFeatureLinesInOrder) {
  EngineProcess engine({"xboard"});
  EXPECT_EQ(engine.ExpectPrefix("feature"), "feature done=0");
  engine.Send("protover 2");
  const char *features[] = {
      "feature ping=1 setboard=1 san=1 time=1 draw=1",
      "feature sigint=0 sigterm=0 reuse=1 analyze=1",
      "feature myname=\"Varkel-1.0\" name=1",
      "feature playother=1 colors=0",
      "feature variants=\"normal,nocastle\"",
      "feature done=1",
  };
  for (const char *line : features)
    EXPECT_EQ(engine.ExpectPrefix("feature"), line) << engine.Transcript();
  engine.Send("protover 4");
  EXPECT_EQ(engine.ExpectPrefix("ERROR"), "ERROR, bogus xboard protocol version received.");
  engine.Send("quit");
  EXPECT_EQ(engine.Wait(), 0);
}

TEST(ProtocolTranscript, PingWhileIdleIsAnsweredBeforeTheNextLine) {
  XboardEngine engine;
  engine.Send("ping 7");
  EXPECT_EQ(engine.ExpectPrefix("pong"), "pong 7");
  engine.Send("ping 8");
  EXPECT_EQ(engine.ExpectPrefix("pong"), "pong 8");
  EXPECT_EQ(engine.CloseAndWait(), 0);
}

// The engine plays the side to move on "go" and answers with a legal move.
TEST(ProtocolTranscript, ForceMovesThenGoPlaysTheSideToMove) {
  XboardEngine engine;
  engine.Send("new");
  engine.Send("easy");
  engine.Send("force");
  engine.Send("e4");
  engine.Send("e5");
  engine.Send("sd 3");
  EXPECT_TRUE(engine.Quiet("move", 0.5)) << "force mode must not move";
  engine.Send("go");
  std::string move = engine.ExpectPrefix("move ");
  EXPECT_NE(move, kTimeout) << engine.Transcript();
  // Illegal input is reported, not played.
  engine.Send("force");
  engine.Send("Ke4");
  EXPECT_EQ(engine.ExpectPrefix("Illegal move"), "Illegal move: Ke4");
  EXPECT_EQ(engine.CloseAndWait(), 0);
}

TEST(ProtocolTranscript, MoveNowStopsALongSearch) {
  XboardEngine engine;
  engine.Send("new");
  engine.Send("easy");
  engine.Send("level 1 60 0");
  engine.Send("time 360000");
  engine.Send("otim 360000");
  engine.Send("go");
  EXPECT_TRUE(engine.Quiet("move", 1.0));
  engine.Send("?");
  EXPECT_NE(engine.ExpectPrefix("move ", 5), kTimeout) << engine.Transcript();
  EXPECT_EQ(engine.CloseAndWait(), 0);
}

TEST(ProtocolTranscript, ForceWhileThinkingStopsTheSearchAndHolds) {
  XboardEngine engine;
  engine.Send("new");
  engine.Send("easy");
  engine.Send("level 1 60 0");
  engine.Send("go");
  EXPECT_TRUE(engine.Quiet("move", 1.0));
  engine.Send("force");
  std::string move = engine.ExpectPrefix("move ", 5);
  ASSERT_NE(move, kTimeout) << engine.Transcript();
  // Force mode holds: the next move is recorded, not answered.
  engine.Send("e5");
  EXPECT_TRUE(engine.Quiet("move", 1.0)) << engine.Transcript();
  EXPECT_EQ(engine.CloseAndWait(), 0);
}

TEST(ProtocolTranscript, PingDuringPonderingIsAnsweredAtOnce) {
  XboardEngine engine;
  engine.Send("new");
  engine.Send("hard");
  engine.Send("post");
  engine.Send("level 0 0:30 0");
  engine.Send("e4");
  ASSERT_NE(engine.ExpectPrefix("move "), kTimeout) << engine.Transcript();
  // Pondering on the expected reply: "Hint:" names it.
  std::string hint = engine.ExpectPrefix("Hint: ", 10);
  ASSERT_NE(hint, kTimeout) << engine.Transcript();
  engine.Send("ping 11");
  EXPECT_EQ(engine.ExpectPrefix("pong", 2), "pong 11");
  // The predicted move turns pondering into the real search.
  engine.Send("time 3000");
  engine.Send("otim 3000");
  engine.Send(hint.substr(6));
  EXPECT_NE(engine.ExpectPrefix("move ", 30), kTimeout) << engine.Transcript();
  EXPECT_EQ(engine.CloseAndWait(), 0);
}

TEST(ProtocolTranscript, PlayotherLeavesForceModeForTheOtherSide) {
  XboardEngine engine;
  engine.Send("new");
  engine.Send("easy");
  engine.Send("sd 3");
  engine.Send("force");
  engine.Send("d4");
  engine.Send("playother");
  EXPECT_TRUE(engine.Quiet("move", 0.5)) << "it is the opponent's turn";
  engine.Send("d5");
  EXPECT_NE(engine.ExpectPrefix("move "), kTimeout) << engine.Transcript();
  EXPECT_EQ(engine.CloseAndWait(), 0);
}

TEST(ProtocolTranscript, LevelWithMinutesAndSecondsPlaysFast) {
  XboardEngine engine;
  engine.Send("new");
  engine.Send("easy");
  engine.Send("level 40 0:30 0");
  engine.Send("time 3000");
  engine.Send("otim 3000");
  engine.Send("go");
  // 30 seconds for 40 moves: about a second each.
  EXPECT_NE(engine.ExpectPrefix("move ", 6), kTimeout) << engine.Transcript();
  EXPECT_EQ(engine.CloseAndWait(), 0);
}

TEST(ProtocolTranscript, VariantDoesNotStartASearch) {
  XboardEngine engine;
  engine.Send("new");
  engine.Send("variant normal");
  EXPECT_EQ(engine.ExpectPrefix("command="), "command=[variant normal]");
  EXPECT_TRUE(engine.Quiet("move", 1.0)) << engine.Transcript();
  EXPECT_EQ(engine.CloseAndWait(), 0);
}

// Results the engine announces, with the Parts' texts.
struct ResultCase {
  const char *fen;
  const char *line;
};

class ProtocolResult : public ::testing::TestWithParam<ResultCase> {};

TEST_P(ProtocolResult, AnnouncesTheResult) {
  XboardEngine engine;
  engine.Send("new");
  engine.Send("easy");
  engine.Send("sd 4");
  engine.Send(std::string("setboard ") + GetParam().fen);
  engine.Send("go");
  EXPECT_EQ(engine.ExpectPrefix(GetParam().line, 20), GetParam().line) << engine.Transcript();
  EXPECT_EQ(engine.CloseAndWait(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, ProtocolResult,
    ::testing::Values(
        // The engine mates with its move: the move first, then the result.
        ResultCase{"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", "move Rd8#"},
        ResultCase{"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", "1-0 {White mates}"},
        // The engine is mated or stalemated: it has no move.
        ResultCase{"rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3",
                   "0-1 {Black mates}"},
        ResultCase{"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "1/2-1/2 {stalemate}"}));

TEST(ProtocolTranscript, ThreefoldRepetitionIsClaimedWithTheMove) {
  XboardEngine engine;
  engine.Send("new");
  engine.Send("force");
  for (const char *m : {"Nf3", "Nf6", "Ng1", "Ng8", "Nf3", "Nf6", "Ng1"}) engine.Send(m);
  EXPECT_TRUE(engine.Quiet("1/2-1/2", 0.5)) << engine.Transcript();
  engine.Send("Ng8");
  EXPECT_EQ(engine.ExpectPrefix("1/2-1/2"), "1/2-1/2 {Drawn by 3-fold repetition}");
  EXPECT_EQ(engine.CloseAndWait(), 0);
}

// The engine's only move repeats the position a third time: the claim comes
// after the move, where the front end can see the repetition.
TEST(ProtocolTranscript, RepetitionAfterTheEnginesMoveIsClaimedAfterTheMove) {
  XboardEngine engine;
  engine.Send("new");
  engine.Send("force");
  engine.Send("setboard 2r4k/8/8/8/1p6/pP6/P7/1K6 b - - 0 1");
  for (const char *m : {"Rc7", "Ka1", "Rc8", "Kb1", "Rc7", "Ka1", "Rc8"}) engine.Send(m);
  engine.Send("sd 3");
  engine.Send("go");
  EXPECT_EQ(engine.WaitFor([](const std::string &l) {
    return l.rfind("move ", 0) == 0 || l.rfind("1/2", 0) == 0;
  }),
            "move Kb1")
      << engine.Transcript();
  EXPECT_EQ(engine.ExpectPrefix("1/2-1/2"), "1/2-1/2 {Drawn by 3-fold repetition}");
  EXPECT_EQ(engine.CloseAndWait(), 0);
}

TEST(ProtocolTranscript, InsufficientMaterialIsClaimedOnlyWhenNoMateIsPossible) {
  XboardEngine engine;
  engine.Send("new");
  engine.Send("force");
  // King and knight against king and bishop: a mate can still be built.
  engine.Send("setboard 8/8/8/4kn2/8/3p4/4K3/1B6 w - - 0 1");
  engine.Send("Kxd3");
  engine.Send("ping 1");
  EXPECT_EQ(engine.ExpectPrefix("pong"), "pong 1");
  for (auto &l : engine.Lines())
    EXPECT_EQ(l.find("1/2-1/2"), std::string::npos) << engine.Transcript();
  // King and bishop against a lone king: no mate exists.
  engine.Send("setboard 8/8/8/4k3/8/8/3nK3/1B6 w - - 0 1");
  engine.Send("Kxd2");
  EXPECT_EQ(engine.ExpectPrefix("1/2-1/2"), "1/2-1/2 {Insufficient material}");
  EXPECT_EQ(engine.CloseAndWait(), 0);
}

TEST(ProtocolTranscript, DrawOffersAreAnsweredByTheScore) {
  // A lost position (a lone king against king and queen) accepts the offer
  // with the protocol's "offer draw"; a won one declines.
  XboardEngine losing;
  losing.Send("new");
  losing.Send("easy");
  losing.Send("sd 3");
  losing.Send("setboard 7k/8/8/8/8/8/8/KQ6 b - - 0 1");
  losing.Send("draw");
  losing.Send("go");
  EXPECT_EQ(losing.ExpectPrefix("offer draw"), "offer draw") << losing.Transcript();
  EXPECT_NE(losing.ExpectPrefix("move "), kTimeout);
  EXPECT_EQ(losing.CloseAndWait(), 0);

  XboardEngine winning;
  winning.Send("new");
  winning.Send("easy");
  winning.Send("sd 3");
  winning.Send("setboard 7k/8/8/8/8/8/8/KQ6 w - - 0 1");
  winning.Send("draw");
  winning.Send("go");
  EXPECT_EQ(winning.ExpectPrefix("tellics decline"), "tellics decline") << winning.Transcript();
  EXPECT_EQ(winning.CloseAndWait(), 0);
}

TEST(ProtocolTranscript, UndoRemoveAndNewTakeTheGameBack) {
  XboardEngine engine;
  engine.Send("new");
  engine.Send("easy");
  engine.Send("force");
  engine.Send("e4");
  engine.Send("e5");
  engine.Send("Nf3");
  engine.Send("undo");    // back to White's second move
  engine.Send("Nc3");     // legal only if Nf3 was taken back
  engine.Send("remove");  // takes back e5 and Nc3
  engine.Send("d5");      // Black's first move again
  engine.Send("new");
  engine.Send("force");
  engine.Send("Nf3");  // White's first move of a new game
  engine.Send("ping 1");
  EXPECT_EQ(engine.ExpectPrefix("pong"), "pong 1");
  for (auto &l : engine.Lines())
    EXPECT_EQ(l.find("Illegal"), std::string::npos) << engine.Transcript();
  EXPECT_EQ(engine.CloseAndWait(), 0);
}

TEST(ProtocolTranscript, AnalyzeAnswersStatusAndTakesMovesUntilExit) {
  XboardEngine engine;
  engine.Send("new");
  engine.Send("post");
  engine.Send("analyze");
  EXPECT_EQ(engine.ExpectPrefix("Analyze"), "Analyze Mode: type \"exit\" to terminate.");
  engine.Send(".");
  EXPECT_EQ(engine.ExpectPrefix("stat01:").substr(0, 7), "stat01:") << engine.Transcript();
  engine.Send("e4");
  engine.Send(".");
  EXPECT_EQ(engine.ExpectPrefix("stat01:").substr(0, 7), "stat01:");
  engine.Send("exit");
  EXPECT_EQ(engine.Expect("analyze complete.", 5), "analyze complete.") << engine.Transcript();
  // Back in the game: Black to move after e4.
  engine.Send("force");
  engine.Send("e5");
  engine.Send("ping 2");
  EXPECT_EQ(engine.ExpectPrefix("pong"), "pong 2");
  for (auto &l : engine.Lines())
    EXPECT_EQ(l.find("Illegal"), std::string::npos) << engine.Transcript();
  EXPECT_EQ(engine.CloseAndWait(), 0);
}

TEST(ProtocolTranscript, AnalyzeStepsBackHalfMoves) {
  XboardEngine engine;
  engine.Send("new");
  engine.Send("analyze");
  EXPECT_EQ(engine.ExpectPrefix("Analyze"), "Analyze Mode: type \"exit\" to terminate.");
  for (const char *m : {"e4", "e5", "Nf3", "Nc6"}) engine.Send(m);
  engine.Send("back 3");  // White to move at move 3 becomes Black to move at move 1
  engine.Send("d4");      // a White move: refused
  EXPECT_EQ(engine.ExpectPrefix("illegal move:"), "illegal move: d4") << engine.Transcript();
  engine.Send("d5");
  engine.Send("back 2");  // to the start: White moves again
  engine.Send("d4");
  engine.Send("exit");
  EXPECT_EQ(engine.Expect("analyze complete.", 5), "analyze complete.") << engine.Transcript();
  engine.Send("ping 3");
  EXPECT_EQ(engine.ExpectPrefix("pong"), "pong 3");
  int refused = 0;
  for (auto &l : engine.Lines()) refused += l.rfind("illegal move:", 0) == 0;
  EXPECT_EQ(refused, 1) << engine.Transcript();
  EXPECT_EQ(engine.CloseAndWait(), 0);
}

// The end of input stops the program promptly in every state.
class ProtocolEndOfInput : public ::testing::TestWithParam<const char *> {};

TEST_P(ProtocolEndOfInput, EndsWithStatusZero) {
  XboardEngine engine;
  engine.Send("new");
  engine.Send("hard");
  std::string state = GetParam();
  if (state == "thinking") {
    engine.Send("level 1 60 0");
    engine.Send("go");
  } else if (state == "pondering") {
    engine.Send("level 0 0:30 0");
    engine.Send("post");
    engine.Send("e4");
    ASSERT_NE(engine.ExpectPrefix("Hint:"), kTimeout) << engine.Transcript();
  } else if (state == "analysing") {
    engine.Send("analyze");
    ASSERT_NE(engine.ExpectPrefix("Analyze"), kTimeout);
  }
  usleep(300000);
  EXPECT_EQ(engine.CloseAndWait(10), 0) << engine.Transcript();
}

INSTANTIATE_TEST_SUITE_P(States, ProtocolEndOfInput,
                         ::testing::Values("idle", "thinking", "pondering", "analysing"));

// A console script on a pipe is read to its end: no ponder or analysis
// search waits for input that never stops it.
TEST(ProtocolTranscript, ConsoleScriptOnAPipeIsReadToItsEnd) {
  EngineProcess engine;
  engine.Send("sd 3");
  engine.Send("e4");
  engine.Send("analyze");
  engine.Send("d4");
  engine.Send("ping 5");
  EXPECT_NE(engine.ExpectContaining("pong 5"), kTimeout) << engine.Transcript();
  EXPECT_EQ(engine.CloseAndWait(10), 0) << engine.Transcript();
}

// The position editor: kings and rooks on their home squares keep the
// castling rights, so the typed O-O is legal.
TEST(ProtocolTranscript, EditBuildsAPositionSquareBySquare) {
  EngineProcess engine;
  engine.Send("sd 2");
  for (const char *line : {"edit", "#", "Ke1", "Ra1", "Rh1", "Ke9", "Qxyz1", "c", "Ke8", "a7", "."})
    engine.Send(line);
  EXPECT_NE(engine.ExpectContaining("unrecognized square e9"), kTimeout) << engine.Transcript();
  EXPECT_NE(engine.ExpectContaining("unrecognized piece Qxyz1"), kTimeout);
  engine.Send("O-O");
  EXPECT_NE(engine.ExpectContaining("Black(1): "), kTimeout) << engine.Transcript();
  engine.Send("quit");
  EXPECT_EQ(engine.Wait(10), 0);
  for (auto &l : engine.Lines())
    EXPECT_EQ(l.find("Illegal"), std::string::npos) << engine.Transcript();
}

TEST(ProtocolTranscript, IcsModeAnnouncesMovesWithAStar) {
  EngineProcess engine({"ics"});
  engine.Send("ponder off");
  EXPECT_EQ(engine.ExpectPrefix("*whisper"), "*whisper Hello from Varkel v1.0! (1 cpus)");
  engine.Send("sd 3");
  engine.Send("e4");
  std::string reply = engine.ExpectPrefix("*");
  EXPECT_GT(reply.size(), 2u) << engine.Transcript();
  engine.Send("new");
  EXPECT_EQ(engine.ExpectPrefix("*whisper"), "*whisper Hello from Varkel v1.0 !");
  // A player on the server's AK list gets the engine's notes as kibitzes.
  engine.Send("list AK +bob");
  engine.Send("name bob");
  engine.Send("d4");
  EXPECT_NE(engine.ExpectPrefix("*kibitz "), kTimeout) << engine.Transcript();
  EXPECT_EQ(engine.CloseAndWait(), 0);
}

}  // namespace
