// Test support: an encoder of the compressed table file format, so the reader
// can be checked against files of known content.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Bits written most significant first.
struct BitWriter {
  std::vector<uint8_t> bytes;
  int used = 0;  // bits used of the last byte
  void Put(uint32_t value, int bits) {
    for (int i = bits - 1; i >= 0; i--) {
      if (used == 0) bytes.push_back(0);
      if ((value >> i) & 1) bytes.back() |= 0x80 >> used;
      used = (used + 1) & 7;
    }
  }
  size_t Bits() const { return bytes.size() * 8 - (used ? 8 - used : 0); }
};

struct EmdOptions {
  int block_bits = 13;
  bool raw_blocks = false;  // store every block uncompressed
  bool copies = true;       // back-references besides literals
};

// The compressed file of data.
std::vector<uint8_t> EncodeEmd(const std::vector<uint8_t> &data, const EmdOptions &options = {});

void WriteBytes(const std::string &path, const std::vector<uint8_t> &bytes);
std::vector<uint8_t> ReadBytes(const std::string &path);
// Offsets of the header fields the tests alter.
constexpr int EMD_HEADER_SIZE_AT = 64, EMD_BLOCKS_AT = 72, EMD_CRCS_AT = 80;
uint32_t HeaderSize(const std::vector<uint8_t> &file);
// Recomputes the header CRC after a change of the header area.
void SealHeader(std::vector<uint8_t> &file);
void PutBigEndian32(std::vector<uint8_t> &file, size_t at, uint32_t value);
