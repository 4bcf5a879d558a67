// Reading the header area of a compressed table file and decoding its blocks.
#include "egtb/compressed.h"

#include <sys/types.h>

#include <cstdlib>
#include <cstring>

#include "globals.h"

namespace {

// Opens a compressed table file, unpacks its header area into one decode state, then reads and
// decodes single blocks by number. comp_open_file goes through CheckFixedFields, ReadHeaderArea
// and BuildState, and ReadLayout fills in offsets, distances and the Huffman table. For a block
// the order is comp_alloc_block, comp_init_block with an output buffer, comp_read_block, then
// comp_decode_and_check_crc, which runs do_decode unless the block was stored plain. The block
// functions do not write to the decode state; what changes is the decode_block and the position of
// the FILE.
constexpr char BANNER_TEXT[] = "Varkel endgame table dblock compressor, format 1.0";

// The text has 50 characters, so bytes 50 to 59 become spaces, and bytes 62 and 63 keep the zero
// from b{}. CheckFixedFields compares all 64 bytes, so any change here makes existing files fail
// to open.
constexpr std::array<unsigned char, COMP_BANNER_SIZE> Banner() {
  std::array<unsigned char, COMP_BANNER_SIZE> b{};
  for (int i = 0; i < 60; i++) b[i] = i < (int)sizeof(BANNER_TEXT) - 1 ? BANNER_TEXT[i] : ' ';
  b[60] = '\r', b[61] = '\n';
  return b;
}

// clang-format off
enum : int {
  // The low byte is the kind that ErrorKind extracts: 0x28502 has kind 2, a read error, and
  // 0x2A206 has kind 6, broken data.
  OPEN_NO_RESULT = 0x28107, OPEN_SHORT = 0x28502, OPEN_BANNER = 0x28702, OPEN_SIZES = 0x28E06,
  OPEN_DISTANCES = 0x29106, OPEN_MAGIC = 0x29606, OPEN_NO_HEADER_MEMORY = 0x29805,
  OPEN_FIELDS_OUTSIDE = 0x29A06, OPEN_SHORT_HEADER = 0x29C02, OPEN_HEADER_CRC = 0x2A206,
  OPEN_NO_OFFSET_MEMORY = 0x2AE05, OPEN_NO_STATE_MEMORY = 0x2B605, OPEN_DESCRIPTION = 0x2E306,
  OPEN_CODE = 0x2E906, OPEN_LAYOUT = 0x2EC06,
  INIT_NO_BLOCK = 0x30C07, ALLOC_NO_RESULT = 0x31C07, ALLOC_NO_MEMORY = 0x31F05,
  ALLOC_INIT = 0x32207, READ_INVALID = 0x33007, READ_INDEX = 0x33307, READ_LENGTH = 0x33506,
  READ_SEEK = 0x33E02, READ_SHORT = 0x34002, READ_CRC = 0x34306, DECODE_INVALID = 0x35607,
  DECODE_LENGTH = 0x35907, DECODE_SOURCE = 0x35D06, DECODE_INPUT = 0x35F06,
  DECODE_PAST_END = 0x36106, DECODE_PENDING = 0x36306, DECODE_CRC = 0x36706,
};
// clang-format on

constexpr int SHORT_COPY = 16;  // copies up to this long never stay pending
constexpr uint32_t CRC_POLYNOMIAL = 0xEDB88320;

uint32_t CRC32_table[256];
std::atomic<bool> CRC32_initialized{false};

uint32_t BigEndian32(const unsigned char *p) {
  return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

// Gives -1 when the size cannot be found. The position is put back because ReadHeaderArea goes on
// reading from byte 80.
int64_t FileSize(FILE *file) {
  const off_t here = ftello(file);
  if (here < 0 || fseeko(file, 0, SEEK_END)) return -1;
  const off_t size = ftello(file);
  if (fseeko(file, here, SEEK_SET)) return -1;
  return size;
}

// The fixed fields of the first 80 bytes.
int CheckFixedFields(const unsigned char *h) {
  if (memcmp(h, header_title.data(), COMP_BANNER_SIZE)) return OPEN_BANNER;
  // H must be at least 84 so that the unsigned H - 80 and H - 4 in later steps cannot wrap around.
  if (h[70] > COMP_MAX_BLOCK_BITS || BigEndian32(h + 64) < COMP_FIXED_HEADER + 4) return OPEN_SIZES;
  if (h[71] != COMP_DISTANCES) return OPEN_DISTANCES;
  if (memcmp(h + 76, COMP_FORMAT_MAGIC.data(), 4)) return OPEN_MAGIC;
  return 0;
}

// Reads the header area of H bytes whose first 80 bytes are in fixed.
int ReadHeaderArea(FILE *file, const unsigned char *fixed, uint32_t H, unsigned char **area) {
  const int64_t size = FileSize(file);
  // Stops a damaged H from asking malloc for up to 4 GB. A size of -1 skips this test, and a short
  // file is then caught by the fread.
  if (size >= 0 && (int64_t)H > size) return OPEN_SHORT_HEADER;
  unsigned char *h = static_cast<unsigned char *>(malloc(H));
  if (!h) return OPEN_NO_HEADER_MEMORY;
  memcpy(h, fixed, COMP_FIXED_HEADER);
  if (fread(h + COMP_FIXED_HEADER, 1, H - COMP_FIXED_HEADER, file) != H - COMP_FIXED_HEADER) {
    free(h);
    return OPEN_SHORT_HEADER;
  }
  // The last four bytes hold the CRC of all bytes before them, the fixed 80 included, which is why
  // those are copied in first.
  if (CRC32(h, H - 4, 0) != BigEndian32(h + H - 4)) {
    free(h);
    return OPEN_HEADER_CRC;
  }
  *area = h;
  // Only on success does the caller get the buffer, and with it the duty to free it.
  return 0;
}

// Block offsets: a 32-bit base per 16 blocks and a 16-bit delta per dblock,
// counted from the base before it (bit 3 of the index clear) or back from the
// base after it (bit 3 set). False when a delta does not fit 16 bits.
bool FillOffsets(decode_info *info, const int64_t *offsets) {
  const int n = info->block_count;
  // For n = 20 the bases are offsets[0], offsets[16] and offsets[20]. Past the last block a base
  // takes the end of the data, so an index with bit 3 set has a base after it even in an
  // incomplete group.
  for (int k = 0; k <= n / 16 + 1; k++) info->bases[k] = (int32_t)offsets[k * 16 < n ? k * 16 : n];
  for (int i = 0; i <= n; i++) {
    const int64_t delta =
        (i & 8) ? info->bases[i / 16 + 1] - offsets[i] : offsets[i] - info->bases[i / 16];
    // A delta spans at most eight blocks; eight blocks of 8192 stored bytes would give 65536, one
    // more than fits.
    if (delta < 0 || delta > UINT16_MAX) return false;
    info->deltas[i] = (uint16_t)delta;
  }
  return true;
}

// Lengths, distances and the Huffman code from the header area; offsets gets
// the N + 1 dblock offsets.
int ReadLayout(decode_info *info, const unsigned char *h, uint32_t H, int64_t *offsets) {
  const int n = info->block_count, B = info->block_bits;
  const uint64_t lengths_at = COMP_FIXED_HEADER + 8 * (uint64_t)n;
  bitio_t numbers(h + lengths_at, H - 4 - lengths_at);
  offsets[0] = H;
  for (int i = 0; i < n; i++) {
    const uint32_t len = numbers.Read(B);
    // A length of 2^B does not fit in B bits and is written as 0: with B = 13, 0 stands for 8192.
    offsets[i + 1] = offsets[i] + (len ? len : info->block_size);
  }
  const uint32_t last = numbers.Read(B);
  info->last_length = last ? (int)last : info->block_size;
  // Negated so that do_decode can add them to its cursor. A distance of 0 is refused there, as the
  // source would equal the cursor.
  for (int i = 0; i < COMP_DISTANCES; i++) info->distances[i] = -(int32_t)numbers.Read(B);
  if (numbers.Overrun()) return OPEN_FIELDS_OUTSIDE;
  // The code description starts on a whole byte. With n = 3 and B = 13, 28 numbers take 364 bits,
  // rounded up to 46 bytes, so it starts at 104 + 46 = 150.
  const uint64_t code_at = lengths_at + ((uint64_t)(n + 1 + COMP_DISTANCES) * B + 7) / 8;
  bitio_t description(h + code_at, H - 4 - code_at);
  unsigned char lengths[COMP_SYMBOLS];
  if (huffman_read_length(&description, lengths, COMP_SYMBOLS)) return OPEN_DESCRIPTION;
  if (huffman_decode_create(info->table, lengths, COMP_SYMBOLS, COMP_LOOKUP_BITS)) return OPEN_CODE;
  // The INT32_MAX test has to come first: offsets never decrease, so once the last one fits, the
  // casts to int32_t in FillOffsets lose nothing.
  if (offsets[n] > INT32_MAX || !FillOffsets(info, offsets)) return OPEN_LAYOUT;
  return 0;
}

// Puts the struct, bases, deltas and optional CRCs into one calloc, so a single free releases
// them. No pointer into h is kept, so the caller can free the header area.
int BuildState(decode_info **result, const unsigned char *h, uint32_t H, int keep_crcs) {
  const uint32_t n = BigEndian32(h + 72);
  const int B = h[70];
  // Every field must lie in the header area before its CRC.
  const uint64_t numbers_end =
      COMP_FIXED_HEADER + 8 * (uint64_t)n + ((uint64_t)(n + 1 + COMP_DISTANCES) * B + 7) / 8;
  // Tested before n sizes any allocation. It also leaves at least one byte for the code
  // description before the CRC.
  if (n == 0 || n > INT32_MAX / 16 || numbers_end >= (uint64_t)H - 4) return OPEN_FIELDS_OUTSIDE;
  int64_t *offsets = static_cast<int64_t *>(malloc((n + 1) * sizeof(int64_t)));
  if (!offsets) return OPEN_NO_OFFSET_MEMORY;
  const size_t bytes = comp_info_bytes((int)n, keep_crcs);
  decode_info *info = static_cast<decode_info *>(calloc(1, bytes));
  if (!info) {
    free(offsets);
    return OPEN_NO_STATE_MEMORY;
  }
  info->block_count = (int)n;
  info->block_bits = B;
  info->block_size = 1 << B;
  info->keep_crcs = keep_crcs;
  info->bases = reinterpret_cast<int32_t *>(info + 1);
  info->deltas = reinterpret_cast<uint16_t *>(info->bases + n / 16 + 2);
  if (keep_crcs) {
    // The n + 1 deltas are rounded up to an even count to keep the CRCs aligned to four bytes: n =
    // 4 reserves 6.
    info->crcs = reinterpret_cast<uint32_t *>(info->deltas + ((n + 2) & ~1u));
    // Two per block: the even entry covers the uncompressed bytes, the odd one the bytes as
    // stored.
    for (uint32_t i = 0; i < 2 * n; i++) info->crcs[i] = BigEndian32(h + COMP_FIXED_HEADER + 4 * i);
  }
  const int error = ReadLayout(info, h, H, offsets);
  free(offsets);
  if (error) {
    free(info);
    return error;
  }
  info->magic = DECODE_INFO_MAGIC;
  cbEGTBCompBytes += (int)bytes;
  *result = info;
  return 0;
}

}  // namespace

const std::array<unsigned char, COMP_BANNER_SIZE> header_title = Banner();
const std::array<unsigned char, 4> COMP_FORMAT_MAGIC = {0x00, 0x40, 0x01, 0xF5};

// Entry i: i shifted right eight times, the polynomial XORed in after each
// shift that drops a 0 bit. Stored files depend on exactly this table.
void CRC32_init() {
  // Initialization of a local static runs once, and other threads arriving meanwhile wait for it,
  // so none sees a half-built table.
  static const bool table_built = [] {
    for (uint32_t i = 0; i < 256; i++) {
      uint32_t c = i;
      for (int bit = 0; bit < 8; bit++) {
        const bool dropped = c & 1;
        c >>= 1;
        if (!dropped) c ^= CRC_POLYNOMIAL;
      }
      CRC32_table[i] = c;
    }
    CRC32_initialized.store(true, std::memory_order_release);
    return true;
  }();
  (void)table_built;
}

// There is no final inversion, so passing an earlier result as crc continues the sum over the next
// piece.
uint32_t CRC32(const unsigned char *data, size_t length, uint32_t crc) {
  CRC32_init();
  for (size_t i = 0; i < length; i++) crc = (crc >> 8) ^ CRC32_table[(crc ^ data[i]) & 0xFF];
  return crc;
}

// Must match the pointer layout in BuildState. Five blocks with CRCs add 8 + 12 + 40 bytes to the
// struct.
size_t comp_info_bytes(int blocks, int keep_crcs) {
  const size_t n = (size_t)blocks;
  return sizeof(decode_info) + (n / 16 + 2) * sizeof(int32_t) + ((n + 2) & ~size_t{1}) * 2 +
         (keep_crcs ? 2 * n * sizeof(uint32_t) : 0);
}

// The file must stand at byte 0, since the fixed header is read from the current position.
int comp_open_file(decode_info **result, FILE *file, int keep_crcs) {
  if (!result) return OPEN_NO_RESULT;
  *result = nullptr;
  unsigned char fixed[COMP_FIXED_HEADER];
  if (fread(fixed, 1, COMP_FIXED_HEADER, file) != COMP_FIXED_HEADER) return OPEN_SHORT;
  int error = CheckFixedFields(fixed);
  if (error) return error;
  const uint32_t H = BigEndian32(fixed + 64);
  unsigned char *area;
  if ((error = ReadHeaderArea(file, fixed, H, &area))) return error;
  error = BuildState(result, area, H, keep_crcs);
  free(area);
  return error;
}

void comp_close_file(decode_info *info) {
  if (info) info->magic = 0;
  free(info);
}

int comp_tell_blocks(const decode_info *info) {
  return info && info->magic == DECODE_INFO_MAGIC ? info->block_count : -1;
}

// Undoes FillOffsets: index 12 gives bases[1] - deltas[12], index 20 gives bases[1] + deltas[20].
// An index equal to block_count is valid and gives the end of the last block.
int64_t calculate_offset(const decode_info *info, int index) {
  const int k = index / 16;
  return (index & 8) ? (int64_t)info->bases[k + 1] - info->deltas[index]
                     : (int64_t)info->bases[k] + info->deltas[index];
}

int64_t comp_data_bytes(const decode_info *info) {
  return (int64_t)(info->block_count - 1) * info->block_size + info->last_length;
}

// size is the room for stored bytes, not for output. Until comp_init_block supplies an output
// buffer, comp_read_block fails with READ_LENGTH.
int comp_alloc_block(decode_block **result, int size) {
  if (!result) return ALLOC_NO_RESULT;
  *result = nullptr;
  if (size <= 0) return ALLOC_INIT;
  decode_block *dblock =
      static_cast<decode_block *>(malloc(sizeof(decode_block) + size + COMP_READ_AHEAD));
  if (!dblock) return ALLOC_NO_MEMORY;
  dblock->input = reinterpret_cast<unsigned char *>(dblock + 1);
  dblock->input_size = size;
  if (comp_init_block(dblock, 0, nullptr)) {
    free(dblock);
    return ALLOC_INIT;
  }
  cbEGTBCompBytes += (int)(sizeof(decode_block) + size + COMP_READ_AHEAD);
  *result = dblock;
  return 0;
}

void comp_free_block(decode_block *dblock) {
  if (dblock) dblock->magic = 0;
  free(dblock);
}

// Also forgets the last block, because the decoded flag speaks of the old output buffer. With
// index at -1, decoding is refused until the next read.
int comp_init_block(decode_block *dblock, int size, unsigned char *output) {
  if (!dblock) return INIT_NO_BLOCK;
  dblock->output = output;
  dblock->output_size = size;
  dblock->uncompressed_length = dblock->compressed_length = dblock->index = -1;
  dblock->decoded = 0;
  dblock->magic = DECODE_BLOCK_MAGIC;
  return 0;
}

int comp_read_block(decode_block *dblock, const decode_info *info, FILE *file, int index) {
  if (!dblock || dblock->magic != DECODE_BLOCK_MAGIC || !info || info->magic != DECODE_INFO_MAGIC)
    return READ_INVALID;
  if (index < 0 || index >= info->block_count) return READ_INDEX;
  const int uncompressed = index == info->block_count - 1 ? info->last_length : info->block_size;
  const int64_t start = calculate_offset(info, index);
  const int64_t length = calculate_offset(info, index + 1) - start;
  if (length <= 0 || length > dblock->input_size || uncompressed > dblock->output_size)
    return READ_LENGTH;
  // The seek and the read share the FILE's one position, so threads using the same FILE need a
  // lock around this call.
  if (fseeko(file, start, SEEK_SET)) return READ_SEEK;
  if (fread(dblock->input, 1, length, file) != (size_t)length) return READ_SHORT;
  // The bit reader may look past the block; zeros replace what an earlier, longer block left
  // there.
  memset(dblock->input + length, 0, COMP_READ_AHEAD);
  if (info->keep_crcs && CRC32(dblock->input, length, 0) != info->crcs[2 * index + 1])
    return READ_CRC;
  dblock->index = index;
  dblock->uncompressed_length = uncompressed;
  dblock->compressed_length = (int)length;
  // Equal lengths mark a block stored plain, which only needs copying.
  dblock->decoded = length == uncompressed;
  if (dblock->decoded) memcpy(dblock->output, dblock->input, length);
  return 0;
}

int do_decode(const decode_info *info, decode_block *dblock, unsigned char *end) {
  unsigned char *const start = dblock->output;
  unsigned char *cursor = start;
  bitio_t reader(dblock->input, dblock->compressed_length);
  while (cursor < end) {
    const int symbol = HuffmanDecode(info->table, COMP_LOOKUP_BITS, reader);
    if (symbol < 0) return DECODE_INPUT;
    if (symbol < 256) {
      *cursor++ = (unsigned char)symbol;
    } else {
      // The 768 symbols above the literals are 24 distance slots times 32 length codes: symbol 300
      // gives slot 1 and n = 12, a length of 13.
      const int slot = (symbol - 256) >> 5, n = symbol & 31;
      int64_t length = n + 1;
      if (n >= 15) {
        const int e = n - 14;
        // Continues from length 15 at n = 14: n = 15 reads one bit for 16 or 17, n = 16 reads two
        // bits for 18 to 21.
        length = (int64_t{1} << e) + reader.Read(e) + 14;
      }
      const unsigned char *source = cursor + info->distances[slot];
      if (source < start || source >= cursor) return DECODE_SOURCE;
      if (length > end - cursor) return length <= SHORT_COPY ? DECODE_PAST_END : DECODE_PENDING;
      // Has to run forward byte by byte, since source and target may overlap: distance 1 with
      // length 5 repeats the last byte five times.
      for (int64_t i = 0; i < length; i++) cursor[i] = source[i];
      cursor += length;
    }
    // Checked after each item, so zeros read past the end of the input cannot pass as data.
    if (reader.Overrun()) return DECODE_INPUT;
  }
  return 0;
}

int comp_decode_and_check_crc(decode_block *dblock, const decode_info *info, int length,
                              int check) {
  if (!dblock || dblock->magic != DECODE_BLOCK_MAGIC || !info || info->magic != DECODE_INFO_MAGIC ||
      dblock->index < 0)
    return DECODE_INVALID;
  if (length <= 0 || length > dblock->uncompressed_length) return DECODE_LENGTH;
  // Later calls for the same block skip the decoding. After an error the flag stays 0, and the
  // output may be partly written.
  if (!dblock->decoded) {
    // Blocks are decoded whole: the output buffer holds one.
    const int error = do_decode(info, dblock, dblock->output + dblock->uncompressed_length);
    if (error) return error;
    dblock->decoded = 1;
  }
  if (check && info->keep_crcs &&
      CRC32(dblock->output, dblock->uncompressed_length, 0) != info->crcs[2 * dblock->index])
    return DECODE_CRC;
  return 0;
}
