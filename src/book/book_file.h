// The book file: a 32768-entry index of cluster offsets, the clusters of
// 16-byte move records, and a trailing version word. Every integer on file is
// little-endian; every read and write of a record goes through the converters
// here, so a book made by one build reads the same on any other.
//
// A book file is outside input: each offset and count is checked against the
// file before it is used, so a truncated or hostile file yields no moves
// instead of reads or writes outside the buffers or the file.
#pragma once

#include <cstdint>
#include <cstdio>

#include "chess.h"
#include "globals.h"

constexpr int BOOK_INDEX_ENTRIES = 32768;                   // index values: top 15 key bits
constexpr long BOOK_INDEX_BYTES = 4L * BOOK_INDEX_ENTRIES;  // 131072, the first cluster
constexpr int BOOK_RECORD_BYTES = 16;
constexpr int BOOK_CLUSTER_MAX = 8000;  // records of one cluster the buffers hold
constexpr long BOOK_MIN_FILE_BYTES = BOOK_INDEX_BYTES + 4;  // index and version word
constexpr int BOOK_MIN_VERSION = (20 << 16) | 17;           // 20.17: the oldest readable format
constexpr uint32_t BOOK_PLAYED_MASK = 0xFFFFFF;             // played count or percentage
constexpr int BOOK_STATUS_SHIFT = 24;

// Status bits of a book move (the byte above the played count).
constexpr int BOOK_MARK_BLUNDER = 0x01;  // "??"
constexpr int BOOK_MARK_BAD = 0x02;      // "?"
constexpr int BOOK_MARK_EVEN = 0x04;     // "="
constexpr int BOOK_MARK_GOOD = 0x08;     // "!"
constexpr int BOOK_MARK_GREAT = 0x10;    // "!!"
constexpr int BOOK_BLACK_WON = 0x20;
constexpr int BOOK_DRAWN = 0x40;
constexpr int BOOK_WHITE_WON = 0x80;
constexpr int BOOK_MARKS = 0x1f;

extern BOOK_POSITION book_buffer[BOOK_CLUSTER_MAX];

// ---- converters: little-endian bytes to values and back. The output
// converters share one buffer, valid until the next call of any of them.
BITBOARD BookIn64(const unsigned char *ch);
int BookIn32(const unsigned char *ch);
float BookIn32f(const unsigned char *ch);
unsigned char *BookOut64(BITBOARD val);
unsigned char *BookOut32(int val);
unsigned char *BookOut32f(float val);

// ---- records
// Reads positions records at the file's position into buffer: 1 when all
// were read. A learned value that is no finite number reads as 0.
int BookClusterIn(FILE *file, int positions, BOOK_POSITION *buffer);
// Writes positions records at the file's position: 1 when all were written.
int BookClusterOut(FILE *file, int positions, const BOOK_POSITION *buffer);

// The key of a move: the top 16 bits of the position's key before the move,
// the low 48 of the key after it exclusive-or the mover's side key.
inline BITBOARD BookKey(BITBOARD before, BITBOARD after, int mover) {
  constexpr BITBOARD top16 = 0xFFFFULL << 48;
  return (before & top16) | ((after ^ wtm_random[mover]) & ~top16);
}
inline int BookIndexValue(BITBOARD key) { return (int)(key >> 49); }
inline int BookPlayed(uint32_t status_played) { return (int)(status_played & BOOK_PLAYED_MASK); }
inline int BookStatus(uint32_t status_played) { return (int)(status_played >> BOOK_STATUS_SHIFT); }

// ---- clusters
// Reads the cluster of index value index into buffer and returns its record
// count; 0 when the position has none or the cluster does not fit the file
// (reported once per run). offset gets the cluster's offset, -1 without one.
int BookReadCluster(FILE *file, int index, BOOK_POSITION *buffer, long *offset);
// The offset the index gives for index value index: -1 when there is none or
// it cannot be read.
long BookClusterOffset(FILE *file, int index);
// Rewrites the records of the cluster at offset (read before by
// BookReadCluster) and flushes: 1 when all were written.
int BookRewriteCluster(FILE *file, long offset, int count, const BOOK_POSITION *buffer);

// ---- whole files
// The version word the builder writes.
int BookVersionWord();
enum BOOK_CHECK { BOOK_UNSOUND, BOOK_SOUND, BOOK_TOO_OLD };
// Whether the open file has an index that fits it (every entry none or a
// cluster inside the file, ascending) and, when version is set, a version of
// 20.17 or later. A file that fails is reported under name.
BOOK_CHECK BookFileCheck(FILE *file, const char *name, int version);
