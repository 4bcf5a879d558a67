// Canonical Huffman codes of the compressed table files: the bit reader, the
// code-length description and the decode tables.
#pragma once

#include <cstdint>

// A most-significant-bit-first reader over size bytes. Reads past the end
// give zero bits and count as an overrun, so a damaged stream never leaves
// its bytes.
struct bitio_t {
  const uint8_t *next, *end;
  uint64_t buffer = 0;  // unread bits, the next one at the top
  int count = 0;        // valid bits in buffer
  uint64_t consumed = 0, limit;

  bitio_t(const uint8_t *data, uint64_t size) : next(data), end(data + size), limit(size * 8) {}
  // After Fill at least 57 bits may be peeked.
  void Fill() {
    while (count <= 56) {
      buffer |= (uint64_t)(next < end ? *next++ : 0) << (56 - count);
      count += 8;
    }
  }
  uint32_t Peek(int k) const { return k ? (uint32_t)(buffer >> (64 - k)) : 0; }
  void Skip(int k) {
    buffer = k < 64 ? buffer << k : 0;
    count -= k;
    consumed += k;
  }
  uint32_t Read(int k) {  // k <= 32
    Fill();
    const uint32_t value = Peek(k);
    Skip(k);
    return value;
  }
  bool Overrun() const { return consumed > limit; }
};

constexpr int HUFFMAN_MAX_LENGTH = 31;

// Table entries for a k-bit lookup: 2^k lookup entries, then room for 2n tree
// entries. A lookup entry >= 0 is (symbol << 5) | code length; -p sends the
// decoder to the tree pair at p, whose entries are -q (the next pair) or the
// symbol itself.
constexpr int HuffmanTableSize(int k, int n) { return (1 << k) + 2 * n; }

// 0 when the lengths form a valid code (all zero, a single length 1, or
// complete), else 1.
int huffman_decode_create(int16_t *table, const unsigned char *lengths, int n, int k);
// The next symbol, or -1 for a broken tree.
int HuffmanDecode(const int16_t *table, int k, bitio_t &reader);
// 0 when the description of n code lengths was read into lengths, else 1.
int huffman_read_length(bitio_t *reader, unsigned char *lengths, int n);
