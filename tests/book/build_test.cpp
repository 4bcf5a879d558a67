// The book builder: the records it writes against an independent count of
// the position-move pairs (pgn-extract's positions), the same book from any
// game order and any run size, the filters and marks, percentage books, and
// builds that fail without harm to the book in use.
#include <filesystem>
#include <map>
#include <random>
#include <regex>
#include <set>

#include "book/book_runs.h"
#include "book/bookup.h"
#include "book_fixture.h"
#include "interface/commands.h"

namespace {

const std::string kEco = "/usr/share/pgn-extract/eco.pgn";
const std::string kEngineGames = TestData("engine-games.pgn");

// The games of a PGN text, one text each, in order.
std::vector<std::string> Games(const std::string &pgn) {
  std::vector<std::string> games;
  std::string game;
  bool in_moves = false;
  std::istringstream lines(pgn);
  for (std::string line; std::getline(lines, line);) {
    bool tag = !line.empty() && line[0] == '[';
    if (tag && in_moves) {
      games.push_back(game);
      game.clear();
      in_moves = false;
    }
    if (!tag && !line.empty()) in_moves = true;
    game += line + "\n";
  }
  if (!game.empty()) games.push_back(game);
  return games;
}

// eco.pgn with a Site and a Result tag in every line, the results in turn.
std::string EcoWithResults() {
  static const char *const results[] = {"1-0", "0-1", "1/2-1/2"};
  std::string pgn, text = ReadFile(kEco);
  int n = 0;
  for (std::string game : Games(text.substr(text.find("\n[") + 1))) {
    const char *result = results[n++ % 3];
    size_t end = game.rfind('*');
    if (end != std::string::npos) game.replace(end, 1, result);
    pgn += "[Site \"?\"]\n[Result \"" + std::string(result) + "\"]\n" + game + "\n";
  }
  return pgn;
}

// The distinct (position, next position) pairs of the first maxply plies of
// every game, as pgn-extract lists the positions.
size_t IndependentCount(const std::string &pgn_file, int maxply) {
  std::string command = "/usr/games/pgn-extract -s -Wepd --nofauxep '" + pgn_file + "' 2>/dev/null";
  FILE *p = popen(command.c_str(), "r");
  std::set<std::pair<std::string, std::string>> pairs;
  std::string previous;
  int ply = 0;
  char line[1024];
  while (p && fgets(line, sizeof(line), p)) {
    std::istringstream words(line);
    std::string placement, side, castle, ep;
    if (!(words >> placement >> side >> castle >> ep)) {
      previous.clear();  // the blank line between games
      continue;
    }
    std::string position = placement + " " + side + " " + castle + " " + ep;
    if (!previous.empty() && ply++ < maxply) pairs.insert({previous, position});
    if (previous.empty()) ply = 0;
    previous = position;
  }
  if (p) pclose(p);
  return pairs.size();
}

// Every record of a book file.
std::vector<BOOK_POSITION> RecordsOf(const std::string &file) {
  std::vector<BOOK_POSITION> records;
  FILE *f = fopen(file.c_str(), "rb");
  for (int index = 0; f && index < BOOK_INDEX_ENTRIES; index++) {
    long offset;
    int count = BookReadCluster(f, index, book_buffer, &offset);
    records.insert(records.end(), book_buffer, book_buffer + count);
  }
  if (f) fclose(f);
  return records;
}

// Builds in-process: "name create pgn words..."; what it printed.
std::string Create(const std::string &name, const std::string &pgn, const std::string &words) {
  StartEngineOnce();
  snprintf(buffer, BUFFER_SIZE, "%s create %s %s", name.c_str(), pgn.c_str(), words.c_str());
  testing::internal::CaptureStdout();
  CmdBook(block[0]);
  std::string out = testing::internal::GetCapturedStdout();
  // The new book becomes the main book; the tests read it from its file.
  if (book_file) fclose(book_file);
  book_file = nullptr;
  return out;
}

class BookBuild : public testing::Test {
 protected:
  TempDir dir;
  std::string File(const std::string &name) { return dir.File(name); }
  void SetUp() override { StartEngineOnce(); }
  void TearDown() override { book_sort_run_records = SORT_RUN_RECORDS; }
};

TEST_F(BookBuild, EcoBookHoldsExactlyTheDistinctMovesOfItsLines) {
  WriteAll(File("eco.pgn"), EcoWithResults());
  std::string out = Create(File("book"), File("eco.pgn"), "60");
  EXPECT_NE(out.find("found 0 errors during parsing."), std::string::npos) << out;
  size_t expected = IndependentCount(File("eco.pgn"), 60);
  EXPECT_GT(expected, 4000u);
  EXPECT_EQ(RecordsOf(File("book.bin")).size(), expected);
  EXPECT_NE(out.find("book contains " + std::to_string(expected) + " unique positions."),
            std::string::npos)
      << out;
}

TEST_F(BookBuild, EngineGamesBookHoldsExactlyTheDistinctMovesOfTheirFirstPlies) {
  std::string out = Create(File("book"), kEngineGames, "30");
  EXPECT_NE(out.find("found 0 errors during parsing."), std::string::npos) << out;
  EXPECT_EQ(RecordsOf(File("book.bin")).size(), IndependentCount(kEngineGames, 30));
}

TEST_F(BookBuild, GameOrderAndRunSizeDoNotChangeTheBook) {
  std::string pgn = EcoWithResults();
  WriteAll(File("eco.pgn"), pgn);
  std::vector<std::string> games = Games(pgn);
  std::shuffle(games.begin(), games.end(), std::mt19937(7));
  std::string shuffled;
  for (const std::string &g : games) shuffled += g;
  WriteAll(File("shuffled.pgn"), shuffled);
  mkdir(File("a").c_str(), 0700);
  mkdir(File("b").c_str(), 0700);
  mkdir(File("c").c_str(), 0700);
  Create(File("a/book"), File("eco.pgn"), "60");
  Create(File("b/book"), File("shuffled.pgn"), "60");
  book_sort_run_records = 97;  // some 300 runs: two levels of merging
  std::string out = Create(File("c/book"), File("shuffled.pgn"), "60");
  EXPECT_NE(out.find("merging sorted files (2"), std::string::npos) << out.substr(0, 2000);
  std::string a = ReadFile(File("a/book.bin"));
  EXPECT_GT(a.size(), (size_t)BOOK_MIN_FILE_BYTES);
  EXPECT_TRUE(a == ReadFile(File("b/book.bin"))) << "shuffled games";
  EXPECT_TRUE(a == ReadFile(File("c/book.bin"))) << "tiny runs";
}

// A game repeated with given result and mark; count times.
std::string Repeated(int count, const std::string &result, const std::string &moves) {
  std::string pgn;
  for (int i = 0; i < count; i++)
    pgn += "[Site \"s\"]\n[Result \"" + result + "\"]\n\n" + moves + " " + result + "\n\n";
  return pgn;
}

TEST_F(BookBuild, PlayedCountsMarksAndResultsAreMerged) {
  WriteAll(File("games.pgn"),
           Repeated(7, "1-0", "1. e4!? e5 2. Nf3") + Repeated(3, "0-1", "1. e4 e5 2. Nf3") +
               Repeated(1, "*", "1. d4 d5 2. c4?? dxc4") +
               Repeated(1, "1/2-1/2", "1. e4 c5 2. b4!") + Repeated(1, "1-0", "1. e4 c5 2. b4"));
  Create(File("book"), File("games.pgn"), "10");
  std::map<BITBOARD, uint32_t> book;
  for (const BOOK_POSITION &r : RecordsOf(File("book.bin"))) book[r.position] = r.status_played;
  EXPECT_EQ(book.size(), 9u);
  EXPECT_EQ(book[KeyOf({}, "e4")], Played(0x80 | 0x20 | 0x40 | 0x08 | 0x02, 12));
  EXPECT_EQ(book[KeyOf({"e4"}, "e5")], Played(0x80 | 0x20, 10));
  EXPECT_EQ(book[KeyOf({"d4", "d5"}, "c4")], Played(0x80 | 0x20 | 0x01, 1)) << "* is both results";
  EXPECT_EQ(book[KeyOf({"e4", "c5"}, "b4")], Played(0x80 | 0x40 | 0x08, 2));
  // Filters: played at least 11 times; lost no more than half as often as won.
  Create(File("book"), File("games.pgn"), "10 11");
  EXPECT_EQ(RecordsOf(File("book.bin")).size(), 1u) << "only e4, played 12 times";
  WriteAll(File("wl.pgn"), Repeated(1, "1-0", "1. e4") + Repeated(3, "0-1", "1. e4") +
                               Repeated(2, "1-0", "1. d4") + Repeated(3, "0-1", "1. d4"));
  std::string out = Create(File("book"), File("wl.pgn"), "10 0 50");
  std::vector<BOOK_POSITION> kept = RecordsOf(File("book.bin"));
  ASSERT_EQ(kept.size(), 1u) << out;
  EXPECT_EQ(kept[0].position, KeyOf({}, "d4")) << "won 2, lost 3 stays; won 1, lost 3 goes";
  EXPECT_NE(out.find("discarded 1 moves (win/lose=50.0%)."), std::string::npos) << out;
  // Black's replies by Black's results: e5 won 1 and lost 3, c5 won 2 and
  // lost 3; White's e4 won 6 and lost 3.
  WriteAll(File("wl_black.pgn"), Repeated(1, "0-1", "1. e4 e5") + Repeated(3, "1-0", "1. e4 e5") +
                                     Repeated(2, "0-1", "1. e4 c5") +
                                     Repeated(3, "1-0", "1. e4 c5"));
  out = Create(File("book"), File("wl_black.pgn"), "10 0 50");
  std::set<BITBOARD> black_kept;
  for (const BOOK_POSITION &r : RecordsOf(File("book.bin"))) black_kept.insert(r.position);
  EXPECT_EQ(black_kept, (std::set<BITBOARD>{KeyOf({}, "e4"), KeyOf({"e4"}, "c5")})) << out;
}

TEST_F(BookBuild, AnIllegalMoveEndsItsGameOnly) {
  WriteAll(File("bad.pgn"), "[Site \"a\"]\n[Result \"1-0\"]\n\n1. e4 e5 2. Ke3 Nc6 3. d4 1-0\n\n" +
                                Repeated(1, "0-1", "1. d4 d5"));
  std::string out = Create(File("book"), File("bad.pgn"), "10");
  EXPECT_NE(out.find("ERROR!  move 2: Ke3 is illegal (line 4)"), std::string::npos) << out;
  EXPECT_NE(out.find("parsed 4 moves (2 games)."), std::string::npos) << out;
  std::map<BITBOARD, uint32_t> book;
  for (const BOOK_POSITION &r : RecordsOf(File("book.bin"))) book[r.position] = r.status_played;
  EXPECT_EQ(book.size(), 4u);
  EXPECT_EQ(book[KeyOf({"e4"}, "e5")], Played(0x80, 1));
  EXPECT_EQ(book[KeyOf({"d4"}, "d5")], Played(0x20, 1)) << "the next game keeps its own result";
}

TEST_F(BookBuild, APercentageBookKeepsTheSuggestedPercentages) {
  WriteAll(File("pct.pgn"), Repeated(1, "1-0", "1. e4 {play 50} e5") +
                                Repeated(1, "1-0", "1. d4 {play 30}") +
                                Repeated(1, "1-0", "1. c4 {play 200}"));
  Create(File("books"), File("pct.pgn"), "10");
  std::map<BITBOARD, uint32_t> book;
  for (const BOOK_POSITION &r : RecordsOf(File("books.bin"))) book[r.position] = r.status_played;
  EXPECT_EQ(book[KeyOf({}, "e4")], Played(0x80, 50));
  EXPECT_EQ(book[KeyOf({}, "d4")], Played(0x80, 30));
  EXPECT_EQ(book[KeyOf({}, "c4")], Played(0x80, 100)) << "a percentage above 100 is 100";
  EXPECT_EQ(book[KeyOf({"e4"}, "e5")], Played(0x80, 0));
}

TEST_F(BookBuild, FenTagsStartTheirOwnGameOnly) {
  // The tag's text is never a command: no book named after it is built.
  WriteAll(File("fen.pgn"),
           "[Site \"a\"]\n[Result \"0-1\"]\n[FEN \"4k3/8/8/8/8/8/4P3/4K3 b - - 0 1\"]\n\n"
           "1... Kd7 2. e4 0-1\n\n"
           "[Site \"b\"]\n[Result \"1-0\"]\n\n1. e4 e5 1-0\n\n"
           "[Site \"c\"]\n[Result \"1-0\"]\n[FEN \"create " +
               File("fen.pgn") + " 10\"]\n\n1. d4 1-0\n\n");
  std::string out = Create(File("book"), File("fen.pgn"), "10");
  EXPECT_NE(out.find("found 0 errors during parsing."), std::string::npos) << out;
  EXPECT_EQ(RecordsOf(File("book.bin")).size(), 5u) << out;
  EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"book.bin", "fen.pgn"}));
  EXPECT_EQ(initial_position[0], 0);
}

TEST_F(BookBuild, AFailedBuildKeepsTheOldBookAndLeavesNoFilesBehind) {
  const std::string old_book = BookImage(Records({{{}, "e4", Played(0x80, 10)}}));
  WriteAll(File("book.bin"), old_book);
  WriteAll(File("eco.pgn"), EcoWithResults());
  WriteAll(File("empty.pgn"), "[Site \"x\"]\n\n");
  WriteAll(File("small.pgn"), Repeated(20, "1-0", "1. e4 e5 2. Nf3 Nc6"));
  const std::vector<std::string> files = {"book.bin", "eco.pgn", "empty.pgn", "small.pgn"};
  struct {
    const char *what;
    std::string input, limits, message;
  } cases[] = {
      {"missing PGN", "book create nothing.pgn 60\n", "", "file nothing.pgn does not exist."},
      {"empty PGN", "book create empty.pgn 60\n", "", "ERROR - empty input PGN file"},
      // File sizes in blocks of 512 bytes: the eco run of some 250 kB, then
      // the 128 kB index of a small book, do not fit.
      {"full disk for the runs", "book create eco.pgn 60\n", "-f 300", "disk probably full"},
      {"full disk for the book", "book create small.pgn 60\n", "-f 200", "disk probably full"},
      // Address space in kB: the engine runs in some 12 MB, the sort buffer takes 40.
      {"no memory", "book create eco.pgn 60\n", "-v 30000", "Unable to malloc() sort buffer"},
  };
  for (auto &c : cases) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    if (c.limits.rfind("-v", 0) == 0) continue;  // the sanitizers need more address space
#endif
    RUN_RESULT r = RunIn(dir, c.input + "go\nquit\n", c.limits);
    EXPECT_NE(r.out.find(c.message), std::string::npos) << c.what << "\n" << r.out;
    EXPECT_TRUE(ReadFile(File("book.bin")) == old_book) << c.what;
    std::vector<std::string> left;
    for (const std::string &f : FilesIn(dir.path()))
      if (f.rfind("log.", 0) && f.rfind("game.", 0)) left.push_back(f);
    EXPECT_EQ(left, files) << c.what;
    if (r.status == 0) {
      EXPECT_NE(r.out.find("book moves {e4}"), std::string::npos) << c.what;
    }
  }
}

TEST_F(BookBuild, TheNewBookIsOnDiskBeforeItReplacesTheOldOne) {
  WriteAll(File("book.bin"), BookImage(Records({{{}, "e4", Played(0x80, 10)}})));
  WriteAll(File("small.pgn"), Repeated(2, "1-0", "1. d4 d5"));
  PROGRAM_SETUP setup;
  const char *asan = getenv("ASAN_OPTIONS");
  setup.env = {"TMPDIR=" + dir.path(), "LD_PRELOAD=" SYNC_LOG_PRELOAD,
               "SYNC_LOG=" + File("sync.log"),
               // The sanitizer's runtime need not come first: the log library does.
               "ASAN_OPTIONS=" + std::string(asan ? asan : "") + ":verify_asan_link_order=0"};
  RUN_RESULT r = RunProgram(dir.path(), "book create small.pgn 10\nquit\n", setup);
  ASSERT_NE(r.out.find("book contains 2 unique positions."), std::string::npos) << r.out;
  // "rename book.bin.XXXXXX book.bin", after an fsync of that file.
  const std::string log = ReadFile(File("sync.log"));
  std::smatch m;
  ASSERT_TRUE(
      std::regex_search(log, m, std::regex("(^|\\n)rename (book\\.bin\\.\\w+) book\\.bin\\n")))
      << log;
  const std::string synced =
      "fsync " + std::filesystem::canonical(dir.path()).string() + "/" + m[2].str() + "\n";
  EXPECT_NE(log.substr(0, (size_t)m.position(2)).find(synced), std::string::npos) << log;
}

TEST_F(BookBuild, ABuildEndedByASignalLeavesNoFilesBehind) {
  std::string eco = EcoWithResults(), pgn;
  for (int i = 0; i < 40; i++) pgn += eco;  // a build of a second or more
  WriteAll(File("big.pgn"), pgn);
  WriteAll(File("in.txt"), "book create big.pgn 60\nquit\n");
  // The signal comes once the build's temporary book exists.
  WriteAll(File("stop.sh"),
           "export HOME=\"$PWD\" TMPDIR=\"$PWD\"\n" VARKEL_BINARY
           " < in.txt > out.txt 2>&1 &\np=$!\n"
           "for i in $(seq 3000); do ls book.bin.* >/dev/null 2>&1 && break; sleep 0.01; done\n"
           "kill -TERM $p\nwait $p\n");
  int status = std::system(("cd '" + dir.path() + "' && sh stop.sh 2>/dev/null").c_str());
  EXPECT_NE(status, 0) << "ended by the signal";
  unlink(File("stop.sh").c_str());
  EXPECT_EQ(ReadFile(File("out.txt")).find("unique positions"), std::string::npos);
  std::vector<std::string> left;
  for (const std::string &f : FilesIn(dir.path()))
    if (f.rfind("log.", 0) && f.rfind("game.", 0)) left.push_back(f);
  EXPECT_EQ(left, (std::vector<std::string>{"big.pgn", "in.txt", "out.txt"}));
}

}  // namespace
