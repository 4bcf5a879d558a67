// The compressed file format: CRC, Huffman codes, round trips through the
// test encoder, and files that are broken or damaged.
#include "egtb/compressed.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>
#include <vector>

#include "support/emd_writer.h"

namespace {

// Checks the decoder against files built in memory by the test encoder, from the CRC and the
// Huffman codes up to whole files. Test data is made from a fixed seed, encoded, sometimes
// altered, and put into a temporary stream. OpenError then reports only how opening went, while
// DecodeAll also decodes the blocks in order and collects their bytes. Expected error codes are
// exact, so a refusal by a different check fails the test too.
constexpr int BLOCK = 8192;

// The file as an open stream.
struct OpenBytes {
  FILE *file;
  // The stream is written and then read, and C requires a repositioning call such as rewind
  // between the two. The temporary file disappears when the destructor closes it.
  explicit OpenBytes(const std::vector<uint8_t> &bytes) : file(tmpfile()) {
    fwrite(bytes.data(), 1, bytes.size(), file);
    rewind(file);
  }
  ~OpenBytes() { fclose(file); }
};

int OpenError(const std::vector<uint8_t> &bytes) {
  OpenBytes f(bytes);
  decode_info *info = nullptr;
  const int error = comp_open_file(&info, f.file, 1);
  comp_close_file(info);
  return error;
}

// Every block decoded; the first error code, or 0.
int DecodeAll(const std::vector<uint8_t> &bytes, std::vector<uint8_t> *out) {
  OpenBytes f(bytes);
  decode_info *info;
  int error = comp_open_file(&info, f.file, 1);
  if (error) return error;
  decode_block *block;
  EXPECT_EQ(comp_alloc_block(&block, BLOCK), 0);
  std::vector<uint8_t> buffer(BLOCK + COMP_OUTPUT_ROOM);
  // A block is set up, read and then decoded, in that order, because its length is taken from the
  // block after the read. Only that many bytes are appended, so a short last block adds no filler.
  // The loop ends at the first error, and out then holds just the blocks before it.
  for (int b = 0; b < comp_tell_blocks(info) && !error; b++) {
    comp_init_block(block, (int)buffer.size(), buffer.data());
    error = comp_read_block(block, info, f.file, b);
    if (!error) error = comp_decode_and_check_crc(block, info, block->uncompressed_length, 1);
    if (!error)
      out->insert(out->end(), buffer.begin(), buffer.begin() + block->uncompressed_length);
  }
  comp_free_block(block);
  comp_close_file(info);
  return error;
}

std::vector<uint8_t> Random(size_t n, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> data(n);
  for (uint8_t &b : data) b = (uint8_t)random();
  return data;
}

// Structured data of the kind tables hold: runs, repeats and few values.
std::vector<uint8_t> TableLike(size_t n, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> data;
  while (data.size() < n) {
    // Kind 0 is a run of zeros, kind 1 a run of one value from 100 to 126, kind 2 a repeating
    // pattern of three neighbouring values, and kind 3 noise from 0 to 6. Runs are 1 to 300 bytes
    // long, and the last one is cut at n.
    const int kind = random() % 4, length = 1 + random() % 300;
    const uint8_t value = (uint8_t)(kind == 0 ? 0 : 100 + random() % 27);
    for (int i = 0; i < length && data.size() < n; i++)
      data.push_back(kind == 3   ? (uint8_t)(random() % 7)
                     : kind == 2 ? (uint8_t)(value + i % 3)
                                 : value);
  }
  return data;
}

TEST(Crc, IsTheReflectedTableReadFromTheOtherEnd) {
  const unsigned char abc[] = {'a', 'b', 'c'};
  EXPECT_EQ(CRC32(abc, 3, 0), 0xCADBBEC2u);
  const unsigned char zero = 0, one = 1, last = 255;
  // With a start value of 0, a one-byte CRC shows the table entry for that byte. Byte 0 gives what
  // the usual reflected CRC-32 table holds at 255, and byte 255 gives 0, its usual first entry.
  EXPECT_EQ(CRC32(&zero, 1, 0), 0x2D02EF8Du);  // table entry 0
  EXPECT_EQ(CRC32(&one, 1, 0), 0x5A05DF1Bu);
  EXPECT_EQ(CRC32(&last, 1, 0), 0u);
}

TEST(Huffman, OnlyValidCodesAreAccepted) {
  struct Case {
    std::vector<uint8_t> lengths;
    int result;
  };
  // A symbol of length n takes 2^-n of the code space, and the sum has to be exactly 1: {1, 2, 3,
  // 3} gives 1/2 + 1/4 + 1/8 + 1/8 and passes, {1, 2} gives 3/4 and {1, 2, 2, 2} gives 5/4, so
  // both fail. The two exceptions accepted are a code with no symbols and a single symbol of
  // length 1; a single symbol of length 2 is refused.
  const Case cases[] = {
      {{0, 0, 0, 0}, 0}, {{0, 1, 0, 0}, 0}, {{0, 2, 0, 0}, 1},
      {{1, 1, 0, 0}, 0}, {{1, 2, 0, 0}, 1}, {{1, 2, 2, 2}, 1},
      {{2, 2, 2, 2}, 0}, {{1, 2, 3, 3}, 0}, {{32, 1, 0, 0}, 1},
  };
  for (const Case &c : cases) {
    int16_t table[HuffmanTableSize(8, 4)];
    EXPECT_EQ(huffman_decode_create(table, c.lengths.data(), 4, 8), c.result)
        << (int)c.lengths[0] << (int)c.lengths[1] << (int)c.lengths[2] << (int)c.lengths[3];
  }
}

TEST(Huffman, CodesLongerThanTheLookupWalkTheTree) {
  // Lengths 1, 2, ..., 19, 19: a complete code reaching far past 8 bits.
  std::vector<uint8_t> lengths;
  for (int len = 1; len <= 19; len++) lengths.push_back((uint8_t)len);
  lengths.push_back(19);
  std::vector<int16_t> table(HuffmanTableSize(8, (int)lengths.size()));
  ASSERT_EQ(huffman_decode_create(table.data(), lengths.data(), (int)lengths.size(), 8), 0);
  BitWriter w;
  // Symbol 7 has an 8-bit code and just fits the 8-bit lookup, while symbol 8 needs 9 bits and is
  // the first to go beyond it. Mixing short and long codes also shows that each one consumes
  // exactly its own bits, since a slip would spoil the symbols after it.
  const int order[] = {19, 0, 18, 7, 8, 12, 1};
  for (int s : order) {  // canonical: symbol s < 19 is s ones then a zero
    if (s == 19)
      w.Put((1u << 19) - 1, 19);
    else
      w.Put(((1u << s) - 1) << 1, s + 1);
  }
  bitio_t reader(w.bytes.data(), w.bytes.size());
  for (int s : order) EXPECT_EQ(HuffmanDecode(table.data(), 8, reader), s);
  EXPECT_FALSE(reader.Overrun());
}

TEST(Huffman, CodedRunsMayReachTheLastSymbolButNotPassIt) {
  // A run of `run` lengths 10 (code A symbol 42, code B symbol 41: 2^9 + x +
  // 31 + 2), then two single lengths: 1022 + 2 ends on the 1024th symbol.
  for (int run : {1022, 1025}) {
    BitWriter w;
    w.Put(0, 1);
    w.Put(0, 1);  // the 128 auxiliary lengths in direct form, each 6
    w.Put(3, 5);
    // The 128 lengths serve two codes of 64 symbols. With all 64 lengths equal to 6, each code is
    // complete and a symbol is written as its own number in six bits, which is why 42 goes out as
    // 32 + 10 below.
    for (int s = 0; s < 128; s++) w.Put(6, 3);
    w.Put(32 + 10, 6);
    w.Put(32 + 9, 6);
    // Solves the run formula for x: 1022 gives 477 and 1025 gives 480, both within nine bits. The
    // longer run passes the 1024 symbols by one on its own, before the two single lengths are
    // reached.
    w.Put(run - 2 - 31 - 512, 9);
    w.Put(10, 6), w.Put(10, 6);
    std::vector<uint8_t> lengths(1024);
    bitio_t reader(w.bytes.data(), w.bytes.size());
    EXPECT_EQ(huffman_read_length(&reader, lengths.data(), 1024), run == 1022 ? 0 : 1) << run;
    if (run == 1022) {
      EXPECT_EQ(lengths[1023], 10);
    }
  }
}

TEST(Compressed, RoundTripsGiveTheDataBack) {
  struct Case {
    const char *what;
    std::vector<uint8_t> data;
    EmdOptions options;
  };
  const Case cases[] = {
      {"table-like, short last block", TableLike(5 * BLOCK + 1234, 1), {}},
      {"whole blocks only", TableLike(3 * BLOCK, 2), {}},
      {"incompressible: raw blocks", Random(2 * BLOCK + 77, 3), {}},
      {"literals only", TableLike(2 * BLOCK + 5, 4), {13, false, false}},
      {"one byte value: a single-symbol code",
       std::vector<uint8_t>(BLOCK + 9, 42),
       {13, false, false}},
      {"one long run of copies", std::vector<uint8_t>(3 * BLOCK, 0), {}},
      {"every block stored raw", TableLike(4 * BLOCK, 5), {13, true, true}},
      {"one small block", {7}, {}},
  };
  for (const Case &c : cases) {
    std::vector<uint8_t> out;
    const std::vector<uint8_t> file = EncodeEmd(c.data, c.options);
    // A failed decode ends the test here, since the comparison below would only see a partial
    // result.
    ASSERT_EQ(DecodeAll(file, &out), 0) << c.what;
    EXPECT_EQ(out, c.data) << c.what;
  }
}

TEST(Compressed, TheFileSaysHowMuchDataItHolds) {
  // 5 * 8192 + 1234 is 42194 bytes, so the count is six blocks with the short one included, and
  // the byte total must not be rounded up to whole blocks.
  OpenBytes f(EncodeEmd(TableLike(5 * BLOCK + 1234, 6)));
  decode_info *info;
  ASSERT_EQ(comp_open_file(&info, f.file, 0), 0);
  EXPECT_EQ(comp_tell_blocks(info), 6);
  EXPECT_EQ(comp_data_bytes(info), 5 * BLOCK + 1234);
  EXPECT_EQ(info->block_size, BLOCK);
  comp_close_file(info);
}

TEST(Compressed, BrokenHeadersAreRefused) {
  const std::vector<uint8_t> good = EncodeEmd(TableLike(20 * BLOCK, 7));
  const uint32_t h = HeaderSize(good);
  struct Case {
    const char *what;
    std::function<void(std::vector<uint8_t> &)> change;
    int error;
  };
  const Case cases[] = {
      {"banner", [](auto &f) { f[3] ^= 1; }, 0x28702},
      {"block bits above 16", [](auto &f) { f[70] = 17; }, 0x28E06},
      {"distances", [](auto &f) { f[71] = 23; }, 0x29106},
      {"format magic", [](auto &f) { f[77] = 0; }, 0x29606},
      {"header CRC", [h](auto &f) { f[h - 10] ^= 0x40; }, 0x2A206},
      {"file shorter than its header", [h](auto &f) { f.resize(h - 1); }, 0x29C02},
      {"fewer than 80 bytes", [](auto &f) { f.resize(79); }, 0x28502},
      // A valid CRC over a block count the header area cannot hold.
      {"block count beyond the header",
       [](auto &f) { PutBigEndian32(f, EMD_BLOCKS_AT, 0x40000000), SealHeader(f); }, 0x29A06},
      {"no blocks", [](auto &f) { PutBigEndian32(f, EMD_BLOCKS_AT, 0), SealHeader(f); }, 0x29A06},
      {"header size beyond 4 GiB arithmetic",
       [](auto &f) { PutBigEndian32(f, EMD_BLOCKS_AT, 0xFFFFFFFF), SealHeader(f); }, 0x29A06},
  };
  // Each change is made to a fresh copy, so one fault cannot hide another. The cases that alter
  // the block count also renew the header CRC, so that the count itself is the only thing wrong
  // with them.
  for (const Case &c : cases) {
    std::vector<uint8_t> file = good;
    c.change(file);
    EXPECT_EQ(OpenError(file), c.error) << c.what;
  }
}

// Eight raw blocks at positions 8 to 15 of a group take 65536 bytes, a
// distance the 16-bit offsets cannot hold: such a file is refused.
TEST(Compressed, OffsetsThatDoNotFitSixteenBitsAreRefused) {
  EXPECT_EQ(OpenError(EncodeEmd(Random(16 * BLOCK, 8))), 0x2EC06);
  // Here the last block has only 100 bytes, so positions 8 to 14 take 7 * 8192 = 57344 bytes and
  // the distances stay below 65536.
  EXPECT_EQ(OpenError(EncodeEmd(Random(15 * BLOCK + 100, 8))), 0);
}

// Damaged block data never takes the decoder outside its buffers: a block
// either decodes or fails as broken.
TEST(Compressed, DamagedBlocksFailAsBroken) {
  const std::vector<uint8_t> good = EncodeEmd(TableLike(6 * BLOCK, 9));
  const uint32_t h = HeaderSize(good);
  std::mt19937 random(10);
  int failed = 0;
  for (int trial = 0; trial < 300; trial++) {
    std::vector<uint8_t> file = good;
    // One to eight bytes are overwritten, all at or after h, so the header stays intact and an
    // error has to come from the block data. A new byte may equal the old one, so a trial is
    // allowed to decode without error.
    for (int n = 0; n < 1 + trial % 8; n++)
      file[h + random() % (file.size() - h)] = (uint8_t)random();
    std::vector<uint8_t> out;
    const int error = DecodeAll(file, &out);
    if (error) {
      failed++;
      EXPECT_EQ(ErrorKind(error), TB_ERROR_BROKEN) << std::hex << error;
    }
  }
  // Guards against a test that passes because the damage hardly ever has an effect.
  EXPECT_GT(failed, 100);
}

TEST(Compressed, BlocksOutsideTheFileOrBufferAreRefused) {
  const std::vector<uint8_t> file = EncodeEmd(TableLike(2 * BLOCK, 11));
  OpenBytes f(file);
  decode_info *info;
  ASSERT_EQ(comp_open_file(&info, f.file, 0), 0);
  decode_block *small;
  ASSERT_EQ(comp_alloc_block(&small, 16), 0);
  std::vector<uint8_t> buffer(BLOCK + COMP_OUTPUT_ROOM);
  comp_init_block(small, (int)buffer.size(), buffer.data());
  // The file has blocks 0 and 1, so 2 is the first number past the end.
  EXPECT_EQ(comp_read_block(small, info, f.file, 2), 0x33307);
  EXPECT_EQ(comp_read_block(small, info, f.file, 0), 0x33506);  // larger than its input buffer
  // Both reads failed, so the block holds no data to decode, and the call must report that as an
  // error.
  EXPECT_EQ(comp_decode_and_check_crc(small, info, BLOCK, 0), 0x35607);
  comp_free_block(small);
  comp_close_file(info);
}

}  // namespace
