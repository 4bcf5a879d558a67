// The test encoder: blocks parsed greedily into literals and copies at 24
// fixed distances, one Huffman code for all blocks, the code lengths written
// in the coded form with runs.
#include "support/emd_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <queue>

#include "egtb/compressed.h"

namespace {

// clang-format off
constexpr uint32_t DISTANCES[COMP_DISTANCES] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 16, 24,
                                                32, 47, 48, 60, 61, 62, 64, 128, 256, 1024};
// clang-format on
constexpr int MAX_COPY = 1 << 12;
// 64 codes of 6 bits fill the code space exactly, so the canonical code of a symbol is its own
// number and WriteDescription can put symbols directly.
constexpr int AUX_LENGTH = 6;  // codes A and B: 64 symbols of 6 bits

// Codes below 256 are literal bytes. Above them each of the 24 distances has 32 length classes,
// which makes 256 + 24 * 32 = 1024 codes.
struct Symbol {
  int code;            // 0..1023
  uint32_t extra = 0;  // extra bits of a long copy
  int extra_bits = 0;
};

// A copy of length at slot as its symbol.
Symbol CopySymbol(int slot, int length) {
  // Lengths to 15 have a class each. Longer ones share classes by powers of two: for 20, length -
  // 14 is 6, so e is 2, the class is 16 and the remainder 2 goes into 2 extra bits.
  if (length <= 15) return {256 + slot * 32 + length - 1};
  int e = 31 - __builtin_clz((uint32_t)(length - 14));
  return {256 + slot * 32 + e + 14, (uint32_t)(length - 14 - (1 << e)), e};
}

// Takes the longest copy at each position without looking ahead; with copies off, each byte
// becomes a literal.
std::vector<Symbol> Parse(const uint8_t *block, int size, bool copies) {
  std::vector<Symbol> out;
  for (int at = 0; at < size;) {
    int best = 0, best_slot = 0;
    for (int slot = 0; copies && slot < COMP_DISTANCES; slot++) {
      const int d = (int)DISTANCES[slot];
      // A copy may not reach back before its block, because matches are sought within the block
      // alone.
      if (d > at) continue;
      // The source may run into the bytes being matched: at distance 1, a run of equal bytes after
      // its first is a single copy.
      int n = 0;
      while (at + n < size && n < MAX_COPY && block[at + n] == block[at + n - d]) n++;
      // On equal lengths the earlier slot, hence the smaller distance, stays.
      if (n > best) best = n, best_slot = slot;
    }
    if (best >= 3) {
      out.push_back(CopySymbol(best_slot, best));
      at += best;
    } else {
      out.push_back({block[at++]});
    }
  }
  return out;
}

// Huffman code lengths of the counted symbols (at most 31 bits for these
// sizes); a lone symbol gets length 1.
std::vector<uint8_t> CodeLengths(const std::vector<uint64_t> &counts) {
  // Length 0 marks a symbol that does not occur and has no code.
  std::vector<uint8_t> lengths(counts.size(), 0);
  struct Node {
    uint64_t weight;
    int left, right, symbol;
  };
  std::vector<Node> nodes;
  using Item = std::pair<uint64_t, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<Item>> queue;
  for (size_t s = 0; s < counts.size(); s++)
    if (counts[s]) {
      nodes.push_back({counts[s], -1, -1, (int)s});
      queue.push({counts[s], (int)nodes.size() - 1});
    }
  // A single leaf would be the root at depth 0, and length 0 means unused.
  if (nodes.size() == 1) lengths[nodes[0].symbol] = 1;
  // Joins the two lightest nodes until one is left; equal weights go by node index, so the result
  // is repeatable. Counts 1, 1, 2 give lengths 2, 2, 1.
  while (queue.size() > 1) {
    auto [wa, a] = queue.top();
    queue.pop();
    auto [wb, b] = queue.top();
    queue.pop();
    nodes.push_back({wa + wb, a, b, -1});
    queue.push({wa + wb, (int)nodes.size() - 1});
  }
  std::function<void(int, int)> walk = [&](int n, int depth) {
    if (nodes[n].symbol >= 0) {
      lengths[nodes[n].symbol] = (uint8_t)depth;
      return;
    }
    walk(nodes[n].left, depth + 1);
    walk(nodes[n].right, depth + 1);
  };
  // The node added last is the root, since each join appends its parent after both children.
  if (nodes.size() > 1) walk((int)nodes.size() - 1, 0);
  return lengths;
}

// Numbers the codes by length, then by symbol, so the lengths alone determine them. Lengths 2, 2,
// 1 give the codes 10, 11 and 0.
std::vector<uint32_t> CanonicalCodes(const std::vector<uint8_t> &lengths) {
  std::vector<uint32_t> codes(lengths.size());
  uint64_t code = 0;
  for (int len = 1; len <= 31; len++) {
    for (size_t s = 0; s < lengths.size(); s++)
      if (lengths[s] == len) codes[s] = (uint32_t)code++;
    code <<= 1;
  }
  return codes;
}

// The code-length description of the 1024 lengths: coded form, code A for
// lengths and runs, code B for run counts, both with every symbol 6 bits.
void WriteDescription(BitWriter &w, const std::vector<uint8_t> &lengths) {
  w.Put(0, 1);
  w.Put(0, 1);  // the 128 auxiliary lengths, direct form
  // The value 3 goes out in 5 bits, and the 128 lengths that follow take 3 bits each, enough for a
  // 6.
  w.Put(3, 5);
  for (int s = 0; s < 128; s++) w.Put(AUX_LENGTH, 3);
  for (size_t s = 0; s < lengths.size();) {
    size_t run = 1;
    while (s + run < lengths.size() && lengths[s + run] == lengths[s]) run++;
    if (run < 2) {
      w.Put(lengths[s], AUX_LENGTH);
      s++;
      continue;
    }
    // Symbols from 32 up announce a run. This leaves 0 to 31 for single lengths, so no code may be
    // longer than 31 bits.
    w.Put(32 + lengths[s], AUX_LENGTH);
    const uint32_t c = (uint32_t)run - 2;
    if (c < 32) {
      w.Put(c, AUX_LENGTH);
    } else {
      // Long counts are split like copy lengths. A run of 100 gives c = 98 and c - 31 = 67, so e
      // is 6: symbol 38, then 3 in 6 bits.
      const int e = 31 - __builtin_clz(c - 31);
      w.Put(32 + e, AUX_LENGTH);
      w.Put(c - 31 - (1u << e), e);
    }
    s += run;
  }
}

// Extra bits follow their code directly. The unused bits of the last byte stay zero, so the next
// block starts on a whole byte.
std::vector<uint8_t> EncodeBlock(const std::vector<Symbol> &symbols,
                                 const std::vector<uint8_t> &lengths,
                                 const std::vector<uint32_t> &codes) {
  BitWriter w;
  for (const Symbol &s : symbols) {
    w.Put(codes[s.code], lengths[s.code]);
    if (s.extra_bits) w.Put(s.extra, s.extra_bits);
  }
  return w.bytes;
}

}  // namespace

void PutBigEndian32(std::vector<uint8_t> &file, size_t at, uint32_t value) {
  for (int i = 0; i < 4; i++) file[at + i] = (uint8_t)(value >> (24 - 8 * i));
}

uint32_t HeaderSize(const std::vector<uint8_t> &file) {
  uint32_t h = 0;
  for (int i = 0; i < 4; i++) h = h << 8 | file[EMD_HEADER_SIZE_AT + i];
  return h;
}

// The CRC fills the last four bytes of the header and covers all before them. Its place comes from
// the size field, which must therefore lie within the file.
void SealHeader(std::vector<uint8_t> &file) {
  const uint32_t h = HeaderSize(file);
  PutBigEndian32(file, h - 4, CRC32(file.data(), h - 4, 0));
}

// Works in two passes, because the shared code needs the symbol counts of all blocks before the
// first can be encoded.
std::vector<uint8_t> EncodeEmd(const std::vector<uint8_t> &data, const EmdOptions &options) {
  const int size = 1 << options.block_bits;
  // Rounds up: with 13 block bits, 10000 bytes make two blocks, of 8192 and 1808 bytes.
  const int n = (int)((data.size() + size - 1) / size);
  std::vector<std::vector<Symbol>> parsed;
  std::vector<uint64_t> counts(COMP_SYMBOLS, 0);
  for (int b = 0; b < n; b++) {
    const int length = std::min<int>(size, (int)data.size() - b * size);
    parsed.push_back(Parse(data.data() + (size_t)b * size, length, options.copies));
    for (const Symbol &s : parsed.back()) counts[s.code]++;
  }
  const std::vector<uint8_t> lengths = CodeLengths(counts);
  const std::vector<uint32_t> codes = CanonicalCodes(lengths);
  std::vector<std::vector<uint8_t>> blocks;
  for (int b = 0; b < n; b++) {
    const int length = std::min<int>(size, (int)data.size() - b * size);
    const uint8_t *raw = data.data() + (size_t)b * size;
    std::vector<uint8_t> coded = EncodeBlock(parsed[b], lengths, codes);
    // A block is kept coded only if that is shorter, so a stored size equal to the block's length
    // means raw bytes.
    if (options.raw_blocks || (int)coded.size() >= length) coded.assign(raw, raw + length);
    blocks.push_back(coded);
  }
  BitWriter layout;
  const uint32_t mask = (uint32_t)size - 1;
  // A full block's size does not fit in block_bits bits and is written as 0: 8192 & 8191 with 13
  // bits.
  for (const auto &block : blocks) layout.Put((uint32_t)block.size() & mask, options.block_bits);
  layout.Put((uint32_t)(data.size() - (size_t)(n - 1) * size) & mask, options.block_bits);
  // Distances use the same width, so block_bits must be at least 11 to hold 1024.
  for (uint32_t d : DISTANCES) layout.Put(d, options.block_bits);
  BitWriter description;
  WriteDescription(description, lengths);
  const uint32_t h =
      (uint32_t)(COMP_FIXED_HEADER + 8 * n + layout.bytes.size() + description.bytes.size() + 4);
  std::vector<uint8_t> file(h, 0);
  std::copy(header_title.begin(), header_title.end(), file.begin());
  PutBigEndian32(file, EMD_HEADER_SIZE_AT, h);
  file[70] = (uint8_t)options.block_bits;
  file[71] = COMP_DISTANCES;
  PutBigEndian32(file, EMD_BLOCKS_AT, (uint32_t)n);
  std::copy(COMP_FORMAT_MAGIC.begin(), COMP_FORMAT_MAGIC.end(), file.begin() + 76);
  for (int b = 0; b < n; b++) {
    const int length = std::min<int>(size, (int)data.size() - b * size);
    // Two CRCs per block: first of the original bytes, then of the bytes as stored.
    PutBigEndian32(file, EMD_CRCS_AT + 8 * b, CRC32(data.data() + (size_t)b * size, length, 0));
    PutBigEndian32(file, EMD_CRCS_AT + 8 * b + 4, CRC32(blocks[b].data(), blocks[b].size(), 0));
  }
  std::copy(layout.bytes.begin(), layout.bytes.end(), file.begin() + EMD_CRCS_AT + 8 * n);
  std::copy(description.bytes.begin(), description.bytes.end(),
            file.begin() + EMD_CRCS_AT + 8 * n + layout.bytes.size());
  // Must come after all other header writes, which the CRC covers.
  SealHeader(file);
  for (const auto &block : blocks) file.insert(file.end(), block.begin(), block.end());
  return file;
}

void WriteBytes(const std::string &path, const std::vector<uint8_t> &bytes) {
  FILE *f = fopen(path.c_str(), "wb");
  if (!f) return;
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

// A file that cannot be opened gives the same empty result as an empty one.
std::vector<uint8_t> ReadBytes(const std::string &path) {
  std::vector<uint8_t> bytes;
  FILE *f = fopen(path.c_str(), "rb");
  if (!f) return bytes;
  uint8_t buffer[65536];
  for (size_t n; (n = fread(buffer, 1, sizeof(buffer), f)) > 0;)
    bytes.insert(bytes.end(), buffer, buffer + n);
  fclose(f);
  return bytes;
}
