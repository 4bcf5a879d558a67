// Canonical Huffman decode tables and the code-length description.
#include "egtb/huffman.h"

#include <cstring>

namespace {

constexpr int16_t UNSET = -1;      // no tree index is this small
constexpr int DIRECT_LIMIT = 128;  // descriptions of up to this many lengths are direct
constexpr int AUX_BITS = 8;        // lookup bits of the two nested codes
constexpr int AUX_SYMBOLS = 64;

void FillLookup(int16_t *table, int k, int16_t entry) {
  for (int i = 0; i < (1 << k); i++) table[i] = entry;
}

// Whether the lengths, counted per length, form a complete code.
bool Complete(const uint32_t counts[HUFFMAN_MAX_LENGTH + 1]) {
  uint64_t sum = 0;
  for (int len = 1; len <= HUFFMAN_MAX_LENGTH; len++)
    sum += (uint64_t)counts[len] << (HUFFMAN_MAX_LENGTH - len);
  return sum == (uint64_t{1} << HUFFMAN_MAX_LENGTH);
}

// Places a code longer than k bits in the tree; false when the tree is full.
bool PlaceLong(int16_t *table, int k, int &next_pair, int limit, uint32_t code, int len,
               int symbol) {
  auto child = [&](int16_t &slot) {
    if (slot == UNSET) {
      if (next_pair + 2 > limit) return false;
      table[next_pair] = table[next_pair + 1] = UNSET;
      slot = (int16_t)-next_pair;
      next_pair += 2;
    }
    return true;
  };
  int16_t *slot = &table[code >> (len - k)];
  for (int bit = len - k - 1; bit >= 0; bit--) {
    if (!child(*slot)) return false;
    slot = &table[-*slot + ((code >> bit) & 1)];
  }
  *slot = (int16_t)symbol;
  return true;
}

}  // namespace

int huffman_decode_create(int16_t *table, const unsigned char *lengths, int n, int k) {
  uint32_t counts[HUFFMAN_MAX_LENGTH + 1] = {};
  int last = -1;
  for (int s = 0; s < n; s++) {
    if (lengths[s] > HUFFMAN_MAX_LENGTH) return 1;
    counts[lengths[s]]++;
    if (lengths[s]) last = s;
  }
  const uint32_t used = n - counts[0];
  if (used == 0) {
    FillLookup(table, k, 0);
    return 0;
  }
  if (used == 1) {
    if (lengths[last] != 1) return 1;
    FillLookup(table, k, (int16_t)(last << 5));
    return 0;
  }
  if (!Complete(counts)) return 1;
  uint32_t next_code[HUFFMAN_MAX_LENGTH + 1] = {};
  uint64_t code = 0;
  for (int len = 1; len <= HUFFMAN_MAX_LENGTH; len++) {
    code = (code + (len > 1 ? counts[len - 1] : 0)) << 1;
    next_code[len] = (uint32_t)code;
  }
  FillLookup(table, k, UNSET);
  int next_pair = 1 << k;
  const int limit = HuffmanTableSize(k, n);
  for (int s = 0; s < n; s++) {
    const int len = lengths[s];
    if (!len) continue;
    const uint32_t symbol_code = next_code[len]++;
    if (len <= k) {
      const uint32_t first = symbol_code << (k - len);
      for (uint32_t i = 0; i < (1u << (k - len)); i++) table[first + i] = (int16_t)((s << 5) | len);
    } else if (!PlaceLong(table, k, next_pair, limit, symbol_code, len, s)) {
      return 1;
    }
  }
  return 0;
}

int HuffmanDecode(const int16_t *table, int k, bitio_t &reader) {
  reader.Fill();
  int entry = table[reader.Peek(k)];
  if (entry >= 0) {
    reader.Skip(entry & 31);
    return entry >> 5;
  }
  reader.Skip(k);
  for (int depth = k; depth < HUFFMAN_MAX_LENGTH && entry < 0; depth++) {
    entry = table[-entry + reader.Peek(1)];
    reader.Skip(1);
  }
  return entry >= 0 ? entry : -1;
}

namespace {

// Direct form: a width, then one length per symbol; a zero is followed by a
// count of further zeros.
int ReadDirect(bitio_t *reader, unsigned char *lengths, int n) {
  const int width = (int)reader->Read(5);
  for (int s = 0; s < n;) {
    const uint32_t len = reader->Read(width);
    if (len > 255) return 1;
    lengths[s++] = (unsigned char)len;
    if (len) continue;
    const uint32_t zeros = reader->Read(4);
    if (zeros > (uint32_t)(n - s)) return 1;
    for (uint32_t z = 0; z < zeros; z++) lengths[s++] = 0;
  }
  return reader->Overrun();
}

// Coded form: lengths read with code A, runs of one length counted with code B.
int ReadCoded(bitio_t *reader, unsigned char *lengths, int n) {
  unsigned char aux[DIRECT_LIMIT];
  if (huffman_read_length(reader, aux, DIRECT_LIMIT)) return 1;
  int16_t codeA[HuffmanTableSize(AUX_BITS, AUX_SYMBOLS)],
      codeB[HuffmanTableSize(AUX_BITS, AUX_SYMBOLS)];
  if (huffman_decode_create(codeA, aux, AUX_SYMBOLS, AUX_BITS) ||
      huffman_decode_create(codeB, aux + AUX_SYMBOLS, AUX_SYMBOLS, AUX_BITS))
    return 1;
  for (int s = 0; s < n;) {
    const int a = HuffmanDecode(codeA, AUX_BITS, *reader);
    if (a < 0 || reader->Overrun()) return 1;
    if (a < 32) {
      lengths[s++] = (unsigned char)a;
      continue;
    }
    const int b = HuffmanDecode(codeB, AUX_BITS, *reader);
    if (b < 0) return 1;
    uint64_t run = b;
    if (b >= 32) {
      const int e = b - 32;
      run = (uint64_t{1} << e) + reader->Read(e) + 31;
    }
    run += 2;
    if (run > (uint64_t)(n - s)) return 1;
    memset(lengths + s, a - 32, run);
    s += (int)run;
  }
  return reader->Overrun();
}

}  // namespace

int huffman_read_length(bitio_t *reader, unsigned char *lengths, int n) {
  if (reader->Read(1)) {
    memset(lengths, 0, n);
    return reader->Overrun();
  }
  return n <= DIRECT_LIMIT ? ReadDirect(reader, lengths, n) : ReadCoded(reader, lengths, n);
}
