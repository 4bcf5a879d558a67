// Transcripts of the xboard protocol over pipes: what a front end sends and
// the lines the engine must answer with.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/program.h"

namespace {

const char *const kTimeout = EngineProcess::kTimeout;

// An engine after the protocol handshake, ready for a game.
struct XboardEngine : EngineProcess {
  XboardEngine() : EngineProcess({.arguments = {"xboard"}}) {
    Send("protover 2");
    EXPECT_EQ(Expect("feature done=1"), "feature done=1") << Transcript();
  }
};

// One line of a transcript: the line the front end sends ("" for none), and
// what it then waits for: nothing (""), a line (exact, or any line starting
// with the text before a final '*'), or "!" and a prefix: no line starting
// with it comes before a barrier ("?", which makes a searching engine move
// at once, then "ping").
struct LINE {
  std::string in;
  std::string expected = "";
  double seconds = 20;
};

struct TRANSCRIPT {
  const char *name;
  std::vector<LINE> lines;
};

void PrintTo(const TRANSCRIPT &transcript, std::ostream *out) { *out << transcript.name; }

// Sends a line and checks what follows it; a message for each failure.
void Exchange(EngineProcess &engine, const LINE &line) {
  if (!line.in.empty()) engine.Send(line.in);
  const std::string &want = line.expected;
  if (want.empty()) return;
  if (want[0] == '!') {
    EXPECT_EQ(engine.Barrier(want.substr(1), line.seconds), "") << "after \"" << line.in << "\"\n"
                                                                << engine.Transcript();
    return;
  }
  const bool prefix = want.back() == '*';
  const std::string text = prefix ? want.substr(0, want.size() - 1) : want;
  const std::string got =
      prefix ? engine.ExpectPrefix(text, line.seconds) : engine.Expect(text, line.seconds);
  EXPECT_NE(got, kTimeout) << "after \"" << line.in << "\" no \"" << want << "\"\n"
                           << engine.Transcript();
}

class ProtocolTranscript : public ::testing::TestWithParam<TRANSCRIPT> {};

TEST_P(ProtocolTranscript, EngineAnswersAsTheProtocolSays) {
  XboardEngine engine;
  for (const LINE &line : GetParam().lines) Exchange(engine, line);
  EXPECT_EQ(engine.CloseAndWait(), 0) << engine.Transcript();
}

// The engine's side moves around a rook tour of 18 squares, the other side's
// around one of 17 (never on the kings' files or the other rook's ranks, so no
// check and no capture): 100 plies without a capture, a pawn move or any
// position met three times.
std::vector<LINE> FiftyMovesWithoutRepetition() {
  const char *white[] = {"b1", "c1", "d1", "e1", "f1", "f2", "f3", "e3", "e2",
                         "d2", "d3", "c3", "c2", "b2", "b3", "a3", "a2", "a1"};
  const char *black[] = {"b8", "c8", "d8", "e8", "f8", "f7", "f6", "e6", "e7",
                         "d7", "d6", "c6", "c7", "b7", "b6", "a6", "a8"};
  std::vector<LINE> lines = {{"new"}, {"force"}, {"setboard r6k/8/8/8/8/8/8/R6K w - - 0 1"}};
  for (int move = 0; move < 50; move++) {
    lines.push_back({std::string("R") + white[move % 18]});
    lines.push_back({std::string("R") + black[move % 17]});
  }
  // The claim comes with the hundredth ply, not before it.
  LINE last = lines.back();
  lines.back() = {"", "!1/2-1/2"};
  lines.push_back({last.in, "1/2-1/2 {Drawn by 50-move rule}"});
  return lines;
}

const TRANSCRIPT kTranscripts[] = {
    {"PingWhileIdleIsAnsweredBeforeTheNextLine", {{"ping 7", "pong 7"}, {"ping 8", "pong 8"}}},
    // The pong echoes the word as sent: past 32 bits, 0 and below 0 alike.
    {"PongEchoesThePingAsSent",
     {{"ping 4294967297", "pong 4294967297"}, {"ping 0", "pong 0"}, {"ping -5", "pong -5"}}},
    // The engine plays the side to move on "go"; illegal input is reported, not played.
    {"ForceMovesThenGoPlaysTheSideToMove",
     {{"new"},
      {"easy"},
      {"force"},
      {"e4"},
      {"e5"},
      {"sd 3", "!move"},
      {"go", "move *"},
      {"force"},
      {"Ke4", "Illegal move: Ke4"}}},
    {"MoveNowStopsALongSearch",
     {{"new"},
      {"easy"},
      {"level 1 60 0"},
      {"time 360000"},
      {"otim 360000"},
      {"go"},
      {"?", "move *", 5}}},
    // The search that force stopped sends no move, and force mode holds: the
    // next move is recorded, not answered.
    {"ForceWhileThinkingStopsTheSearchAndHolds",
     {{"new"}, {"easy"}, {"level 1 60 0"}, {"go"}, {"force", "!move", 5}, {"e5", "!move"}}},
    {"PlayotherLeavesForceModeForTheOtherSide",
     {{"new"}, {"easy"}, {"sd 3"}, {"force"}, {"d4"}, {"playother", "!move"}, {"d5", "move *"}}},
    // 30 seconds for 40 moves: about a second each.
    {"LevelWithMinutesAndSecondsPlaysFast",
     {{"new"}, {"easy"}, {"level 40 0:30 0"}, {"time 3000"}, {"otim 3000"}, {"go", "move *", 6}}},
    {"VariantDoesNotStartASearch",
     {{"new"}, {"variant normal", "command=[variant normal]"}, {"", "!move"}}},
    // The engine mates with its move: the move first, then the result.
    {"MateIsAnnouncedAfterTheMove",
     {{"new"},
      {"easy"},
      {"sd 4"},
      {"setboard 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1"},
      {"go", "move Rd8#"},
      {"", "1-0 {White mates}"}}},
    // The engine is mated or stalemated: it has no move.
    {"MatedEngineAnnouncesTheResult",
     {{"new"},
      {"easy"},
      {"sd 4"},
      {"setboard rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3"},
      {"go", "0-1 {Black mates}"},
      {"", "!move"}}},
    {"StalematedEngineAnnouncesTheResult",
     {{"new"},
      {"easy"},
      {"sd 4"},
      {"setboard 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1"},
      {"go", "1/2-1/2 {stalemate}"},
      {"", "!move"}}},
    {"ThreefoldRepetitionIsClaimedWithTheMove",
     {{"new"},
      {"force"},
      {"Nf3"},
      {"Nf6"},
      {"Ng1"},
      {"Ng8"},
      {"Nf3"},
      {"Nf6"},
      {"Ng1", "!1/2-1/2"},
      {"Ng8", "1/2-1/2 {Drawn by 3-fold repetition}"}}},
    // The engine's only move repeats the position a third time: the claim
    // comes after the move, where the front end can see the repetition.
    {"RepetitionAfterTheEnginesMoveIsClaimedAfterTheMove",
     {{"new"},
      {"force"},
      {"setboard 2r4k/8/8/8/1p6/pP6/P7/1K6 b - - 0 1"},
      {"Rc7"},
      {"Ka1"},
      {"Rc8"},
      {"Kb1"},
      {"Rc7"},
      {"Ka1"},
      {"Rc8"},
      {"sd 3"},
      {"go", "move Kb1"},
      {"", "1/2-1/2 {Drawn by 3-fold repetition}"}}},
    {"FiftyMoveRuleIsClaimedWithTheHundredthPly", FiftyMovesWithoutRepetition()},
    // A front end that tests claims forfeits a game on a false one: the
    // material claim comes only where no mate can be built.
    {"InsufficientMaterialIsClaimedOnlyWhenNoMateIsPossible",
     {{"new"},
      {"force"},
      // King and knight against king and bishop: a mate can still be built.
      {"setboard 8/8/8/4kn2/8/3p4/4K3/1B6 w - - 0 1"},
      {"Kxd3", "!1/2-1/2"},
      // Bishops on squares of opposite colours can still mate.
      {"setboard 4b3/8/8/4k3/8/3n4/4K3/2B5 w - - 0 1"},
      {"Kxd3", "!1/2-1/2"},
      // King and bishop against a lone king: no mate exists.
      {"setboard 8/8/8/4k3/8/8/3nK3/1B6 w - - 0 1"},
      {"Kxd2", "1/2-1/2 {Insufficient material}"},
      // Bishops on squares of one colour: no mate exists either.
      {"setboard 5b2/8/8/4k3/8/3n4/4K3/2B5 w - - 0 1"},
      {"Kxd3", "1/2-1/2 {Insufficient material}"}}},
    // A lost position (a lone king against king and queen) accepts an offer
    // with the protocol's "offer draw"; a won one declines.
    {"DrawOfferIsAcceptedWhenLost",
     {{"new"},
      {"easy"},
      {"sd 3"},
      {"setboard 7k/8/8/8/8/8/8/KQ6 b - - 0 1"},
      {"draw"},
      {"go", "offer draw"},
      {"", "move *"}}},
    {"DrawOfferIsDeclinedWhenWon",
     {{"new"},
      {"easy"},
      {"sd 3"},
      {"setboard 7k/8/8/8/8/8/8/KQ6 w - - 0 1"},
      {"draw"},
      {"go", "tellics decline"}}},
    {"UndoRemoveAndNewTakeTheGameBack",
     {{"new"},
      {"easy"},
      {"force"},
      {"e4"},
      {"e5"},
      {"Nf3"},
      {"undo"},    // back to White's second move
      {"Nc3"},     // legal only if Nf3 was taken back
      {"remove"},  // takes back e5 and Nc3
      {"d5"},      // Black's first move again
      {"new"},
      {"force"},
      {"Nf3", "!Illegal"}}},  // White's first move of a new game
    {"AnalyzeAnswersStatusAndTakesMovesUntilExit",
     {{"new"},
      {"post"},
      {"analyze", "Analyze Mode: type \"exit\" to terminate."},
      {".", "stat01:*"},
      {"e4"},
      {".", "stat01:*"},
      {"exit", "analyze complete.", 5},
      // Back in the game: Black to move after e4.
      {"force"},
      {"e5", "!Illegal"}}},
    {"AnalyzeStepsBackHalfMoves",
     {{"new"},
      {"analyze", "Analyze Mode: type \"exit\" to terminate."},
      {"e4"},
      {"e5"},
      {"Nf3"},
      {"Nc6"},
      {"back 3"},  // White to move at move 3 becomes Black to move at move 1
      {"d4", "illegal move: d4"},
      {"d5"},
      {"back 2"},  // to the start: White moves again
      {"d4"},
      {"exit", "analyze complete.", 5},
      {"", "!illegal move:"}}},
};

INSTANTIATE_TEST_SUITE_P(Xboard, ProtocolTranscript, ::testing::ValuesIn(kTranscripts), CaseName());

TEST(ProtocolHandshake, SendsTheFeatureLinesInOrder) {
  EngineProcess engine({.arguments = {"xboard"}});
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

TEST(ProtocolPondering, PingDuringPonderingIsAnsweredAtOnce) {
  XboardEngine engine;
  for (const char *line : {"new", "hard", "post", "level 0 0:30 0", "e4"}) engine.Send(line);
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

// The end of input stops the program promptly in every state.
class ProtocolEndOfInput : public ::testing::TestWithParam<const char *> {};

TEST_P(ProtocolEndOfInput, EndsWithStatusZero) {
  XboardEngine engine;
  engine.Send("new");
  engine.Send("hard");
  const std::string state = GetParam();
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
  EXPECT_EQ(engine.CloseAndWait(10), 0) << engine.Transcript();
}

INSTANTIATE_TEST_SUITE_P(States, ProtocolEndOfInput,
                         ::testing::Values("idle", "thinking", "pondering", "analysing"),
                         CaseName());

// A console script on a pipe is read to its end: no ponder or analysis
// search waits for input that never stops it.
TEST(ConsoleTranscript, ConsoleScriptOnAPipeIsReadToItsEnd) {
  EngineProcess engine;
  for (const char *line : {"sd 3", "e4", "analyze", "d4", "ping 5"}) engine.Send(line);
  EXPECT_NE(engine.ExpectContaining("pong 5"), kTimeout) << engine.Transcript();
  EXPECT_EQ(engine.CloseAndWait(10), 0) << engine.Transcript();
}

// The position editor: kings and rooks on their home squares keep the
// castling rights, so the typed O-O is legal.
TEST(ConsoleTranscript, EditBuildsAPositionSquareBySquare) {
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

// On a chess server the engine's move is a line of its own: a star and the move.
TEST(IcsTranscript, IcsModeAnnouncesMovesWithAStar) {
  EngineProcess engine({.arguments = {"ics"}});
  engine.Send("ponder off");
  EXPECT_EQ(engine.ExpectPrefix("*whisper"), "*whisper Hello from Varkel v1.0! (1 cpus)");
  engine.Send("sd 3");
  engine.Send("e4");
  const std::regex star_move("\\*([KQRBN]?[a-h]?[1-8]?x?[a-h][1-8](=[QRBN])?|O-O(-O)?)[+#]?");
  const std::string reply = engine.ExpectPrefix("*");
  EXPECT_TRUE(std::regex_match(reply, star_move)) << reply << "\n" << engine.Transcript();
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
