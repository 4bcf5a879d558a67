// FEN set-up: messages of good and bad texts, the fall-back position, and the
// state and keys a text leaves.
#include "board_fixture.h"

namespace {

// Closing line of a rejected text's output. The long-word test searches for this part alone,
// because it leaves open which messages come before it.
const std::string fallback_tail = "Illegal position, using normal initial chess position\n";

// Builds the whole expected output of a refused text: the messages in the order they are printed,
// then the echo, then the tail. Through SetFen the echo holds the placement word alone, so a text
// ending in " x" is quoted without it.
std::string Rejected(const std::string &messages, const std::string &placement) {
  return messages + "bad string = \"" + placement + "\"\n" + fallback_tail;
}

std::string StartPlacement() { return "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR"; }

// Builds a second tree through InitializeChessBoard and compares board and key with it, so the
// result is the normal start only while initial_position is unset. Side and castling are compared
// with fixed values; castling 3 is both rights, king side 1 plus queen side 2.
bool IsStartPosition(TREE *tree) {
  TREE *start = new TREE();
  InitializeChessBoard(start);
  bool same = !memcmp(start->pos.board, tree->pos.board, 64) &&
              start->pos.hash_key == tree->pos.hash_key && wtm == 1 &&
              tree->position[0].castle[0] == 3 && tree->position[0].castle[1] == 3 &&
              tree->position[0].enpassant_target == 0;
  delete start;
  return same;
}

// Outputs are compared whole, so the order and number of messages matter: checking goes on after a
// fault, and the empty text gives three messages. The piece limits allow for promotions: ten
// knights (2 + 8) and nine queens (1 + 8) pass, while eleven knights are refused. Sixteen queens
// and a king make 17 men, which breaks the limit on pieces as well.
TEST(SetBoard, MessagesOfGoodAndBadTexts) {
  struct {
    const char *fen;
    std::string output;  // empty: accepted
  } cases[] = {
      {"4k/5ppp/////PPP/3K/ w", ""},
      {"4k3/8/8/8/8/8/8/4K3 w - -", ""},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 17 40", ""},
      {"NNNNNNNN/NN6/8/8/8/8/8/k6K w", ""},
      {"QQQQQQQQ/Q7/8/8/8/8/8/k6K b", ""},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR1 w",
       Rejected("more than 8 squares on one rank\n",
                "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR1")},
      {"4k3/8/8/8/8/8/8/4K3 x", Rejected("side to move is bad\n", "4k3/8/8/8/8/8/8/4K3")},
      {"4k3/8/8/8/8/8/8/4K3", Rejected("side to move is bad\n", "4k3/8/8/8/8/8/8/4K3")},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkX -",
       Rejected("castling status is bad.\n", "r3k2r/8/8/8/8/8/8/R3K2R")},
      {"r3k2r/8/8/8/8/8/8/R3K3 w KQkq -",
       Rejected("ERROR-- castling status does not match board position\n",
                "r3k2r/8/8/8/8/8/8/R3K3")},
      // A right needs the king at home too.
      {"4k3/8/8/8/8/8/8/3K3R w K - 0 1",
       Rejected("ERROR-- castling status does not match board position\n", "4k3/8/8/8/8/8/8/3K3R")},
      {"4k3/8/8/8/4pP2/8/8/4K3 b - e4",
       Rejected("enpassant status is bad (must be on 3rd/6th rank only.\n",
                "4k3/8/8/8/4pP2/8/8/4K3")},
      {"4k3/8/8/8/8/8/8/4K3 w - zz", Rejected("enpassant status is bad.\n", "4k3/8/8/8/8/8/8/4K3")},
      // A sixth-rank target with Black to move would let Black take a phantom pawn.
      {"4k3/5p2/8/4p3/8/8/8/4K3 b - e6 0 1",
       Rejected("enpassant status is bad (must be on 3rd/6th rank only.\n",
                "4k3/5p2/8/4p3/8/8/8/4K3")},
      // The target square itself is occupied.
      {"4k3/8/4p3/3Pp3/8/8/8/4K3 w - e6 0 1",
       Rejected("enpassant status is bad.\n", "4k3/8/4p3/3Pp3/8/8/8/4K3")},
      // No pawn stands in front of the target.
      {"4k3/8/8/3P4/8/8/8/4K3 w - e6 0 1",
       Rejected("enpassant status is bad.\n", "4k3/8/8/3P4/8/8/8/4K3")},
      {"4k3/8/8/8/8/8/8/2K1K3 w - - 0 1",
       Rejected("illegal position, too many white kings\n", "4k3/8/8/8/8/8/8/2K1K3")},
      {"8/8/8/8/8/8/8/4K3 w", Rejected("illegal position, no black king\n", "8/8/8/8/8/8/8/4K3")},
      {"4k3/8/8/8x/8/8/8/4K3 w",
       Rejected("illegal position, no white king\n", "4k3/8/8/8x/8/8/8/4K3")},
      {"P3k3/8/8/8/8/8/8/p3K3 w",
       Rejected("illegal position, white pawns on first/eighth rank(s)\n"
                "illegal position, black pawns on first/eighth rank(s)\n",
                "P3k3/8/8/8/8/8/8/p3K3")},
      {"NNNNNNNN/NNN5/8/8/8/8/8/k6K w",
       Rejected("illegal position, too many white knights\n", "NNNNNNNN/NNN5/8/8/8/8/8/k6K")},
      {"QQQQQQQQ/QQQQQQQQ/8/8/8/8/8/k6K w",
       Rejected(
           "illegal position, too many white queens\nillegal position, too many white pieces\n",
           "QQQQQQQQ/QQQQQQQQ/8/8/8/8/8/k6K")},
      {"PPPPPPPP/8/8/8/8/8/8/k5PK w",
       Rejected("illegal position, too many white pawns\n"
                "illegal position, white pawns on first/eighth rank(s)\n",
                "PPPPPPPP/8/8/8/8/8/8/k5PK")},
      {"4k3/8/8/8/8/8/8/4R1K1 w",
       Rejected("ERROR side not on move is in check!\n", "4k3/8/8/8/8/8/8/4R1K1")},
      {"4k3/8/8/8/8/8/8/4R1K1 b", ""},
      {"", Rejected("side to move is bad\nillegal position, no white king\nillegal position, no "
                    "black king\n",
                    "")},
  };
  TREE *tree = BoardTree();
  // The cases share one tree, so each text is set up over whatever the case before it left behind.
  for (auto &c : cases) {
    EXPECT_EQ(SetFen(c.fen), c.output) << c.fen;
    // Accepted or not, the position left behind is consistent.
    EXPECT_EQ(PositionErrors(tree, 0, 1), 0) << c.fen;
    if (!c.output.empty()) {
      EXPECT_TRUE(IsStartPosition(tree)) << c.fen;
    }
  }
}

TEST(SetBoard, StateOfAcceptedTexts) {
  TREE *tree = BoardTree();
  // Short ranks are accepted and their missing squares stay empty. "4k" puts the king on e8, the
  // five slashes after "5ppp" step from rank 7 down to rank 2, and "3K" reaches d1. Two kings and
  // six pawns make the 8 men counted below.
  ASSERT_EQ(SetFen("4k/5ppp/////PPP/3K/ w"), "");
  EXPECT_EQ(tree->pos.board[E8], -king);
  EXPECT_EQ(tree->pos.board[F7], -pawn);
  EXPECT_EQ(tree->pos.board[A2], pawn);
  EXPECT_EQ(tree->pos.board[D1], king);
  EXPECT_EQ(tree->pos.total_all_pieces, 8);
  EXPECT_EQ(tree->position[0].castle[white], 0);

  ASSERT_EQ(SetFen("r3k2r/8/8/8/8/8/8/R3K2R b Kq - 33 70"), "");
  EXPECT_EQ(wtm, 0);
  EXPECT_EQ(tree->position[0].castle[white], 1);
  EXPECT_EQ(tree->position[0].castle[black], 2);
  // The text gives 33 as its half-move count, but set-up does not carry it over: the counter
  // starts at 0.
  EXPECT_EQ(tree->position[0].rule_50_moves, 0);
  EXPECT_EQ(tree->pos.hash_key, HashKeyFromScratch(tree, 0));
}

// A target survives only if a pawn of the side to move stands beside the pawn that has just
// advanced. With White's pawn on d5 next to e5, e6 is kept; without it the text is still accepted,
// but the target becomes 0, which means none.
TEST(SetBoard, EnpassantTargetKeptOnlyWhenACaptureExists) {
  TREE *tree = BoardTree();
  struct {
    const char *fen;
    int target;
  } cases[] = {
      {"4k3/8/8/3Pp3/8/8/8/4K3 w - e6 0 1", E6},
      {"4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1", E3},
      {"4k3/8/8/4p3/8/8/8/4K3 w - e6 0 1", 0},
      // Across the board's edge a5 and h4 are no neighbours.
      {"4k3/8/8/p7/7P/8/8/4K3 b - h3 0 1", 0},
      {"4k3/8/8/8/6pP/8/8/4K3 b - h3 0 1", H3},
  };
  for (auto &c : cases) {
    ASSERT_EQ(SetFen(c.fen), "") << c.fen;
    EXPECT_EQ(tree->position[0].enpassant_target, c.target) << c.fen;
    // Recomputing the key shows that a dropped target leaves no en passant term behind in it.
    BITBOARD expect = HashKeyFromScratch(tree, 0);
    EXPECT_EQ(tree->pos.hash_key, expect) << c.fen;
  }
  // A set-up target and the same position reached by play have one key.
  ASSERT_EQ(SetFen("4k3/4p3/8/3P4/8/8/8/4K3 b - - 0 1"), "");
  char move[] = "e5";
  MakeMoveRoot(tree, InputMove(tree, move, 0, black, 0, 0), black);
  // The key must be saved here, since the next SetFen overwrites the tree. Black's double step
  // past the d5 pawn gives White the same en passant chance as the text with e6.
  BITBOARD played = tree->pos.hash_key;
  ASSERT_EQ(SetFen("4k3/8/8/3Pp3/8/8/8/4K3 w - e6 0 1"), "");
  EXPECT_EQ(tree->pos.hash_key, played);
}

TEST(SetBoard, FallsBackToTheGamesStartPosition) {
  TREE *tree = BoardTree();
  // While initial_position holds a text, that text is the fall-back instead of the normal start.
  // The refused position therefore ends with a rook on a1, Black to move and castling value 2, the
  // queen side alone.
  snprintf(initial_position, sizeof(initial_position), "%s", "4k3/8/8/8/8/8/8/R3K3 b Q - 0 1");
  EXPECT_EQ(SetFen("4k3/8/8/8/8/8/8/4K3 x"),
            Rejected("side to move is bad\n", "4k3/8/8/8/8/8/8/4K3"));
  EXPECT_EQ(tree->pos.board[A1], rook);
  EXPECT_EQ(wtm, 0);
  EXPECT_EQ(tree->position[0].castle[white], 2);
  // A faulty start text itself gives the normal start.
  snprintf(initial_position, sizeof(initial_position), "%s", "4k3/8/8/8/8/8/8/8 w");
  testing::internal::CaptureStdout();
  InitializeChessBoard(tree);
  // Here the echo is the full start text including its side word, unlike the refusals that come
  // through SetFen.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            Rejected("illegal position, no white king\n", "4k3/8/8/8/8/8/8/8 w"));
  EXPECT_TRUE(IsStartPosition(tree));
  // initial_position is global: left set, it would change the fall-back position that other tests
  // compare with the normal start.
  initial_position[0] = 0;
}

TEST(SetBoard, LongAndHostileWordsAreBounded) {
  TREE *tree = BoardTree();
  // These words are far longer than any real FEN field. Set-up must still end in the ordinary
  // refusal, with the start position in place.
  std::string long_text(5000, 'K');
  EXPECT_NE(SetFen(long_text + " w").find(fallback_tail), std::string::npos);
  EXPECT_TRUE(IsStartPosition(tree));
  std::string digits(300, '9');
  EXPECT_NE(SetFen(digits + " w " + std::string(400, 'q') + " " + std::string(400, 'e'))
                .find(fallback_tail),
            std::string::npos);
  EXPECT_TRUE(IsStartPosition(tree));
}

TEST(Keys, StartPositionAndCastlingTerms) {
  TREE *tree = BoardTree();
  ASSERT_EQ(SetFen(StartPlacement() + " w KQkq -"), "");
  BITBOARD men = 0;
  // Rebuilds the men's part of the key by hand. Board codes are positive for White and negative
  // for Black, so code > 0 gives the side index and the absolute value the kind of man.
  for (int s = 0; s < 64; s++) {
    int code = tree->pos.board[s];
    if (code) men ^= randoms[code > 0][code > 0 ? code : -code][s];
  }
  // A castling right that is present adds nothing to the key; a missing one adds its term. With
  // all four rights and no target the key is just the men, and "kq" brings in the two White terms.
  EXPECT_EQ(tree->pos.hash_key, men);
  EXPECT_EQ(tree->pos.pieces[white][0], 31);
  EXPECT_EQ(tree->pos.total_all_pieces, 32);
  EXPECT_EQ(tree->pos.material_evaluation, 0);
  ASSERT_EQ(SetFen(StartPlacement() + " w kq -"), "");
  EXPECT_EQ(tree->pos.hash_key, men ^ castle_random[white][0] ^ castle_random[white][1]);
  ASSERT_EQ(SetFen(StartPlacement() + " b -"), "");
  EXPECT_EQ(tree->pos.hash_key, men ^ castle_random[white][0] ^ castle_random[white][1] ^
                                    castle_random[black][0] ^ castle_random[black][1]);
  // The side to move is not in the key.
  BITBOARD black_key = tree->pos.hash_key, black_pawns = tree->pos.pawn_hash_key;
  ASSERT_EQ(SetFen(StartPlacement() + " w -"), "");
  EXPECT_EQ(tree->pos.hash_key, black_key);
  EXPECT_EQ(tree->pos.pawn_hash_key, black_pawns);
  // Kind 0 is an empty square. Its zero entries mean that XORing one in leaves the key unchanged.
  for (int s = 0; s < 64; s++) EXPECT_EQ(randoms[white][0][s] | randoms[black][0][s], 0u);
}

}  // namespace

namespace {

// Random texts of FEN and move characters: never a crash, never an
// inconsistent position, and a rejected move text changes nothing.
TEST(SetBoard, RandomTextsLeaveConsistentPositions) {
  TREE *tree = BoardTree();
  const std::string alphabet = "kqrbnpKQRBNP12345678/*- wbKQkqa-h36x=+#O0o!?";
  // The fixed seed gives the same texts on every run, so a failing one comes up again. It must not
  // be zero, because this shift-and-XOR sequence would then stay at zero.
  uint64_t state = 0x9E3779B97F4A7C15ULL;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  for (int i = 0; i < 3000; i++) {
    std::string text;
    int length = (int)(next() % 90);
    for (int k = 0; k < length; k++) text += alphabet[next() % alphabet.size()];
    // Every third text starts with a valid placement, so the random part reaches the side,
    // castling and en passant words instead of failing in the first one.
    if (i % 3 == 0) text = "4k3/8/8/8/8/8/8/4K3 " + text;  // vary the later words too
    SetFen(text);
    ASSERT_EQ(PositionErrors(tree, 0, 1), 0) << text;
    ASSERT_EQ(InvalidPosition(tree), 0) << text;
    POSITION before = tree->pos;
    char move[64];
    // The last eight characters at most become the move text, which fits the buffer easily.
    snprintf(move, sizeof(move), "%s", text.substr(text.size() > 8 ? text.size() - 8 : 0).c_str());
    testing::internal::CaptureStdout();
    // Reads the move at ply 1, which SetFen filled from ply 0. Reading must leave the position as
    // it was even when the text is accepted, hence the comparison after it.
    int m = InputMove(tree, move, 1, wtm, 0, 0);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(memcmp(&before, &tree->pos, sizeof(POSITION)), 0) << text;
    if (m) {
      ASSERT_EQ(VerifyMove(tree, 1, wtm, m), 1) << text;
    }
  }
}

}  // namespace

namespace {

TEST(SetBoard, NewGamePositionClearsTheGameState) {
  TREE *tree = BoardTree();
  // Plants stale values that setting up a new position has to clear; killers[10] stands as a
  // sample for its table.
  last_mate_score = 5;
  moves_out_of_book = 7;
  last_pv.pathl = 3;
  tree->pv[0].pathl = 4;
  tree->killers[10].move1 = 123;
  ASSERT_EQ(SetFen("4k3/8/8/8/8/8/8/4K3 w - - 0 1"), "");
  EXPECT_EQ(last_mate_score, 0);
  EXPECT_EQ(moves_out_of_book, 0);
  EXPECT_EQ(last_pv.pathl, 0);
  EXPECT_EQ(tree->pv[0].pathl, 0);
  EXPECT_EQ(tree->killers[10].move1, 0);
  // A return to the game's start (special) keeps them.
  last_mate_score = 5;
  testing::internal::CaptureStdout();
  // Called directly because SetFen passes 0 as the last argument; the output is therefore captured
  // by hand.
  SetBoardFromText(tree, "4k3/8/8/8/8/8/8/4K3 w - - 0 1", 1);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(last_mate_score, 5);
  last_mate_score = 0;
}

}  // namespace
