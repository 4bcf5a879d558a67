// Finding the table files on the tablebase path: file names, size and header
// checks, and registration. A file that opens but is broken ends the program:
// the tables are set up before any search probes them.
#include "egtb/discovery.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "egtb/cache.h"
#include "egtb/enumerate.h"
#include "egtb/probe.h"
#include "egtb/registry.h"
#include "globals.h"

namespace {

constexpr int TB_PATH_BYTES = 1024;
constexpr char DIRECTORY_SEPARATOR = '/';
constexpr const char *SIDE_EXTENSION[2] = {".nbw", ".nbb"};
constexpr const char *EXTENT_LETTERS = "0123456789abcdefgh";

int cCompressed;  // compressed files opened since the program started

[[noreturn]] void Fatal() {
  fflush(stdout);
  exit(1);
}

// The raw file name of an extent: directory, table name, the extent letter
// of a split table, the side's extension.
std::string RawPath(const std::string &dir, int id, int side, int extent) {
  std::string path = dir;
  if (!path.empty() && path.back() != DIRECTORY_SEPARATOR) path += DIRECTORY_SEPARATOR;
  path += rgtbdDesc[id].name;
  if (FSplit(id)) path += std::string(".") + EXTENT_LETTERS[extent];
  return path + SIDE_EXTENSION[side];
}

// The compressed names tried after the raw one, each made from the one before:
// kqkr.nbw.emd, kqkr_nbw.emd, kqkr_nbw_emd and, up to five men, kqkrnbw.emd.
std::vector<std::string> CompressedPaths(const std::string &raw, int id) {
  std::vector<std::string> names = {raw + ".emd"};
  if (FSplit(id)) return names;
  std::string name = names.back();
  name[name.size() - 8] = '_';
  names.push_back(name);
  name[name.size() - 4] = '_';
  names.push_back(name);
  if (id <= TB_LAST_FIVE_MAN) {
    name[name.size() - 4] = '.';
    name.erase(name.size() - 8, 1);
    names.push_back(name);
  }
  return names;
}

[[noreturn]] void Corrupted(const char *path, INDEX full, INDEX rest, INDEX size) {
  printf("*** %s corrupted %llu %llu %llu\n", path, (unsigned long long)full,
         (unsigned long long)rest, (unsigned long long)size);
  Fatal();
}

// Entries of a side's extent, of a table side that is not split, or the
// remainder in the last extent of a split one.
INDEX ExpectedEntries(int id, int side, int extent) {
  const INDEX length = rgtbdDesc[id].length[side];
  if (!FSplit(id)) return length;
  const int bits = F16Bit(id) ? 30 : 31;
  if (extent + 1 < CExtents(id, side)) return INDEX{1} << bits;
  return length & ((INDEX{1} << bits) - 1);
}

// The full-extent size and the remainder that the corrupted message shows:
// the length twice for a table that is not split.
[[noreturn]] void SizeFault(int id, int side, INDEX size, const char *path) {
  const INDEX length = rgtbdDesc[id].length[side];
  if (!FSplit(id)) Corrupted(path, length, length, size);
  const int bits = F16Bit(id) ? 30 : 31;
  Corrupted(path, INDEX{1} << bits, length & ((INDEX{1} << bits) - 1), size);
}

// Checks the bytes of an extent: whole entries, as many as the side holds.
void CheckBytes(int id, int side, int extent, INDEX bytes, const char *path) {
  if (F16Bit(id) && (bytes & 1)) SizeFault(id, side, bytes >> 1, path);
  VCheckSize(id, side, extent, bytes >> (F16Bit(id) ? 1 : 0), path);
}

// Reads an extent's header and registers its decoder, or ends the program.
decode_info *OpenCompressed(FILE *file, const char *path, int id, int side, int extent) {
  cCompressed++;
  decode_info *info;
  const int error = comp_open_file(&info, file, TB_CRC_CHECK);
  if (error) {
    printf("*** Unable to read %s - ", path);
    switch (ErrorKind(error)) {
      case TB_ERROR_READ: printf("read error\n"); break;
      case TB_ERROR_MEMORY: printf("out of memory\n"); break;
      case TB_ERROR_BROKEN: printf("file broken\n"); break;
      default: printf("error %d\n", error); break;
    }
    Fatal();
  }
  if (info->block_size != (int)TB_CHUNK_BYTES) {
    printf("*** %s: Unsupported block size %d\n", path, info->block_size);
    Fatal();
  }
  CheckBytes(id, side, extent, comp_data_bytes(info), path);
  return info;
}

INDEX RawFileBytes(FILE *file, const char *path) {
  if (fseeko(file, 0, SEEK_END)) {
    printf("*** Seek in %s failed\n", path);
    Fatal();
  }
  return (INDEX)ftello(file);
}

void Register(int id, int side, int extent, const std::string &path, decode_info *decoder,
              INDEX bytes) {
  CTbDesc &d = rgtbdDesc[id];
  if (!FRegisterTb(&d)) {
    printf("*** Unable to register %s\n", path.c_str());
    Fatal();
  }
  free(d.path_text[side][extent]);
  char *text = static_cast<char *>(PvMalloc(path.size() + 1));
  memcpy(text, path.c_str(), path.size() + 1);
  d.path_text[side][extent] = text;
  d.path[side][extent].store(text, std::memory_order_relaxed);
  if (!d.buckets[side]) d.buckets[side] = PtbbNewBuckets();
  d.decoder[side][extent] = decoder;
  d.extent_bytes[side][extent] = bytes;
}

// Frees the run-time state of every table and the decode-block pool.
void ResetTables() {
  for (int id = 1; id < TB_TABLES; id++) {
    CTbDesc &d = rgtbdDesc[id];
    for (int side = 0; side < 2; side++) {
      LockInit(d.file_lock[side]);
      free(d.buckets[side]);
      d.buckets[side] = nullptr;
      for (int e = 0; e < TB_MAX_EXTENTS; e++) {
        d.path[side][e].store(nullptr, std::memory_order_relaxed);
        free(d.path_text[side][e]);
        d.path_text[side][e] = nullptr;
        comp_close_file(d.decoder[side][e]);
        d.decoder[side][e] = nullptr;
        d.extent_bytes[side][e] = 0;
      }
    }
  }
  for (decode_block *&block : rgpdbDecodeBlocks) {
    comp_free_block(block);
    block = nullptr;
  }
}

void AllocateDecodeBlocks() {
  for (decode_block *&block : rgpdbDecodeBlocks) {
    if (block) continue;
    const int error = comp_alloc_block(&block, TB_CHUNK_BYTES);
    if (error) {
      printf("*** Cannot allocate decode block: error code %d\n", error);
      Fatal();
    }
  }
}

int MenOfLargest(int id) {
  if (id > TB_LAST_FIVE_MAN) return 6;
  if (id > TB_LAST_FOUR_MAN) return 5;
  if (id > TB_LAST_THREE_MAN) return 4;
  return id > 0 ? 3 : 0;
}

}  // namespace

void VCheckSize(int id, int side, int extent, INDEX size, const char *path) {
  const INDEX length = rgtbdDesc[id].length[side];
  if (!length) return;
  if (size != ExpectedEntries(id, side, extent)) SizeFault(id, side, size, path);
}

bool FCheckExtentExistance(const char *dir, int id, int side, int extent) {
  if (FRegisteredExtent(id, side, extent)) return true;
  const std::string raw = RawPath(dir, id, side, extent);
  std::string path = raw;
  FILE *file = fopen(raw.c_str(), "rb");
  for (const std::string &name : CompressedPaths(raw, id)) {
    if (file) break;
    path = name;
    file = fopen(name.c_str(), "rb");
  }
  if (!file) return false;
  decode_info *decoder = nullptr;
  INDEX bytes;
  if (path == raw) {
    bytes = RawFileBytes(file, path.c_str());
    CheckBytes(id, side, extent, bytes, path.c_str());
  } else {
    decoder = OpenCompressed(file, path.c_str(), id, side, extent);
    bytes = comp_data_bytes(decoder);
  }
  fclose(file);
  Register(id, side, extent, path, decoder, bytes);
  return true;
}

bool FCheckExistance(const char *dir, int id, int side) {
  const int extents = CExtents(id, side);
  bool first = false;
  for (int e = 0; e < extents; e++) {
    if (!FCheckExtentExistance(dir, id, side, e)) break;
    if (e == 0) first = true;
  }
  return first;
}

int IInitializeTb(const char *paths) {
  cbEGTBCompBytes = 0;
  cbAllocated = 0;
  VTbCloseFiles();
  LockInit(lockLRU);
  LockInit(lockDecode);
  VInitEnumerations();
  VInitDescriptors();
  VCreateEmptyTbTable();
  ResetTables();
  // Entries of the old registration belong to the bucket arrays just freed:
  // no cache until the caller hands one over again.
  FTbSetCacheSize(nullptr, 0);
  if (!paths) return 0;
  int largest = 0;
  for (const char *element = paths;;) {
    const size_t length = strcspn(element, ",;");
    const std::string dir(element, std::min<size_t>(length, TB_PATH_BYTES - 1));
    for (int id = 1; id < TB_TABLES; id++) {
      if (FCheckExistance(dir.c_str(), id, 0)) largest = std::max(largest, id);
      if (!FSymmetric(id) && FCheckExistance(dir.c_str(), id, 1)) largest = std::max(largest, id);
    }
    if (!element[length]) break;
    element += length + 1;
  }
  if (cCompressed) AllocateDecodeBlocks();
  return MenOfLargest(largest);
}
