// The descriptor table of the 440 endgame tables: what is fixed when the
// program is built (name, flags, stored lengths, index functions) and what
// discovery and the block cache fill in at run time.
#pragma once

#include <atomic>
#include <cstdio>

#include "egtb/index_types.h"
#include "lock.h"

constexpr int TB_TABLES = 441;      // record 0 is a placeholder, ids 1 to 440
constexpr int TB_MAX_EXTENTS = 18;  // extent files of one split side
constexpr int TB_LAST_FIVE_MAN = 145;
constexpr int TB_LAST_FOUR_MAN = 35;
constexpr int TB_LAST_THREE_MAN = 5;
constexpr int TB_KPPKP = 36;
constexpr unsigned TB_CHUNK_BYTES = 8192;
constexpr INDEX TB_EXTENT_BYTES = INDEX{1} << 31;
constexpr unsigned TB_CHUNKS_PER_EXTENT = 1u << 18;

// Flag bits of a table.
constexpr int TB_SYMMETRIC = 1;  // both sides have the same men: only side 0 is stored
constexpr int TB_16BIT = 2;      // entries of two bytes, low byte first
constexpr int TB_SPLIT = 4;      // each side in extents of 2^31 bytes

struct TbBucket;
struct decode_info;

struct CTbDesc {
  int id;
  int flags;
  PfnCalcIndex index_fn[2];
  char name[8];
  INDEX length[2];  // entries stored per side; 0 where the files' length is not built in
  std::atomic<char *> path[2][TB_MAX_EXTENTS];  // read by probing threads, cleared by a failed read
  char *path_text[2][TB_MAX_EXTENTS];           // the allocated texts, kept after a failed read
  lock_t file_lock[2];
  FILE *file[2][TB_MAX_EXTENTS];
  decode_info *decoder[2][TB_MAX_EXTENTS];
  TbBucket *buckets[2];
  // Bytes of each registered extent as discovery found them (raw data or
  // decoded blocks): a read never goes past them.
  INDEX extent_bytes[2][TB_MAX_EXTENTS];
};

extern CTbDesc rgtbdDesc[TB_TABLES];

// Fills the fixed part of every record once per process.
void VInitDescriptors();

inline bool FSymmetric(int id) { return rgtbdDesc[id].flags & TB_SYMMETRIC; }
inline bool F16Bit(int id) { return rgtbdDesc[id].flags & TB_16BIT; }
inline bool FSplit(int id) { return rgtbdDesc[id].flags & TB_SPLIT; }
// The side whose files hold the values: side 0 for a colour-symmetric table.
inline int StoredSide(int id, int side) { return FSymmetric(id) ? 0 : side; }
// Bytes of a stored side, 0 when its length is not built in.
inline INDEX SideBytes(int id, int side) {
  return rgtbdDesc[id].length[side] << (F16Bit(id) ? 1 : 0);
}
// Extent files of a side: one unless split; a split side of unknown length
// may have every extent.
int CExtents(int id, int side);
