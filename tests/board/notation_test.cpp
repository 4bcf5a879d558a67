// Moves read and written in algebraic notation.
#include "board_fixture.h"

namespace {

// Reads text in the position of the main tree; messages are captured.
struct READ {
  // 0 when the text names no move.
  int move;
  // What InputMove printed while reading; empty when it accepted the text or was told to be
  // silent.
  std::string output;
};

// Works on a private copy because InputMove takes writable text and cuts annotation marks from it.
// The side to move comes from the global wtm, so SetFen has to run first.
READ Read(const std::string &text, int silent = 0) {
  TREE *tree = BoardTree();
  // Larger than the longest text used in these tests (4002 characters), so overlong input reaches
  // InputMove uncut.
  char buffer[4200];
  snprintf(buffer, sizeof(buffer), "%s", text.c_str());
  testing::internal::CaptureStdout();
  int move = InputMove(tree, buffer, 1, wtm, silent, 0);
  // The capture started above must be ended here, since gtest allows one stdout capture at a time.
  return {move, testing::internal::GetCapturedStdout()};
}

// Gives move 0 the text "0", the mark the tables use for no move, so that accepted and rejected
// texts compare the same way.
std::string Ics(int move) { return move ? OutputMoveICS(move) : "0"; }

// Every legal move is written and read back to itself, in both output forms,
// in the positions of the suite and the positions one move after them.
TEST(Notation, EveryLegalMoveRoundTrips) {
  TREE *tree = BoardTree();
  auto cases = ReadPerftFile(std::string(VARKEL_TEST_DATA) + "/perftsuite.epd");
  for (const char *name : {"/chessjs-perft.epd", "/random-games-perft.epd"}) {
    auto extra = ReadPerftFile(std::string(VARKEL_TEST_DATA) + name);
    cases.insert(cases.end(), extra.begin(), extra.end());
  }
  int checked = 0;
  for (const PERFT_CASE &c : cases) {
    ASSERT_EQ(SetFen(c.fen), "");
    // Kept for the byte comparison below, which shows that writing and reading moves left the
    // position as it was.
    const POSITION before = tree->pos;
    for (int format = 0; format < 2; format++) {
      // A global that OutputMove obeys: 0 writes the short form (Nbd2), 1 the long one (Nb1d2).
      output_format = format;
      for (int m : LegalMoves(tree, 1, wtm)) {
        std::string text = OutputMove(tree, m, 1, wtm);
        int read = Read(text).move;
        // A failed ASSERT returns from the test at once, so the format goes back to 0 first;
        // otherwise the long form would leak into later tests.
        output_format = read == m ? format : 0;
        ASSERT_EQ(read, m) << c.fen << " " << text;
        checked++;
      }
    }
    output_format = 0;
    ASSERT_EQ(memcmp(&before, &tree->pos, sizeof(POSITION)), 0) << c.fen;
    // The second pass reads at ply 2 for the other side. MakeMove is given the side and wtm stays
    // as it is, hence !wtm in the calls below. Only the short form is checked here.
    for (int first : LegalMoves(tree, 1, wtm)) {
      MakeMove(tree, 1, first, wtm);
      for (int m : LegalMoves(tree, 2, !wtm)) {
        char text[32];
        snprintf(text, sizeof(text), "%s", OutputMove(tree, m, 2, !wtm));
        ASSERT_EQ(InputMove(tree, text, 2, !wtm, 1, 0), m) << c.fen << " " << text;
        checked++;
      }
      // The list of first moves belongs to the position before the move, so each one is taken back
      // before the next is made.
      UnmakeMove(tree, 1, first, wtm);
    }
  }
  // Guards against a hollow pass: with missing or empty data files the loops above would run
  // without checking anything.
  EXPECT_GT(checked, 10000);
}

TEST(Notation, ShortestUnambiguousForms) {
  TREE *tree = BoardTree();
  struct {
    const char *fen, *coordinates, *short_text, *long_text;
  } cases[] = {
      {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "b1d2", "Nbd2", "Nb1d2"},
      {"4k3/8/8/8/8/1N6/8/1N2K3 w - - 0 1", "b1d2", "N1d2", "Nb1d2"},
      {"4k3/8/8/8/8/1N6/8/1N2KN2 w - - 0 1", "b1d2", "Nb1d2", "Nb1d2"},
      {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "e4d5", "exd5", "e4xd5"},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", "exd6", "e5xd6"},
      {"8/4P3/8/8/8/8/k7/4K3 w - - 0 1", "e7e8q", "e8=Q", "e7e8=Q"},
      {"3r4/4P3/8/8/8/8/k7/4K3 w - - 0 1", "e7d8n", "exd8=N", "e7xd8=N"},
      {"5k2/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", "O-O+", "O-O+"},
      {"r3k3/8/8/8/8/8/8/4K3 b q - 0 1", "e8c8", "O-O-O", "O-O-O"},
      {"6k1/5ppp/8/8/8/8/8/R3K3 w - - 0 1", "a1a8", "Ra8#", "Ra1a8#"},
      {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "a1a8", "Ra8+", "Ra1a8+"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "g1f3", "Nf3", "Ng1f3"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2e4", "e4", "e2e4"},
  };
  for (auto &c : cases) {
    ASSERT_EQ(SetFen(c.fen), "") << c.fen;
    // The move is found by its coordinates, so the short and long texts under test play no part in
    // choosing it.
    int move = Read(c.coordinates).move;
    ASSERT_NE(move, 0) << c.fen << " " << c.coordinates;
    // Knights on b1 and f3 both reach d2, so the file decides: Nbd2. Knights on b1 and b3 share
    // the file, so the rank does: N1d2. With knights on b1, b3 and f1 neither is enough alone,
    // giving Nb1d2.
    EXPECT_STREQ(OutputMove(tree, move, 1, wtm), c.short_text) << c.fen;
    output_format = 1;
    EXPECT_STREQ(OutputMove(tree, move, 1, wtm), c.long_text) << c.fen;
    // Reached even after a mismatch, because the EXPECT checks above do not leave the function.
    output_format = 0;
  }
  EXPECT_STREQ(OutputMove(tree, 0, 1, wtm), "null");
  // The word is built by hand and needs no matching board; the promotion piece is written as a
  // capital letter.
  EXPECT_STREQ(OutputMoveICS(MakeMoveWord(E7, E8, pawn, 0, queen)), "e7e8Q");
}

TEST(Notation, ReadingForms) {
  struct {
    // Promotions are listed with a small letter, as in e7e8n, and raised to a capital before the
    // comparison.
    const char *fen, *text, *coordinates;  // "0": no move
    const char *message;                   // "" none, "i" illegal, "a" ambiguous
  } cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "Nf3!?", "g1f3", ""},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e4?", "e2e4", ""},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "nf3", "g1f3", ""},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "ng1f3", "g1f3", ""},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2-e4", "e2e4", ""},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2e4", "e2e4", ""},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e5", "0", "i"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "Nf3+", "0", "i"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "zz9", "0", "i"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "O-O", "0", "i"},
      {"4k3/4P3/8/8/8/8/8/4K3 w - - 0 1", "e8", "0", "i"},
      {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e8", "0", "a"},
      {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e8=N", "e7e8n", ""},
      {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e8N", "e7e8n", ""},
      {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e8n", "e7e8n", ""},
      {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8q", "e7e8q", ""},
      {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8=Q", "e7e8q", ""},
      {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8", "0", "i"},
      // Long forms with a check mark read back.
      {"4k3/8/5P2/8/8/8/8/4K3 w - - 0 1", "f6f7+", "f6f7", ""},
      {"6k1/5ppp/8/8/8/8/8/R3K3 w - - 0 1", "a1a8#", "a1a8", ""},
      {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8x", "0", "i"},
      {"4k3/8/2p5/1P6/8/8/8/1B2K3 w - - 0 1", "bxc6", "b5c6", ""},
      {"4k3/8/2p5/1P6/8/8/8/1B2K3 w - - 0 1", "Bxc6", "0", "i"},
      {"4k3/8/8/8/8/8/8/1B2K3 w - - 0 1", "bb5", "0", "i"},
      {"4k3/8/8/8/8/8/2B5/4K3 w - - 0 1", "bb3", "c2b3", ""},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "exd6", "e5d6", ""},
      {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "Nd2", "0", "a"},
      {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "Nbd2", "b1d2", ""},
      {"4k3/8/8/8/8/1N6/8/1N2K3 w - - 0 1", "N3d2", "b3d2", ""},
      {"6k1/5ppp/8/8/8/8/8/R3K3 w - - 0 1", "Ra8#", "a1a8", ""},
      {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "Ra8#", "a1a8", ""},
      {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "O-O+", "e1g1", ""},
      {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "0-0", "e1g1", ""},
      {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "o-o", "e1g1", ""},
      {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "O-O-O", "0", "i"},
      {"r3k3/8/8/8/8/8/8/4K3 b q - 0 1", "0-0-0", "e8c8", ""},
      {"r3k3/8/8/8/8/8/8/4K3 b q - 0 1", "o-o-o", "e8c8", ""},
      {"r3k3/8/8/8/8/8/8/4K3 b q - 0 1", "O-O-O", "e8c8", ""},
      {"r3k3/8/8/8/8/8/8/4K3 b q - 0 1", "e8c8", "e8c8", ""},
      // Castling through an attacked square.
      {"4k3/8/8/8/8/8/5r2/4K2R w K - 0 1", "O-O", "0", "i"},
      // A pinned man may not move.
      {"4k3/4r3/8/8/4B3/8/4K3/8 w - - 0 1", "Bd5", "0", "i"},
  };
  for (auto &c : cases) {
    ASSERT_EQ(SetFen(c.fen), "") << c.fen;
    const POSITION before = BoardTree()->pos;
    READ r = Read(c.text);
    std::string expect_message;
    // The message quotes the text as InputMove leaves it, so the expected one is also cut at the
    // first ! or ?: "Nf3!?" would be quoted as "Nf3".
    char cut[64];
    snprintf(cut, sizeof(cut), "%s", c.text);
    if (char *mark = strpbrk(cut, "!?")) *mark = 0;
    if (c.message[0] == 'i') expect_message = std::string("Illegal move: ") + cut + "\n";
    if (c.message[0] == 'a')
      expect_message = std::string("Illegal move (ambiguous): ") + cut + "\n";
    // Only promotions have five characters; their last letter is raised to match OutputMoveICS, so
    // e7e8n is compared as e7e8N.
    EXPECT_EQ(Ics(r.move), std::string(c.coordinates) == "0" ? "0" : [&] {
      std::string s = c.coordinates;
      if (s.size() == 5) s[4] = (char)toupper(s[4]);
      return s;
    }()) << c.fen << " " << c.text;
    EXPECT_EQ(r.output, expect_message) << c.fen << " " << c.text;
    // Holds for rejected and ambiguous texts as well as for accepted ones.
    EXPECT_EQ(memcmp(&before, &BoardTree()->pos, sizeof(POSITION)), 0) << c.text;
    // Silent reading prints nothing and gives the same answer.
    READ quiet = Read(c.text, 1);
    EXPECT_EQ(quiet.move, r.move);
    EXPECT_EQ(quiet.output, "");
  }
}

TEST(Notation, AnnotationMarksAreCutFromTheCallersText) {
  TREE *tree = BoardTree();
  ASSERT_EQ(SetFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"), "");
  // An array rather than a pointer to a literal, because InputMove shortens the text in place.
  char text[] = "Nf3!?";
  EXPECT_NE(InputMove(tree, text, 1, white, 1, 0), 0);
  EXPECT_STREQ(text, "Nf3");
}

TEST(Notation, OverlongAndEmptyTextIsNoMove) {
  ASSERT_EQ(SetFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"), "");
  EXPECT_EQ(Read("").move, 0);
  // Empty text is no move, yet it brings no message either, unlike other unreadable text.
  EXPECT_EQ(Read("").output, "");
  // Begins with a legal move, so a reader that stopped after a valid prefix would wrongly accept
  // it.
  std::string long_text = "e4" + std::string(4000, 'x');
  READ r = Read(long_text);
  EXPECT_EQ(r.move, 0);
  // The message quotes at most 127 characters: here "e4" and 125 of the x's.
  EXPECT_EQ(r.output, "Illegal move: " + long_text.substr(0, 127) + "\n");
  EXPECT_EQ(Read(std::string(4000, 'N')).move, 0);
}

TEST(Notation, PonderListMovesAreMatchedWithoutTheBoard) {
  TREE *tree = BoardTree();
  ASSERT_EQ(SetFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"), "");
  // White's moves are collected while the start position is still on the board; InputMove later
  // searches this list when its last argument is 1.
  auto legal = LegalMoves(tree, 1, white);
  num_ponder_moves = (int)legal.size();
  for (int i = 0; i < num_ponder_moves; i++) ponder_moves[i] = legal[i];
  ponder_moves[0] = 0;  // an illegal move replaced by 0
  // Neither knight exists on this board and Black is to move, so the matches below can come only
  // from the ponder list.
  ASSERT_EQ(SetFen("4k3/8/8/8/8/8/8/4K3 b - - 0 1"), "");
  char san[] = "Nc3", coordinates[] = "g1f3", bad[] = "e5";
  EXPECT_EQ(Ics(InputMove(tree, san, 1, white, 1, 1)), "b1c3");
  EXPECT_EQ(Ics(InputMove(tree, coordinates, 1, white, 1, 1)), "g1f3");
  // e5 is no White move from the start position, so the list holds no entry for it.
  EXPECT_EQ(InputMove(tree, bad, 1, white, 1, 1), 0);
  // The list is global; emptying it keeps these moves out of later tests.
  num_ponder_moves = 0;
}

TEST(Notation, The223MovePositionIsReadAndWritten) {
  TREE *tree = BoardTree();
  ASSERT_EQ(SetFen("k2BB1K1/NR4Q1/4Q3/2Q4Q/Q4Q2/3Q4/1Q4Q1/4Q2R w - - 0 1"), "");
  auto moves = PseudoLegalMoves(tree, 1, white);
  // Counts moves before the king-safety test, so the loop below, over legal moves, may visit
  // fewer.
  EXPECT_EQ(moves.size(), 223u);
  for (int m : LegalMoves(tree, 1, white)) {
    char text[32];
    snprintf(text, sizeof(text), "%s", OutputMove(tree, m, 1, white));
    EXPECT_EQ(InputMove(tree, text, 1, white, 1, 0), m) << text;
    // Each legal move must also pass VerifyMove, in addition to surviving the trip through text.
    EXPECT_EQ(VerifyMove(tree, 1, white, m), 1);
  }
}

}  // namespace
