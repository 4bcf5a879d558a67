// Game records and their PGN text, judged by pgn-extract.
#include <cstdio>

#include "epd/kit_fixture.h"

namespace {

const char kPgnExtract[] = "/usr/games/pgn-extract";

// Takes ownership of text, which must not be null: the string is copied before the kit's memory is
// freed.
std::string Take(char *text) {
  std::string result = text;
  EPDMemoryFree(text);
  return result;
}

// Standard output of a shell command.
std::string RunCommand(const std::string &command) {
  // A command that cannot be started gives an empty string, and the exit status is dropped, so
  // callers judge by the text alone.
  std::string out;
  FILE *pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof(buffer), pipe)) > 0;) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// pgn-extract's positions: the four EPD fields of each line, games apart.
std::vector<std::vector<std::string>> PgnExtractPositions(const std::string &pgn_file) {
  // The last element is the game being filled. A blank line opens a new one only if that game has
  // positions, so repeated blank lines add no empty games; the one left open at the end is removed
  // below.
  std::vector<std::vector<std::string>> games(1);
  for (const auto &line :
       Lines(RunCommand(std::string(kPgnExtract) + " -s -Wepd " + pgn_file + " 2>/dev/null"))) {
    if (line.empty()) {
      if (!games.back().empty()) games.emplace_back();
      continue;
    }
    std::stringstream fields(line);
    std::string a, b, c, d;
    // Whatever follows the fourth field is dropped, so that the line compares equal to the kit's
    // Current().
    fields >> a >> b >> c >> d;
    games.back().push_back(a + " " + b + " " + c + " " + d);
  }
  if (games.back().empty()) games.pop_back();
  return games;
}

// Compares games position by position and reports the first difference.
void ExpectSameGames(const std::vector<std::vector<std::string>> &kit,
                     const std::vector<std::vector<std::string>> &oracle) {
  // The sizes are compared first because the loops index both lists by the kit's sizes.
  ASSERT_EQ(kit.size(), oracle.size());
  for (size_t g = 0; g < kit.size(); g++) {
    ASSERT_EQ(kit[g].size(), oracle[g].size()) << "game " << g;
    for (size_t i = 0; i < kit[g].size(); i++)
      ASSERT_EQ(kit[g][i], oracle[g][i]) << "game " << g << " ply " << i;
  }
}

// A fixed seed makes every run play the same games; the state carries over between games, so they
// differ from each other.
unsigned random_state = 12345;
unsigned NextRandom() { return random_state = random_state * 1103515245u + 12345u; }

// Plays a random legal game into a game record and keeps each position; a
// game that ends in mate or stalemate gets its result.
std::vector<std::string> PlayRandomGame(gamT *gamptr, int max_plies) {
  // The moves must be generated before the loop first asks for their count. The start position is
  // stored too, so a game of n plies yields n + 1 positions.
  EPDReset();
  EPDGenMoves();
  std::vector<std::string> positions{Current()};
  EPDPGNPutSTR(gamptr, 6, "*");
  for (int i = 0; i < max_plies && EPDFetchMoveCount(); i++) {
    // The low 8 bits are shifted out because they repeat quickly in this kind of generator: the
    // lowest one merely alternates. The move is copied, so it does not depend on the list that
    // EPDGenMoves rebuilds.
    mT m = *EPDFetchMove((siT)((NextRandom() >> 8) % EPDFetchMoveCount()));
    // The result is chosen before the move is executed, while EPDFetchACTC still answers for the
    // side that gives mate. A stalemating move gives gtim_d, and a move that ends nothing gives
    // gtim_u.
    const siT gtim = (m.m_flag & mf_stmt) ? gtim_d : (m.m_flag & mf_chmt) ? EPDFetchACTC() : gtim_u;
    EPDPutGTIM(gamptr, gtim);
    // Tag 6 is Result. It is set along with the gtim because the kit keeps the two apart: the move
    // text ends with the gtim's result, whatever the tag says.
    EPDPGNPutSTR(gamptr, 6, epdkit::gtimstrv[gtim]);
    EPDGameAppendMove(gamptr, &m);
    EPDExecuteUpdate(&m);
    EPDCollapse();
    EPDGenMoves();
    positions.push_back(Current());
  }
  return positions;
}

}  // namespace

TEST_F(KitTest, NewRecordHasSevenEmptyTagsAndAnUnterminatedMoveText) {
  gamT *gamptr = EPDGameOpen();
  EXPECT_EQ(Take(EPDPGNHistory(gamptr)),
            "[Event \"\"]\n[Site \"\"]\n[Date \"\"]\n[Round \"\"]\n[White \"\"]\n"
            "[Black \"\"]\n[Result \"\"]\n\n*\n\n");
  // The tag alone does not change how the move text ends; only EPDPutGTIM below does.
  EPDPGNPutSTR(gamptr, 6, "1-0");
  EXPECT_EQ(Take(EPDMoveList(gamptr)), "*\n");
  EPDPutGTIM(gamptr, gtim_w);
  EXPECT_EQ(Take(EPDMoveList(gamptr)), "1-0\n");
  EPDGameClose(gamptr);
  EPDGameClose(nullptr);
}

TEST_F(KitTest, MoveNumbersFollowTheFirstStoredMove) {
  gamT *gamptr = EPDGameOpen();
  // Black moves first at move 12, so the text opens with "12. ..."; White's reply starts 13, and
  // Black's next move carries no number.
  ASSERT_TRUE(SetPosition("4k3/8/8/8/8/8/8/R3K3 b - - fmvn 12;"));
  for (const char *san : {"Kd7", "Ra7+", "Kc6"}) {
    // The move list has to belong to the current position before a SAN move is decoded, so it is
    // rebuilt on every pass.
    EPDGenMoves();
    mT *mptr = EPDSANDecodeAux(san, 1);
    ASSERT_NE(mptr, nullptr) << san;
    EPDGameAppendMove(gamptr, mptr);
    EPDExecuteUpdate(mptr);
    EPDCollapse();
  }
  EXPECT_EQ(Take(EPDMoveList(gamptr)), "12. ... Kd7 13. Ra7+ Kc6 *\n");
  EPDGameClose(gamptr);
}

TEST_F(KitTest, TagValuesOfAnyLengthAreEscaped) {
  gamT *gamptr = EPDGameOpen();
  const std::string long_value(5000, 'v');
  EPDPGNPutSTR(gamptr, 0, long_value.c_str());
  EPDPGNPutSTR(gamptr, 1, "a \"quoted\" \\ site");
  const auto lines = Lines(Take(EPDPGNGenSTR(gamptr)));
  EXPECT_EQ(lines[0], "[Event \"" + long_value + "\"]");
  EXPECT_EQ(lines[1], "[Site \"a \\\"quoted\\\" \\\\ site\"]");
  EPDGameClose(gamptr);
}

TEST_F(KitTest, CopyOutPtpTakesKnownPairsOnly) {
  gamT *gamptr = EPDGameOpen();
  epdT *epdptr =
      EPDDecode("4k3/8/8/8/8/8/8/4K3 w - - ptp Event \"Big Open\" ECO B01 event x White W Site;");
  ASSERT_NE(epdptr, nullptr);
  EPDCopyOutPTP(gamptr, epdptr);
  EXPECT_STREQ(EPDPGNGetSTR(gamptr, 0), "Big Open");
  EXPECT_STREQ(EPDPGNGetSTR(gamptr, 4), "W");
  EXPECT_STREQ(EPDPGNGetSTR(gamptr, 1), "");  // the lone Site is ignored
  EPDReleaseEPD(epdptr);
  EPDGameClose(gamptr);
}

// Random games written by the kit: pgn-extract reads every one without a
// complaint and reaches the same positions; no line is longer than 79.
TEST_F(KitTest, PgnWrittenByTheKitIsReadByPgnExtract) {
  TempDir dir;
  std::string pgn;
  std::vector<std::vector<std::string>> expected;
  for (int game = 0; game < 40; game++) {
    gamT *gamptr = EPDGameOpen();
    expected.push_back(PlayRandomGame(gamptr, 400));
    // The quotes make pgn-extract read an escaped tag value in every game.
    EPDPGNPutSTR(gamptr, 0, "Random \"game\"");
    pgn += Take(EPDPGNHistory(gamptr));
    EPDGameClose(gamptr);
  }
  for (const auto &line : Lines(pgn)) EXPECT_LE(line.size(), 79u) << line;
  dir.Write("games.pgn", pgn);
  // With -s and both output streams captured, any text in the report is a complaint.
  const std::string report = RunCommand(std::string(kPgnExtract) + " -s " + dir.File("games.pgn") +
                                        " -o " + dir.File("copy.pgn") + " 2>&1");
  EXPECT_EQ(report, "");
  ExpectSameGames(expected, PgnExtractPositions(dir.File("games.pgn")));
}

// Opening lines of pgn-extract's own ECO file read move by move through the
// kit's SAN reader reach the positions pgn-extract reaches.
TEST_F(KitTest, GamesReadThroughTheKitAgreeWithPgnExtract) {
  const std::string eco = "/usr/share/pgn-extract/eco.pgn";
  ASSERT_TRUE(std::ifstream(eco).good()) << eco;
  const auto oracle = PgnExtractPositions(eco);
  std::ifstream file(eco);
  std::stringstream text;
  text << file.rdbuf();
  std::vector<std::vector<std::string>> kit;
  // Kept outside the line loop because a comment may run over several lines.
  bool in_comment = false;
  for (const auto &line : Lines(text.str())) {
    if (line.empty() || line[0] == '[') continue;
    std::stringstream words(line);
    for (std::string word; words >> word;) {
      if (word[0] == '{') in_comment = true;
      if (in_comment) {
        // Tested on the opening word as well, so a comment of one word such as {x} ends where it
        // began.
        if (word.back() == '}') in_comment = false;
        continue;
      }
      if (word == "*" || word == "1-0" || word == "0-1" || word == "1/2-1/2") continue;
      if (isdigit((unsigned char)word[0])) {
        // "1." starts a new game with its start position; other move numbers are skipped.
        if (word == "1.") {
          EPDReset();
          kit.push_back({Current()});
        }
        continue;
      }
      // A move before any "1." fails here instead of reaching back() on an empty list.
      ASSERT_FALSE(kit.empty());
      ASSERT_TRUE(Play(word)) << word << " after " << kit.back().back();
      kit.back().push_back(Current());
    }
  }
  // Two empty lists would compare equal, so this makes sure that the file was really read.
  ASSERT_GT(kit.size(), 2000u);
  ExpectSameGames(kit, oracle);
}
