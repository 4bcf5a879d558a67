// The block cache: bucket lookup, recency list, eviction and the reading of
// one chunk from a raw or compressed file.
#include "egtb/cache.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "egtb/enumerate.h"
#include "egtb/probe.h"

// Serves single values from endgame table files through a fixed pool of cache entries, each
// holding one decoded chunk. L_TbtProbeTable turns an index into a chunk and byte offset;
// TbtProbeTable looks in the bucket for that table, side and chunk, and on a miss takes an entry,
// loads it while it is in no list, then links it into the bucket and the recency list.
// FTbSetCacheSize must supply the memory first. Where two locks are needed, the bucket lock comes
// before lockLRU and a file lock before lockDecode; keeping that order prevents deadlock.
int ctbcTbCache;
lock_t lockLRU, lockDecode;
decode_block *rgpdbDecodeBlocks[TB_DECODE_BLOCKS];

namespace {

unsigned char *ptbcTbCache;
TbCacheEntry *ptbcHead, *ptbcTail, *ptbcFree;

constexpr int KPPKP_SPECIAL_VALUE = -32639;
// clang-format off
constexpr INDEX KPPKP_SPECIAL_INDICES[] = {0x362BC7C, 0x362DE44, 0x3637648, 0x3639810,
                                           0x38D4F29, 0x40A2CAB, 0x43C778C};
// clang-format on

enum LOAD_RESULT { LOADED, FILE_FAILED, NO_RESOURCE };

TbBucket &BucketOf(int id, int side, unsigned chunk) {
  return rgtbdDesc[id].buckets[side][chunk % TB_BUCKETS];
}

// Recency list, under lockLRU.
void UnlinkRecent(TbCacheEntry *e) {
  if (e->newer)
    e->newer->older = e->older;
  else
    ptbcHead = e->older;
  if (e->older)
    e->older->newer = e->newer;
  else
    ptbcTail = e->newer;
}
void PushRecent(TbCacheEntry *e) {
  e->newer = nullptr;
  e->older = ptbcHead;
  if (ptbcHead)
    ptbcHead->newer = e;
  else
    ptbcTail = e;
  ptbcHead = e;
}

// Bucket lists, under the bucket's lock.
void UnlinkBucket(TbBucket &b, TbCacheEntry *e) {
  if (e->bucket_previous)
    e->bucket_previous->bucket_next = e->bucket_next;
  else
    b.head = e->bucket_next;
  if (e->bucket_next) e->bucket_next->bucket_previous = e->bucket_previous;
}
void PushBucket(TbBucket &b, TbCacheEntry *e) {
  e->bucket_previous = nullptr;
  e->bucket_next = b.head;
  if (b.head) b.head->bucket_previous = e;
  b.head = e;
}

// A free entry, or the least recent one taken out of its lists; null when
// every entry is being read by another thread.
TbCacheEntry *TakeEntry() {
  SpinLock(lockLRU);
  for (;;) {
    if (TbCacheEntry *e = ptbcFree) {
      ptbcFree = e->older;
      SpinUnlock(lockLRU);
      return e;
    }
    TbCacheEntry *victim = ptbcTail;
    if (!victim) {
      SpinUnlock(lockLRU);
      return nullptr;
    }
    const int table = victim->table, side = victim->side;
    const unsigned chunk = victim->chunk;
    // A cache hit takes the bucket lock and then lockLRU, so waiting for the bucket with lockLRU
    // held could deadlock. The victim's identity is copied first, because another thread may evict
    // and reuse the entry once this lock is gone.
    SpinUnlock(lockLRU);
    TbBucket &bucket = BucketOf(table, side, chunk);
    SpinLock(bucket.lock);
    SpinLock(lockLRU);
    // Checks that the victim was neither touched nor reused during the gap. Comparing chunks by
    // bucket is enough: if it now holds another chunk of the same bucket, the lock held is still
    // the right one for unlinking it.
    if (ptbcTail == victim && victim->table == table && victim->side == side &&
        victim->chunk % TB_BUCKETS == chunk % TB_BUCKETS) {
      UnlinkRecent(victim);
      SpinUnlock(lockLRU);
      UnlinkBucket(bucket, victim);
      SpinUnlock(bucket.lock);
      return victim;
    }
    // lockLRU stays held here, as the top of the loop expects.
    SpinUnlock(bucket.lock);
  }
}

void ReturnFree(TbCacheEntry *e) {
  SpinLock(lockLRU);
  e->older = ptbcFree;
  ptbcFree = e;
  SpinUnlock(lockLRU);
}

// The extent of a chunk and the chunk's number within it.
int ExtentOf(int id, unsigned chunk) { return FSplit(id) ? (int)(chunk >> 18) : 0; }
unsigned LocalChunk(int id, unsigned chunk) {
  return FSplit(id) ? chunk & (TB_CHUNKS_PER_EXTENT - 1) : chunk;
}

// The open file of an extent, opened on first use; null when it cannot be.
// Called and left with the side's file lock held.
FILE *OpenExtent(CTbDesc &d, int side, int extent) {
  if (FILE *f = d.file[side][extent]) return f;
  const char *path = d.path[side][extent].load(std::memory_order_relaxed);
  if (!path) return nullptr;
  FILE *f = fopen(path, "rb");
  if (!f) {
    // Out of file handles, perhaps: close every table file and try again.
    SpinUnlock(d.file_lock[side]);
    // This takes the file lock of each table side in turn, including the one just released;
    // calling it with that lock held would spin forever.
    VTbCloseFiles();
    SpinLock(d.file_lock[side]);
    // Another thread may have opened the extent while the lock was free; its handle is used, since
    // a second open would lose track of one.
    f = d.file[side][extent] ? d.file[side][extent] : fopen(path, "rb");
  }
  d.file[side][extent] = f;
  return f;
}

decode_block *TakeDecodeBlock() {
  decode_block *block = nullptr;
  SpinLock(lockDecode);
  for (decode_block *&slot : rgpdbDecodeBlocks)
    if (slot) {
      block = slot;
      slot = nullptr;
      break;
    }
  SpinUnlock(lockDecode);
  return block;
}

void ReturnDecodeBlock(decode_block *block) {
  SpinLock(lockDecode);
  for (decode_block *&slot : rgpdbDecodeBlocks)
    if (!slot) {
      slot = block;
      break;
    }
  SpinUnlock(lockDecode);
}

// Reads and decodes one block into the entry; releases the file lock.
LOAD_RESULT LoadCompressed(CTbDesc &d, int side, int extent, FILE *f, unsigned local,
                           TbCacheEntry *e) {
  decode_block *block = TakeDecodeBlock();
  if (!block) {
    SpinUnlock(d.file_lock[side]);
    // Unlike FILE_FAILED, this leaves the extent's path registered, so a later probe can try
    // again.
    return NO_RESOURCE;
  }
  const decode_info *info = d.decoder[side][extent];
  int error = comp_init_block(block, TB_DATA_BYTES, e->data);
  if (!error) error = comp_read_block(block, info, f, (int)local);
  // The read needs the lock because threads share the file's position. Decoding works on the
  // private block and entry, so it runs after the release and does not hold up other readers.
  SpinUnlock(d.file_lock[side]);
  if (!error)
    error = comp_decode_and_check_crc(block, info, block->uncompressed_length, TB_CRC_CHECK);
  ReturnDecodeBlock(block);
  return error ? FILE_FAILED : LOADED;
}

// Reads one raw chunk; only the last chunk of an extent may be short, by
// exactly what the extent lacks. Releases the file lock.
LOAD_RESULT LoadRaw(CTbDesc &d, int side, int extent, FILE *f, unsigned local, TbCacheEntry *e) {
  const uint64_t start = (uint64_t)local * TB_CHUNK_BYTES;
  const uint64_t bytes = d.extent_bytes[side][extent];
  // With 8192-byte chunks, chunk 2 of a 20000-byte extent starts at 16384 and must deliver 3616
  // bytes. A start at or past the end expects 0 and counts as a failure.
  const size_t expected =
      bytes > start ? (size_t)std::min<uint64_t>(TB_CHUNK_BYTES, bytes - start) : 0;
  const bool ok = expected && fseeko(f, (off_t)start, SEEK_SET) == 0 &&
                  fread(e->data, 1, expected, f) == expected;
  SpinUnlock(d.file_lock[side]);
  return ok ? LOADED : FILE_FAILED;
}

LOAD_RESULT Load(int id, int side, unsigned chunk, TbCacheEntry *e) {
  CTbDesc &d = rgtbdDesc[id];
  const int extent = ExtentOf(id, chunk);
  const unsigned local = LocalChunk(id, chunk);
  SpinLock(d.file_lock[side]);
  FILE *f = OpenExtent(d, side, extent);
  if (!f) {
    SpinUnlock(d.file_lock[side]);
    return FILE_FAILED;
  }
  if (d.decoder[side][extent]) return LoadCompressed(d, side, extent, f, local, e);
  return LoadRaw(d, side, extent, f, local, e);
}

// Whether an offset of a chunk lies inside the registered extent.
bool InsideExtent(int id, int side, unsigned chunk, unsigned offset) {
  const int extent = ExtentOf(id, chunk);
  const uint64_t position = (uint64_t)LocalChunk(id, chunk) * TB_CHUNK_BYTES + offset;
  // The extent number is checked first because it indexes extent_bytes.
  return extent < TB_MAX_EXTENTS && position < rgtbdDesc[id].extent_bytes[side][extent];
}

}  // namespace

// Bytes 1 to 126 become 32641 to 32766, and -1 to -126 become -32641 to -32766. The two ends of
// the negative range are special: -128 is the positive value 32640 and -127 its negative.
int TbValueOfByte(int stored) {
  if (stored == 0) return 0;
  if (stored == 127) return TB_NO_VALUE;
  if (stored == -128) return 32640;
  if (stored == -127) return -32640;
  return stored > 0 ? 32640 + stored : stored - 32640;
}

TbBucket *PtbbNewBuckets() {
  TbBucket *buckets = static_cast<TbBucket *>(PvMalloc(TB_BUCKETS * sizeof(TbBucket)));
  for (int i = 0; i < TB_BUCKETS; i++) {
    new (&buckets[i].lock) lock_t(0);
    buckets[i].head = nullptr;
  }
  return buckets;
}

int TbtProbeTable(int id, int side, unsigned chunk, unsigned offset) {
  if (offset >= TB_CHUNK_BYTES || !InsideExtent(id, side, chunk, offset)) return TB_NO_VALUE;
  TbBucket &bucket = BucketOf(id, side, chunk);
  SpinLock(bucket.lock);
  for (TbCacheEntry *e = bucket.head; e; e = e->bucket_next) {
    if (e->chunk != chunk) continue;
    SpinLock(lockLRU);
    if (ptbcHead != e) {
      UnlinkRecent(e);
      PushRecent(e);
    }
    SpinUnlock(lockLRU);
    if (bucket.head != e) {
      UnlinkBucket(bucket, e);
      PushBucket(bucket, e);
    }
    // The cast restores the sign, so byte 0xFE reads as -2. The bucket lock must still be held,
    // since eviction needs it and could otherwise refill the entry during the read.
    const int value = (signed char)e->data[offset];
    SpinUnlock(bucket.lock);
    return value;
  }
  // Must be released before TakeEntry, whose victim may sit in this same bucket.
  SpinUnlock(bucket.lock);
  TbCacheEntry *e = TakeEntry();
  if (!e) return TB_NO_VALUE;
  e->table = id, e->side = side, e->chunk = chunk;
  const LOAD_RESULT loaded = Load(id, side, chunk, e);
  if (loaded != LOADED) {
    // A broken or vanished file: the extent is no longer asked for.
    if (loaded == FILE_FAILED)
      rgtbdDesc[id].path[side][ExtentOf(id, chunk)].store(nullptr, std::memory_order_relaxed);
    ReturnFree(e);
    return TB_NO_VALUE;
  }
  // The entry becomes visible to other threads only now, fully loaded. Two threads missing the
  // same chunk at once may each link a copy; lookups use the first match and the other drifts
  // towards eviction.
  SpinLock(bucket.lock);
  SpinLock(lockLRU);
  PushRecent(e);
  PushBucket(bucket, e);
  const int value = (signed char)e->data[offset];
  SpinUnlock(lockLRU);
  SpinUnlock(bucket.lock);
  return value;
}

int L_TbtProbeTable(int id, int side, INDEX index) {
  side = StoredSide(id, side);
  if (!ctbcTbCache || !rgtbdDesc[id].buckets[side]) return TB_NO_VALUE;
  if (F16Bit(id)) {
    // A chunk holds 4096 two-byte values: index 5000 is chunk 1, offset 2 * 904 = 1808. The offset
    // is even, so both bytes lie in one chunk.
    const unsigned chunk = (unsigned)(index >> 12), offset = 2 * (unsigned)(index & 0xFFF);
    const int low = TbtProbeTable(id, side, chunk, offset);
    if (low == TB_NO_VALUE) return TB_NO_VALUE;
    const int high = TbtProbeTable(id, side, chunk, offset + 1);
    if (high == TB_NO_VALUE) return TB_NO_VALUE;
    // The high byte carries the sign; the mask undoes the sign extension of the low one, so high 1
    // and low 0xFE give 256 + 254 = 510.
    return high * 256 + (low & 0xFF);
  }
  // These positions are answered without reading the file. Their value, -32639, is one that
  // TbValueOfByte cannot produce from any stored byte.
  if (id == TB_KPPKP && side == 1)
    for (INDEX special : KPPKP_SPECIAL_INDICES)
      if (index == special) return KPPKP_SPECIAL_VALUE;
  // Index 20000 is byte 3616 of chunk 2.
  const int stored = TbtProbeTable(id, side, (unsigned)(index >> 13), (unsigned)(index & 0x1FFF));
  return stored == TB_NO_VALUE ? TB_NO_VALUE : TbValueOfByte(stored);
}

void VTbCloseFile(int id, int side) {
  CTbDesc &d = rgtbdDesc[id];
  for (int extent = 0; extent < TB_MAX_EXTENTS; extent++) {
    SpinLock(d.file_lock[side]);
    // Readers hold this lock while they use the file, so it cannot be closed in the middle of a
    // read. Path and decoder stay, and the next load reopens it.
    if (d.file[side][extent]) fclose(d.file[side][extent]);
    d.file[side][extent] = nullptr;
    SpinUnlock(d.file_lock[side]);
  }
}

void VTbCloseFiles() {
  for (int id = 1; id < TB_TABLES; id++)
    for (int side = 0; side < 2; side++) VTbCloseFile(id, side);
}

void VTbClearCache() {
  if (!ctbcTbCache) return;
  VTbCloseFiles();
  TbCacheEntry *entries = reinterpret_cast<TbCacheEntry *>(ptbcTbCache);
  // The buffer holds the array of entries first and their data areas after it.
  unsigned char *data = ptbcTbCache + ctbcTbCache * sizeof(TbCacheEntry);
  for (int i = 0; i < ctbcTbCache; i++) {
    TbCacheEntry &e = entries[i];
    e = TbCacheEntry{};
    e.data = data + (size_t)i * TB_DATA_BYTES;
    e.older = i + 1 < ctbcTbCache ? &entries[i + 1] : nullptr;
  }
  ptbcFree = entries;
  ptbcHead = ptbcTail = nullptr;
  for (int id = 1; id < TB_TABLES; id++)
    for (int side = 0; side < 2; side++)
      if (TbBucket *buckets = rgtbdDesc[id].buckets[side])
        for (int b = 0; b < TB_BUCKETS; b++) {
          // The locks are reset without being taken, and the lists are rebuilt without lockLRU, so
          // no probe may be running during this call.
          LockInit(buckets[b].lock);
          buckets[b].head = nullptr;
        }
}

int FTbSetCacheSize(void *buffer, size_t bytes) {
  VTbCloseFiles();
  if (!buffer || bytes < TB_ENTRY_COST) {
    // Too small for one entry: no cache, and every read fails cleanly.
    ptbcTbCache = nullptr;
    // A count of 0 makes L_TbtProbeTable return before it reaches the buckets, whose heads are not
    // cleared here but at the next successful sizing.
    ctbcTbCache = 0;
    ptbcHead = ptbcTail = ptbcFree = nullptr;
    return 0;
  }
  ptbcTbCache = static_cast<unsigned char *>(buffer);
  ctbcTbCache = (int)std::min<size_t>(bytes / TB_ENTRY_COST, INT32_MAX);
  VTbClearCache();
  return 1;
}
