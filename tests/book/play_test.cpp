// The book in the running program: book moves played and reported, learning
// after a scripted game, the book command, and damaged book files.
#include "book_fixture.h"

namespace {

// The bytes of the learned value of every record, by key.
std::vector<std::pair<BITBOARD, float>> LearnedValues(const std::string &file) {
  std::vector<std::pair<BITBOARD, float>> values;
  FILE *f = fopen(file.c_str(), "rb");
  for (int index = 0; f && index < BOOK_INDEX_ENTRIES; index++) {
    long offset;
    int count = BookReadCluster(f, index, book_buffer, &offset);
    for (int i = 0; i < count; i++)
      values.push_back({book_buffer[i].position, book_buffer[i].learn});
  }
  if (f) fclose(f);
  return values;
}

TEST(BookPlay, GoFromTheStartPlaysAndReportsTheBookMove) {
  StartEngineOnce();
  TempDir dir;
  WriteAll(dir.File("book.bin"),
           BookImage(Records({{{}, "e4", Played(0x80, 10)}, {{"e4"}, "c5", Played(0x20, 7)}})));
  std::string out = RunIn(dir, "go\nquit\n").out;
  EXPECT_NE(out.find("book moves {e4}"), std::string::npos) << out;
  EXPECT_NE(out.find("book   0.0s    100%    e4 c5"), std::string::npos) << out;
  EXPECT_NE(out.find("White(1): e4"), std::string::npos) << out;
  out = RunIn(dir, "xboard\nprotover 2\nnew\ngo\nping 1\nquit\n").out;
  EXPECT_NE(out.find("move e4\n"), std::string::npos) << out;
}

TEST(BookPlay, AScriptedGameLearnsIntoExactlyThePlayedRecordsAndClearZeroesThem) {
  StartEngineOnce();
  TempDir dir;
  // The engine plays White: e4 (d4 is the other choice), then Nf3, then it is
  // out of book; the game is won, and learning follows the result.
  std::vector<BOOK_LINE> lines = {{{}, "e4", Played(0x80, 10)},
                                  {{}, "d4", Played(0x80, 9)},
                                  {{"e4", "e5"}, "Nf3", Played(0x80, 10)},
                                  {{"e4"}, "e5", Played(0x20, 10)},
                                  {{"d4"}, "d5", Played(0x20, 10)}};
  WriteAll(dir.File("book.bin"), BookImage(Records(lines)));
  std::string out = RunIn(dir, "book width 1\nsd 3\ngo\ne5\nNc6\na6\nresult 1-0\nquit\n").out;
  EXPECT_NE(out.find("White(2): Nf3"), std::string::npos) << out;
  EXPECT_NE(out.find("LearnBook() executed"), std::string::npos) << out;
  std::vector<BITBOARD> played = {KeyOf({}, "e4"), KeyOf({"e4", "e5"}, "Nf3")};
  int changed = 0;
  for (auto &[key, learn] : LearnedValues(dir.File("book.bin"))) {
    bool was_played = std::find(played.begin(), played.end(), key) != played.end();
    EXPECT_EQ(learn != 0.0f, was_played) << std::hex << key;
    changed += learn != 0.0f;
  }
  EXPECT_EQ(changed, 2);
  RunIn(dir, "learn clear\nquit\n");
  for (auto &[key, learn] : LearnedValues(dir.File("book.bin"))) EXPECT_EQ(learn, 0.0f) << key;
}

TEST(BookPlay, BookOffAndOnSwitchTheBook) {
  StartEngineOnce();
  TempDir dir;
  WriteAll(dir.File("book.bin"), BookImage(Records({{{}, "e4", Played(0x80, 10)}})));
  std::string out = RunIn(dir, "book off\nsd 1\ngo\nbook on\nnew\ngo\nquit\n").out;
  size_t off = out.find("book file disabled.");
  size_t on = out.find("book file enabled.");
  ASSERT_NE(off, std::string::npos) << out;
  ASSERT_NE(on, std::string::npos) << out;
  EXPECT_EQ(out.find("book moves {e4}"), out.rfind("book moves {e4}")) << "only after book on";
  EXPECT_GT(out.find("book moves {e4}"), on) << out;
  out = RunIn(dir, "book\nbook mask\nbook random\nbook random 2\nbook width 3\nquit\n").out;
  EXPECT_NE(out.find("usage:  book [option] [filename] [maxply] [minplay]"), std::string::npos);
  EXPECT_NE(out.find("usage:  book mask accept|reject value"), std::string::npos);
  EXPECT_NE(out.find("usage:  book random <n>"), std::string::npos);
  EXPECT_NE(out.find("valid options are 0-1."), std::string::npos);
  EXPECT_NE(out.find("choose from 3 best moves."), std::string::npos);
}

// Files cut short or changed at random never crash the engine; it plays a
// legal game from them and exits normally.
TEST(BookPlay, DamagedBookFilesAreSurvived) {
  StartEngineOnce();
  TempDir dir;
  std::vector<BOOK_LINE> lines;
  for (const char *m : {"e4", "d4", "c4", "Nf3", "g3", "b3"})
    lines.push_back({{}, m, Played(0x80, 5)});
  for (const char *m : {"e5", "c5", "e6", "c6"}) lines.push_back({{"e4"}, m, Played(0x20, 5)});
  const std::string sound = BookImage(Records(lines));
  srand(11);
  for (int trial = 0; trial < 12; trial++) {
    std::string bytes = sound;
    if (trial % 3 == 0) bytes.resize(rand() % bytes.size());
    for (int i = 0; i < 40; i++) {
      // Offsets, counts and keys: the index and the cluster words.
      size_t at = rand() % 2 ? BOOK_INDEX_BYTES + rand() % (bytes.size() - BOOK_INDEX_BYTES + 1)
                             : rand() % BOOK_INDEX_BYTES;
      if (at < bytes.size()) bytes[at] = (char)rand();
    }
    WriteAll(dir.File("book.bin"), bytes);
    WriteAll(dir.File("books.bin"), bytes);
    std::string out = RunIn(dir, "sd 2\ngo\ne5\nlearn clear\nquit\n").out;
    EXPECT_NE(out.find("White(2):"), std::string::npos) << trial << out;
    EXPECT_LE(ReadFile(dir.File("book.bin")).size(), bytes.size())
        << "nothing written past the end";
  }
}

}  // namespace
