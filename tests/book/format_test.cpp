// The book file format: the converters, the whole-file check made at open,
// and the bounds every cluster lookup applies to what the file says.
#include <cmath>

#include "book_fixture.h"

namespace {

// Byte i holds i + 1, so a value shows which bytes it came from and in what order: the first eight
// must read as 0x0807060504030201, lowest byte first. The offsets 0, 8 and 12 are those of a
// record's position, status_played and learn.
TEST(BookFormat, ConvertersAreLittleEndianOnEveryHost) {
  unsigned char record[16];
  for (int i = 0; i < 16; i++) record[i] = (unsigned char)(i + 1);
  EXPECT_EQ(BookIn64(record), 0x0807060504030201ULL);
  EXPECT_EQ((uint32_t)BookIn32(record + 8), 0x0C0B0A09u);
  float learn = BookIn32f(record + 12);
  // The float is compared by its bits, since a comparison of values would not show that each byte
  // landed in its place.
  uint32_t bits;
  memcpy(&bits, &learn, 4);
  EXPECT_EQ(bits, 0x100F0E0Du);
  EXPECT_EQ(0, memcmp(BookOut64(0x0807060504030201ULL), record, 8));
  EXPECT_EQ(0, memcmp(BookOut32(0x0C0B0A09), record + 8, 4));
  EXPECT_EQ(0, memcmp(BookOut32f(learn), record + 12, 4));
}

TEST(BookFormat, VersionWordIsNeverOlderThanTheFormat) {
  EXPECT_GE(BookVersionWord(), BOOK_MIN_VERSION);
}

// A sound file with one cluster at 131072 holding n records.
std::string OneCluster(int n) {
  // The keys 1 to n ascend and all fall under index value 0, the one ReadCluster looks up. Record
  // i has position i + 1, so a reader can tell which record it got.
  std::vector<BOOK_POSITION> records;
  for (int i = 0; i < n; i++) records.push_back({(BITBOARD)(i + 1), Played(0x80, 1), 0.0f});
  return BookImage(records);
}

TEST(BookFormat, OpenRefusesFilesWhoseIndexDoesNotFit) {
  StartEngineOnce();
  std::string sound = OneCluster(2);
  struct {
    const char *what;
    std::string bytes;
    BOOK_CHECK expected;
  } cases[] = {
      {"sound", sound, BOOK_SOUND},
      {"empty book", BookImage({}), BOOK_SOUND},
      {"too short for the version", std::string(BOOK_INDEX_BYTES + 2, '\xff'), BOOK_UNSOUND},
      {"only a version word", std::string("\x11\x00\x14\x00", 4), BOOK_UNSOUND},
      {"entry inside the index", sound, BOOK_UNSOUND},
      {"entry past the end", sound, BOOK_UNSOUND},
      {"negative entry", sound, BOOK_UNSOUND},
      {"entries descending", sound, BOOK_UNSOUND},
      {"version 20.16", sound, BOOK_TOO_OLD},
      {"version 21.0", sound, BOOK_SOUND},
  };
  // The rows are patched by their number in the table: a row inserted above them shifts these
  // indexes, and the wrong case would be damaged.
  PutWord(cases[4].bytes, 0, 4096);
  // The file's size is the first offset past its last byte, the smallest entry that is beyond the
  // end.
  PutWord(cases[5].bytes, 0, (int)sound.size());
  PutWord(cases[6].bytes, 0, -7);
  // Both offsets lie between the index and the end of the file, so only their order is wrong:
  // entry 5 points 8 bytes beyond entry 9.
  PutWord(cases[7].bytes, 4 * 5, BOOK_INDEX_BYTES + 8);
  PutWord(cases[7].bytes, 4 * 9, BOOK_INDEX_BYTES);
  // The version word is the last four bytes, major number in the upper 16 bits and minor in the
  // lower.
  PutWord(cases[8].bytes, sound.size() - 4, 20 << 16 | 16);
  PutWord(cases[9].bytes, sound.size() - 4, 21 << 16);
  for (auto &c : cases) {
    FILE *f = tmpfile();
    fwrite(c.bytes.data(), 1, c.bytes.size(), f);
    testing::internal::CaptureStdout();
    EXPECT_EQ(BookFileCheck(f, "book.bin", 1), c.expected) << c.what;
    testing::internal::GetCapturedStdout();
    fclose(f);
  }
}

// Reads the cluster of index value 0 from a file holding bytes.
int ReadCluster(const std::string &bytes, long *offset) {
  // The records land in the shared book_buffer, where the caller can inspect them after the file
  // is closed. The write leaves the file at its end, so the lookup has to seek for itself.
  FILE *f = tmpfile();
  fwrite(bytes.data(), 1, bytes.size(), f);
  testing::internal::CaptureStdout();
  int count = BookReadCluster(f, 0, book_buffer, offset);
  testing::internal::GetCapturedStdout();
  fclose(f);
  return count;
}

TEST(BookFormat, LookupChecksCountAndExtentAgainstTheFile) {
  StartEngineOnce();
  std::string sound = OneCluster(3);
  long offset;
  EXPECT_EQ(ReadCluster(sound, &offset), 3);
  EXPECT_EQ(offset, BOOK_INDEX_BYTES);
  EXPECT_EQ(book_buffer[2].position, 3u);
  // A cluster starts with its count word, and the records follow. With three records the file ends
  // 4 + 48 + 4 = 56 bytes after the index, while a count of 4 would need 4 + 64 = 68.
  const long count_at = BOOK_INDEX_BYTES;
  struct {
    const char *what;
    int count;
  } bad_counts[] = {{"negative", -1},
                    {"huge", 0x7fffffff},
                    {"over the buffer", 8001},
                    {"past the version word", 4}};
  for (auto &c : bad_counts) {
    std::string bytes = sound;
    PutWord(bytes, count_at, c.count);
    EXPECT_EQ(ReadCluster(bytes, &offset), 0) << c.what;
    EXPECT_EQ(offset, -1) << c.what;
  }
  // A file cut inside the cluster, and one cut by its version word only: the
  // last record then ends the file where the version word belongs.
  EXPECT_EQ(ReadCluster(sound.substr(0, sound.size() - 20), &offset), 0);
  EXPECT_EQ(ReadCluster(sound.substr(0, sound.size() - 4), &offset), 0);
  EXPECT_EQ(offset, -1);
}

TEST(BookFormat, ALearnedValueThatIsNoNumberReadsAsZero) {
  StartEngineOnce();
  std::string bytes = OneCluster(2);
  // The learn value of the first record: 4 bytes of count, then 12 bytes of position and
  // status_played.
  const size_t learn_at = BOOK_INDEX_BYTES + 4 + 12;
  memcpy(&bytes[learn_at], "\x00\x00\xc0\x7f", 4);                      // NaN
  memcpy(&bytes[learn_at + BOOK_RECORD_BYTES], "\x00\x00\x80\x7f", 4);  // +infinity
  long offset;
  // A bad learned value does not cost the cluster its records: both are still returned.
  ASSERT_EQ(ReadCluster(bytes, &offset), 2);
  EXPECT_EQ(book_buffer[0].learn, 0.0f);
  EXPECT_EQ(book_buffer[1].learn, 0.0f);
}

TEST(BookFormat, AKeyNamesAMoveAndItsPositionsCluster) {
  StartEngineOnce();
  int side;
  TREE *start = PositionAfter({}, &side);
  BITBOARD e4 = KeyOf({}, "e4"), d4 = KeyOf({}, "d4");
  // The keys differ by move yet share an index value, so one cluster read finds all the book moves
  // of a position.
  EXPECT_NE(e4, d4);
  EXPECT_EQ(BookIndexValue(e4), BookIndexValue(start->pos.hash_key));
  EXPECT_EQ(BookIndexValue(d4), BookIndexValue(start->pos.hash_key));
  // The same position reached by another order has the same keys.
  EXPECT_EQ(KeyOf({"Nf3", "Nf6", "d4"}, "d5"), KeyOf({"d4", "Nf6", "Nf3"}, "d5"));
}

}  // namespace
