// The block cache: stored bytes on the tablebase scale, cache sizes, reads
// that fail, and many threads reading at once.
#include "egtb/cache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <thread>
#include <vector>

#include "egtb/probe.h"
#include "egtb/registry.h"
#include "globals.h"
#include "support/program.h"
#include "tb_fixture.h"

namespace {

TEST(StoredBytes, MapToTheTablebaseScale) {
  const std::pair<int, int> rows[] = {
      {0, 0},        {1, 32641},   {126, 32766},   {127, TB_NO_VALUE},
      {-128, 32640}, {-1, -32641}, {-126, -32766}, {-127, -32640}};
  for (auto [byte, value] : rows) EXPECT_EQ(TbValueOfByte(byte), value) << byte;
}

// Legal positions of kqk and krk with white to move, a few thousand of them,
// with the probe's score read through a large cache.
struct Sample {
  int kind, wk, bk, man, wtm, score;
};
// Draws score 0 for both sides while samples are read.
std::vector<Sample> Samples() {
  draw_score[black] = draw_score[white] = 0;
  static const std::vector<Sample> samples = [] {
    UseTables(RawThreeManDir());
    std::vector<Sample> s;
    std::mt19937 random(12);
    while (s.size() < 4000) {
      Sample x{pawn + (int)(random() % 5), (int)(random() % 64), (int)(random() % 64),
               (int)(random() % 64),       (int)(random() % 2),  0};
      if (!LegalWithMan(x.wtm, x.wk, x.bk, x.kind, x.man)) continue;
      x.score = ProbeScore(PositionTree(x.wk, x.bk, {{x.kind, x.man}}), x.wtm);
      if (x.score != NO_SCORE) s.push_back(x);
    }
    return s;
  }();
  return samples;
}

int Probe(const Sample &x) {
  return ProbeScore(PositionTree(x.wk, x.bk, {{x.kind, x.man}}), x.wtm);
}

TEST(CacheSize, TooSmallForOneEntryIsNoCache) {
  const std::vector<Sample> samples = Samples();
  const struct {
    size_t bytes;
    int result, entries;
  } sizes[] = {{0, 0, 0},
               {31, 0, 0},
               {32, 0, 0},
               {TB_ENTRY_COST - 1, 0, 0},
               {TB_ENTRY_COST, 1, 1},
               {3 * TB_ENTRY_COST + 5, 1, 3},
               {1 << 20, 1, 126}};
  for (const auto &s : sizes) {
    std::vector<unsigned char> buffer(s.bytes + 1);
    EXPECT_EQ(FTbSetCacheSize(buffer.data(), s.bytes), s.result) << s.bytes;
    EXPECT_EQ(ctbcTbCache, s.entries) << s.bytes;
    for (int i = 0; i < 200; i++)
      EXPECT_EQ(ProbeScore(
                    PositionTree(samples[i].wk, samples[i].bk, {{samples[i].kind, samples[i].man}}),
                    samples[i].wtm),
                s.entries ? samples[i].score : NO_SCORE)
          << s.bytes;
  }
  UseTables(RawThreeManDir());  // the blocks above are gone
}

// One entry: every read of another chunk evicts it, and the answers stay right.
TEST(CacheSize, OneEntryEvictsOnEveryOtherChunk) {
  const std::vector<Sample> samples = Samples();
  std::vector<unsigned char> buffer(TB_ENTRY_COST);
  ASSERT_EQ(FTbSetCacheSize(buffer.data(), buffer.size()), 1);
  for (const Sample &x : samples) ASSERT_EQ(Probe(x), x.score);
  UseTables(RawThreeManDir());
}

// Two entries, three chunks read A, B, A, C: C takes the place of B, the
// least recently used, which is then read from the file again.
TEST(CacheEviction, TheLeastRecentlyUsedEntryGoes) {
  TempDir dir;
  for (const char *name : {"kqk.nbw", "kqk.nbb"})
    std::filesystem::copy_file(RawThreeManDir() + "/" + name, dir.File(name));
  ASSERT_EQ(UseTables(dir.path(), 2 * TB_ENTRY_COST), 3);
  ASSERT_EQ(ctbcTbCache, 2);
  const int id = IDescFindByName("kqk");
  ASSERT_GT(id, 0);
  // In each of the first three chunks, the first byte that holds a value.
  const std::string bytes = ReadFile(dir.File("kqk.nbw"));
  ASSERT_GE(bytes.size(), 3 * TB_CHUNK_BYTES);
  unsigned offset[3];
  int value[3];
  for (unsigned chunk = 0; chunk < 3; chunk++) {
    offset[chunk] = 0;
    while (bytes[chunk * TB_CHUNK_BYTES + offset[chunk]] == 127) offset[chunk]++;
    value[chunk] = (signed char)bytes[chunk * TB_CHUNK_BYTES + offset[chunk]];
  }
  for (unsigned chunk : {0, 1, 0, 2})
    ASSERT_EQ(TbtProbeTable(id, 0, chunk, offset[chunk]), value[chunk]) << chunk;
  std::filesystem::remove(dir.File("kqk.nbw"));
  VTbCloseFiles();
  EXPECT_EQ(TbtProbeTable(id, 0, 0, offset[0]), value[0]) << "A, used after B, stays";
  EXPECT_EQ(TbtProbeTable(id, 0, 2, offset[2]), value[2]) << "C, the newest, stays";
  EXPECT_EQ(TbtProbeTable(id, 0, 1, offset[1]), TB_NO_VALUE) << "B went";
  UseTables(RawThreeManDir());
}

// Eight threads read at once through caches of one, three and many entries,
// raw and compressed files. With fewer entries than threads a read may find
// every entry busy and answer nothing, but never a wrong value.
class CacheThreads : public testing::TestWithParam<bool> {};

TEST_P(CacheThreads, EightThreadsReadTheSameValues) {
  const std::vector<Sample> samples = Samples();
  ASSERT_EQ(UseTables(GetParam() ? CompressedThreeManDir() : RawThreeManDir()), 3);
  for (size_t entries : {1, 3, 126}) {
    std::vector<unsigned char> buffer(entries * TB_ENTRY_COST);
    ASSERT_EQ(FTbSetCacheSize(buffer.data(), buffer.size()), 1);
    std::atomic<int> wrong{0}, answered{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; t++)
      threads.emplace_back([&, t] {
        TREE *tree = new TREE();
        for (size_t i = t; i < samples.size() * 2; i += 3) {
          const Sample &x = samples[i % samples.size()];
          PlaceMen(tree, x.wk, x.bk, {{x.kind, x.man}});
          const int found = ProbeScore(tree, x.wtm);
          if (found != NO_SCORE) answered++;
          if (found != x.score && (found != NO_SCORE || entries >= 8)) wrong++;
        }
        delete tree;
      });
    for (std::thread &t : threads) t.join();
    EXPECT_EQ(wrong.load(), 0) << entries;
    EXPECT_GT(answered.load(), 0) << entries;
  }
  UseTables(RawThreeManDir());
}

INSTANTIATE_TEST_SUITE_P(Files, CacheThreads, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &info) {
                           return std::string(info.param ? "Compressed" : "Raw");
                         });

// A file that goes away, or is cut short, after discovery: that read answers
// nothing, the extent is dropped, and the other tables go on.
TEST(FailedReads, MakeOnlyThatProbeFail) {
  TempDir dir;
  for (const char *name : {"kqk.nbw", "kqk.nbb", "krk.nbw", "krk.nbb"})
    std::filesystem::copy_file(RawThreeManDir() + "/" + name, dir.File(name));
  const std::vector<Sample> samples = Samples();
  ASSERT_EQ(UseTables(dir.path()), 3);
  std::filesystem::remove(dir.File("kqk.nbw"));
  ASSERT_EQ(truncate(dir.File("krk.nbb").c_str(), 8192), 0);
  int lost = 0, kept = 0;
  for (const Sample &x : samples) {
    const int found = Probe(x);
    if (x.kind == queen && x.wtm) {
      EXPECT_EQ(found, NO_SCORE);
      lost++;
    } else if (x.kind == rook && !x.wtm) {
      // Only the first chunk is still there (and was read before the cut,
      // or is read now); a later chunk never answers with old buffer data.
      EXPECT_TRUE(found == x.score || found == NO_SCORE);
      if (found == NO_SCORE) lost++;
    } else if (x.kind == queen || x.kind == rook) {
      EXPECT_EQ(found, x.score);
      kept++;
    }
  }
  EXPECT_FALSE(FRegistered(5, 0));
  EXPECT_TRUE(FRegistered(5, 1));
  EXPECT_GT(lost, 0);
  EXPECT_GT(kept, 0);
}

TEST(SpecialIndices, KppkpBlackToMoveAnswersWithoutTheFile) {
  TempDir dir;
  const INDEX special = 0x40A2CAB;
  SparseFile(dir.File("kppkp.nbw"), 84219361, {{special, 5}});
  SparseFile(dir.File("kppkp.nbb"), 89391280, {{special, 9}});
  ASSERT_EQ(UseTables(dir.path()), 5);
  EXPECT_EQ(L_TbtProbeTable(TB_KPPKP, 1, special), -32639);
  EXPECT_EQ(L_TbtProbeTable(TB_KPPKP, 0, special), TbValueOfByte(5));
  EXPECT_EQ(L_TbtProbeTable(TB_KPPKP, 1, special + 1), 0);
  EXPECT_EQ(L_TbtProbeTable(TB_KPPKP, 1, 89391280), TB_NO_VALUE);  // past the side's end
}

}  // namespace
