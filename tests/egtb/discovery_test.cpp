// Discovery: file names on the path, the man count found, size checks of raw
// and compressed files, split extents and reads far into large files.
#include "egtb/discovery.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "egtb/cache.h"
#include "egtb/probe.h"
#include "egtb/registry.h"
#include "support/emd_writer.h"
#include "support/program.h"
#include "tb_fixture.h"

namespace {

namespace fs = std::filesystem;

// Checks how IInitializeTb() turns a path list into registered table files. The tests fill
// temporary directories with copied, sparse or encoded files, call IInitializeTb(), and compare
// the man count it returns and the paths, extents and decoders left in rgtbdDesc. That registry is
// global, so an assertion on it speaks of the latest initialisation. Files of a wrong size or form
// are tried in a death test, because the call then ends the process. The last test goes on to
// probe values through the files it registered.
constexpr uint64_t GIB2 = uint64_t{1} << 31;
constexpr int KRK = 4, KQKR = 19, KRNKNN = 151, KBNPKB = 400, KPPKPP = 201, KNKN = 8;

void Copy(const std::string &name, const TempDir &to) {
  fs::copy_file(RawThreeManDir() + "/" + name, to.File(name));
}

// StoredSide() picks the side whose file serves the request, so both sides of a colour-symmetric
// table lead to one path. The result is null for an extent that is not registered; a caller that
// builds a std::string from it must know the file was found.
const char *PathOf(int id, int side, int extent = 0) {
  return rgtbdDesc[id].path[StoredSide(id, side)][extent].load();
}

// One directory grows step by step and is scanned again by each call. The result is the man count
// of the largest table, not the number of files; a null path and an empty directory both give 0.
TEST(Discovery, ReportsTheMenOfTheLargestTableFound) {
  TempDir dir;
  EXPECT_EQ(IInitializeTb(nullptr), 0);
  EXPECT_EQ(IInitializeTb(dir.path().c_str()), 0);
  Copy("krk.nbw", dir);
  EXPECT_EQ(IInitializeTb(dir.path().c_str()), 3);
  SparseFile(dir.File("kqkr.nbb"), 1649196);
  EXPECT_EQ(IInitializeTb(dir.path().c_str()), 4);
  SparseFile(dir.File("kppkp.nbw"), 84219361);
  EXPECT_EQ(IInitializeTb(dir.path().c_str()), 5);
  // A 16-bit table: 1917741812 entries of two bytes make 3835483624 bytes.
  SparseFile(dir.File("kppkpp.nbw"), 2 * uint64_t{1917741812});
  EXPECT_EQ(IInitializeTb(dir.path().c_str()), 6);
  EXPECT_TRUE(FRegistered(KPPKPP, 1));  // a colour-symmetric table reads side 1 from side 0
  EXPECT_TRUE(FRegistered(KQKR, 1));
  EXPECT_FALSE(FRegistered(KQKR, 0));
}

// Each side is searched for by itself: white is in both directories and comes from the first,
// black is only in the second and comes from there.
TEST(Discovery, SearchesEveryDirectoryOfTheListInOrder) {
  TempDir first, second;
  Copy("krk.nbw", first);
  Copy("krk.nbw", second);
  Copy("krk.nbb", second);
  // Both separators are mixed, and the list also holds a missing directory and an empty entry;
  // neither may stop the search.
  const std::string list = "/nonexistent;" + first.path() + ",," + second.path();
  EXPECT_EQ(IInitializeTb(list.c_str()), 3);
  EXPECT_EQ(std::string(PathOf(KRK, 0)), first.File("krk.nbw"));  // the first directory wins
  EXPECT_EQ(std::string(PathOf(KRK, 1)), second.File("krk.nbb"));
}

TEST(Discovery, PrefersTheRawFileAndFindsEveryCompressedName) {
  TempDir dir;
  Copy("krk.nbw", dir);
  WriteBytes(dir.File("krk.nbw.emd"), EncodeEmd(ReadBytes(dir.File("krk.nbw"))));
  // The compressed black side is stored under the name without a dot before nbb, the white one
  // above with it.
  WriteBytes(dir.File("krknbb.emd"), EncodeEmd(ReadBytes(RawThreeManDir() + "/krk.nbb")));
  ASSERT_EQ(IInitializeTb(dir.path().c_str()), 3);
  EXPECT_EQ(std::string(PathOf(KRK, 0)), dir.File("krk.nbw"));
  // The null decoder shows that the side is read raw, although a compressed file of the same side
  // lies beside it.
  EXPECT_EQ(rgtbdDesc[KRK].decoder[0][0], nullptr);
  EXPECT_EQ(std::string(PathOf(KRK, 1)), dir.File("krknbb.emd"));
  EXPECT_NE(rgtbdDesc[KRK].decoder[1][0], nullptr);
}

TEST(Discovery, AColourSymmetricTableIsLookedForUnderItsWhiteSideOnly) {
  TempDir dir;
  SparseFile(dir.File("knkn.nbb"), 1603202);
  EXPECT_EQ(IInitializeTb(dir.path().c_str()), 0);
  SparseFile(dir.File("knkn.nbw"), 1603202);
  EXPECT_EQ(IInitializeTb(dir.path().c_str()), 4);
  EXPECT_TRUE(FRegistered(KNKN, 1));
}

using DiscoveryDeathTest = testing::Test;

TEST_F(DiscoveryDeathTest, BadFilesEndTheProgram) {
  struct Case {
    const char *what, *name;
    std::function<void(const std::string &)> make;
    const char *message;
  };
  // The message is a regular expression looked for in the child's output. After "corrupted" come
  // the entries of a full extent, those of the last extent and those found; an unsplit side has
  // the first two equal. A 16-bit file counts half its bytes, rounded down: 2 * 2602976160 - 1
  // bytes give 2602976159.
  const Case cases[] = {
      {"raw 8-bit one byte short", "krk.nbw", [](auto &p) { SparseFile(p, 27029); },
       "krk.nbw corrupted 27030 27030 27029"},
      {"raw 16-bit of an odd size", "krnknn.nbb",
       [](auto &p) { SparseFile(p, 2 * uint64_t{2602976160} - 1); },
       "krnknn.nbb corrupted 2602976160 2602976160 2602976159"},
      {"raw 16-bit one entry long", "krnknn.nbb",
       [](auto &p) { SparseFile(p, 2 * uint64_t{2602976160} + 2); },
       "krnknn.nbb corrupted 2602976160 2602976160 2602976161"},
      {"compressed of the wrong length", "kqk.nbw.emd",
       [](auto &p) { WriteBytes(p, EncodeEmd(std::vector<uint8_t>(25630, 0))); },
       "kqk.nbw.emd corrupted 25629 25629 25630"},
      {"compressed with a broken header", "kqk.nbw.emd",
       [](auto &p) {
         std::vector<uint8_t> f = EncodeEmd(std::vector<uint8_t>(25629, 0));
         // One flipped bit in the last header byte leaves the length and the data as they were, so
         // only the header can cause the failure.
         f[HeaderSize(f) - 1] ^= 1;
         WriteBytes(p, f);
       },
       "Unable to read .*kqk.nbw.emd - file broken"},
      {"compressed in blocks of 4096", "kqk.nbw.emd",
       [](auto &p) {
         // The 12 is the block size as a power of two: 2^12 = 4096, the number in the message.
         WriteBytes(p, EncodeEmd(std::vector<uint8_t>(25629, 0), {12, false, true}));
       },
       "kqk.nbw.emd: Unsupported block size 4096"},
      // A split side: every extent but the last holds 2^31 entries.
      {"split extent cut to the remainder", "kbnpkb.0.nbw",
       [](auto &p) { SparseFile(p, 16186823401 - 7 * GIB2); },
       "kbnpkb.0.nbw corrupted 2147483648 1154437865 1154437865"},
      {"last split extent full", "kbnpkb.7.nbw", [](auto &p) { SparseFile(p, GIB2); },
       "kbnpkb.7.nbw corrupted 2147483648 1154437865 2147483648"},
  };
  for (const Case &c : cases) {
    TempDir dir;
    // Extents 0 to 6 must exist with their full size, or the search would end before it reached
    // the bad extent 7.
    if (std::string(c.name).find("kbnpkb.7") != std::string::npos)
      for (int e = 0; e < 7; e++)
        SparseFile(dir.File("kbnpkb." + std::to_string(e) + ".nbw"), GIB2);
    c.make(dir.File(c.name));
    // The messages go to standard output; the death test reads standard error.
    EXPECT_EXIT((dup2(2, 1), IInitializeTb(dir.path().c_str())), testing::ExitedWithCode(1),
                c.message)
        << c.what;
  }
}

// Extents are looked for in order; the first missing one ends the side in
// that directory, and a later directory may add it.
TEST(SplitTables, ExtentsAreRegisteredInOrderAcrossDirectories) {
  TempDir first, second;
  SparseFile(first.File("kbnpkb.0.nbw"), GIB2);
  // Extent 2 lies beyond the gap left by extent 1, so it stays unregistered in both calls: the
  // first directory stops at 1, and the second adds 1 but has no 2.
  SparseFile(first.File("kbnpkb.2.nbw"), GIB2);
  SparseFile(second.File("kbnpkb.1.nbw"), GIB2);
  EXPECT_EQ(IInitializeTb(first.path().c_str()), 6);
  EXPECT_NE(PathOf(KBNPKB, 0, 0), nullptr);
  EXPECT_EQ(PathOf(KBNPKB, 0, 1), nullptr);
  EXPECT_EQ(PathOf(KBNPKB, 0, 2), nullptr);
  EXPECT_EQ(IInitializeTb((first.path() + ";" + second.path()).c_str()), 6);
  EXPECT_NE(PathOf(KBNPKB, 0, 1), nullptr);
  EXPECT_EQ(PathOf(KBNPKB, 0, 2), nullptr);
}

// Values at their true positions far into large files: the last extent of a
// split side, and the last entry of a one-file 16-bit side of 5.4 GB.
TEST(LargeFiles, ReadFarPastFourGigabytes) {
  TempDir dir;
  // The extent is the index divided by 2^31 and the offset is the remainder, here 7 and 1000000.
  const INDEX split_index = 7 * GIB2 + 1000000;  // extent 7, 15 GB into the side
  for (int e = 0; e < 7; e++)
    SparseFile(dir.File("kbnpkb." + std::to_string(e) + ".nbw"), GIB2, {{12345, 126}});
  SparseFile(dir.File("kbnpkb.7.nbw"), 16186823401 - 7 * GIB2, {{1000000, 125}});
  const uint64_t last = 2723107830 - 1;
  // The entry is little-endian: 0x34 then 0x82 read as 0x8234, which is -32204 as a signed 16-bit
  // number. Its bytes start at 5446215658, beyond 32-bit offsets.
  SparseFile(dir.File("krnknn.nbw"), 2 * (last + 1), {{2 * last, 0x34}, {2 * last + 1, 0x82}});
  ASSERT_EQ(UseTables(dir.path()), 6);
  EXPECT_EQ(L_TbtProbeTable(KBNPKB, 0, split_index), TbValueOfByte(125));
  EXPECT_EQ(L_TbtProbeTable(KBNPKB, 0, 3 * GIB2 + 12345), TbValueOfByte(126));
  // The neighbour of a written byte is an unwritten zero, so a read that is off by one entry would
  // show.
  EXPECT_EQ(L_TbtProbeTable(KBNPKB, 0, 3 * GIB2 + 12346), 0);
  EXPECT_EQ(L_TbtProbeTable(KBNPKB, 0, 16186823401), TB_NO_VALUE);  // past the end
  EXPECT_EQ(L_TbtProbeTable(KRNKNN, 0, last), (int)(int16_t)0x8234);
  EXPECT_EQ(L_TbtProbeTable(KRNKNN, 0, last - 1), 0);
  EXPECT_EQ(L_TbtProbeTable(KBNPKB, 1, 5), TB_NO_VALUE);  // side not registered
  EXPECT_TRUE(FRegistered(KBNPKB, 0));
}

}  // namespace
