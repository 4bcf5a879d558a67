// The compressed table file format: a header area that describes the blocks
// (their lengths, 24 back-reference distances and one Huffman code shared by
// all blocks), then the blocks, each of S = 2^B uncompressed bytes coded on
// its own. Every function returns an error code, (location << 8) | kind.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>

#include "egtb/huffman.h"

constexpr int TB_ERROR_READ = 2;
constexpr int TB_ERROR_MEMORY = 5;
constexpr int TB_ERROR_BROKEN = 6;
constexpr int TB_ERROR_ARGUMENT = 7;
inline int ErrorKind(int code) { return code & 0xFF; }

constexpr int COMP_BANNER_SIZE = 64;
constexpr int COMP_FIXED_HEADER = 80;  // banner, sizes, counts and magic
constexpr int COMP_DISTANCES = 24;
constexpr int COMP_SYMBOLS = 1024;
constexpr int COMP_LOOKUP_BITS = 13;
constexpr int COMP_MAX_BLOCK_BITS = 16;
constexpr int COMP_READ_AHEAD = 4;    // input room the bit reader may look into
constexpr int COMP_OUTPUT_ROOM = 36;  // output room behind a block for the decoder
constexpr uint32_t DECODE_INFO_MAGIC = 0x5ABC947F;
constexpr uint32_t DECODE_BLOCK_MAGIC = 0x79A3F29D;

// The first 64 bytes of every compressed file.
extern const std::array<unsigned char, COMP_BANNER_SIZE> header_title;
// The four bytes at offset 76.
extern const std::array<unsigned char, 4> COMP_FORMAT_MAGIC;

struct decode_info {
  int16_t table[HuffmanTableSize(COMP_LOOKUP_BITS, COMP_SYMBOLS)];
  int32_t distances[COMP_DISTANCES];  // negated
  uint32_t *crcs;                     // 2N values when kept
  int32_t *bases;                     // offset of block 16k, then the end of the file
  uint16_t *deltas;
  int block_bits, block_size, last_length, block_count, keep_crcs;
  uint32_t magic;
};

struct decode_block {
  unsigned char *output;    // where the decoded block goes
  int output_size;          // bytes of it, room included
  int uncompressed_length;  // of the block read last, -1 none
  int compressed_length;
  int index;    // block read last, -1 none
  int decoded;  // the output holds the whole block
  int input_size;
  unsigned char *input;  // input_size + COMP_READ_AHEAD bytes
  uint32_t magic;
};

void CRC32_init();
uint32_t CRC32(const unsigned char *data, size_t length, uint32_t crc);

int comp_open_file(decode_info **result, FILE *file, int keep_crcs);
void comp_close_file(decode_info *info);
// The number of blocks of a valid state, -1 otherwise. Nothing in the program calls it.
int comp_tell_blocks(const decode_info *info);
int64_t calculate_offset(const decode_info *info, int index);
// Uncompressed bytes held by the file.
int64_t comp_data_bytes(const decode_info *info);
// Bytes the state takes.
size_t comp_info_bytes(int blocks, int keep_crcs);

int comp_alloc_block(decode_block **result, int size);
void comp_free_block(decode_block *block);
int comp_init_block(decode_block *block, int size, unsigned char *output);
int comp_read_block(decode_block *block, const decode_info *info, FILE *file, int index);
int comp_decode_and_check_crc(decode_block *block, const decode_info *info, int length, int check);
int do_decode(const decode_info *info, decode_block *block, unsigned char *end);
