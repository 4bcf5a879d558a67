// Search output: numbered variation texts, the root list reordering of a
// new best move, the xboard thinking line and the kibitz forms.
#include "search/output.h"

#include "search_fixture.h"

namespace {

// Adds a builder for variations to the shared search set-up, so that each test can hand a line of
// play to the output code without running a search.
class OutputTest : public SearchTest {
 protected:
  PATH Line(std::initializer_list<int> moves) {
    PATH pv{};
    int ply = 1;
    // Moves are stored from index 1, path[0] stays 0, and pathl ends as the move count: three
    // moves fill path[1] to path[3] and give pathl 3.
    for (int m : moves) pv.path[ply++] = m;
    pv.pathl = (unsigned char)(ply - 1);
    return pv;
  }
};

TEST_F(OutputTest, VariationTextsAreNumberedFromTheMoveNumber) {
  struct {
    const char *fen;
    int options, number;
    std::initializer_list<int> moves;
    const char *text;
  } cases[] = {
      {"rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 1",
       64,
       23,
       {MakeMoveWord(G1, F3, knight), MakeMoveWord(B8, C6, knight), MakeMoveWord(F1, B5, bishop)},
       " 23. Nf3 Nc6 24. Bb5"},
      {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1",
       64,
       23,
       {MakeMoveWord(B8, C6, knight), MakeMoveWord(F1, B5, bishop)},
       " 23. ... Nc6 24. Bb5"},
      {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1",
       0,
       23,
       {MakeMoveWord(B8, C6, knight), MakeMoveWord(F1, B5, bishop)},
       " Nc6 Bb5"},
  };
  // Options 64 turns the numbering on and 0 leaves bare moves. With Black to move the first number
  // is followed by "...", and the number rises at White's next move, from 23 to 24.
  for (auto &c : cases) {
    Fen(c.fen);
    POSITION before = tree->pos;
    display_options = c.options;
    move_number = c.number;
    EXPECT_STREQ(FormatPV(tree, wtm, Line(c.moves)), c.text);
    // Formatting must leave the board as it was, byte for byte.
    EXPECT_EQ(memcmp(&before, &tree->pos, sizeof(POSITION)), 0);
  }
  // SetUp does not reset this global, so it is put back here for later tests.
  move_number = 1;
}

TEST_F(OutputTest, ANewBestRootMoveMovesToTheFront) {
  Fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  RootMoveList(white);
  // Copied first because Output reorders root_moves in place: old order 0, 1, 2, 3 becomes 3, 0,
  // 1, 2.
  ROOT_MOVE before[4] = {root_moves[0], root_moves[1], root_moves[2], root_moves[3]};
  easy_move = 1;
  abort_search = 0;
  tree->curmv[1] = root_moves[3].move;
  tree->pv[1] = Line({root_moves[3].move});
  Output(tree, 100, 50);  // a fail high: no move is shown or made
  EXPECT_EQ(root_moves[0].move, before[3].move);
  for (int i = 0; i < 3; i++) EXPECT_EQ(root_moves[i + 1].move, before[i].move);
  EXPECT_EQ(easy_move, 0);
  EXPECT_EQ(tree->pv[0].pathl, 1);
  EXPECT_EQ(tree->pv[0].path[1], before[3].move);
  easy_move = 1;
  // easy_move staying 1 shows that only a change of best move clears it.
  Output(tree, 100, 50);  // already first: nothing changes
  EXPECT_EQ(easy_move, 1);
}

TEST_F(OutputTest, ThinkingLineShowsWhitesView) {
  post = 1;
  testing::internal::CaptureStdout();
  // The score 35 is from Black's side, so it prints as -35.
  Kibitz(5, black, 7, 150, 35, 12345, 0, " Nc6 Bb5");
  std::string out = testing::internal::GetCapturedStdout();
  post = 0;
  EXPECT_EQ(out, "\t 7    -35     150  12345  Nc6 Bb5\n");
}

TEST_F(OutputTest, KibitzFormsByLevel) {
  struct {
    int kibitz_level, channel_number, level, value;
    const char *out;
  } cases[] = {
      {1, 0, 1, 3, "kibitz mate in 3 moves.\n\n"},
      {1, 0, 1, -2, "kibitz mated in 2 moves.\n\n"},
      {1, 0, 1, 0, ""},
      {16 + 4, 0, 4, 0, "whisper  e4\n"},
      {4, 5, 4, 0, "tell 5  e4\n"},
      {0, 0, 4, 0, ""},
  };
  for (auto c : cases) {
    kibitz = c.kibitz_level;
    channel = c.channel_number;
    testing::internal::CaptureStdout();
    Kibitz(c.level, white, 5, 100, c.value, 100, 0, " e4");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out) << c.kibitz_level << "/" << c.level;
  }
  kibitz = channel = 0;
}

}  // namespace
