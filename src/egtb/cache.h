// The block cache shared by every search thread: chunks of 8192 bytes of
// table sides, read from raw files or decoded from compressed ones, evicted
// least recently used first. The memory belongs to the caller.
#pragma once

#include <cstddef>

#include "chess.h"
#include "egtb/compressed.h"
#include "egtb/descriptors.h"
#include "lock.h"

constexpr int TB_NO_VALUE = 0x7FFF;
constexpr int TB_BUCKETS = 32;                 // per table side
constexpr int TB_DECODE_BLOCKS = MAX_THREADS;  // one per search thread
constexpr int TB_CRC_CHECK = 0;                // block CRCs are not checked
constexpr unsigned TB_DATA_BYTES = TB_CHUNK_BYTES + COMP_OUTPUT_ROOM;

struct TbCacheEntry {
  int table;
  int side;
  unsigned chunk;
  TbCacheEntry *older;  // toward the least recent end; in the free list the next free
  TbCacheEntry *newer;
  TbCacheEntry *bucket_next;
  TbCacheEntry *bucket_previous;
  unsigned char *data;  // TB_DATA_BYTES
};

struct TbBucket {
  lock_t lock;
  TbCacheEntry *head;
};

constexpr size_t TB_ENTRY_COST = sizeof(TbCacheEntry) + TB_DATA_BYTES;

extern int ctbcTbCache;  // entries, 0 no cache
extern lock_t lockLRU, lockDecode;
extern decode_block *rgpdbDecodeBlocks[TB_DECODE_BLOCKS];

// FTbSetCacheSize, the command interpreter's entry point, is in egtb/probe.h.
void VTbClearCache();
void VTbCloseFiles();
void VTbCloseFile(int id, int side);
// The signed byte at offset of a chunk of a stored side, or TB_NO_VALUE.
int TbtProbeTable(int id, int side, unsigned chunk, unsigned offset);
// The value of index on the tablebase scale, or TB_NO_VALUE.
int L_TbtProbeTable(int id, int side, INDEX index);
// The tablebase-scale value of a stored byte.
int TbValueOfByte(int stored);
// A new bucket array for a table side (discovery).
TbBucket *PtbbNewBuckets();
