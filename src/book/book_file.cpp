// Book file format: converters, record input and output, checked cluster
// lookup, and the whole-file check made when a book is opened.
#include "book/book_file.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "interface/console/console.h"

// Moves book records between the file's little-endian bytes and memory, and checks each offset and
// count against the file before use. BookReadCluster turns an index value into an offset through
// BookClusterOffset, tests it, and lets BookClusterIn unpack the records; BookRewriteCluster takes
// that offset and count back to store changed records in place. BookFileCheck judges a whole file
// beforehand. The converters share convert_buff and the record functions share staging, so no two
// threads may run them at once.
BOOK_POSITION book_buffer[BOOK_CLUSTER_MAX];

namespace {

unsigned char convert_buff[8];
unsigned char staging[BOOK_CLUSTER_MAX * BOOK_RECORD_BYTES];
int bad_cluster_reported;  // a bad cluster is reported once per run

// The size of the open file in bytes, -1 when it cannot be had.
long FileSize(FILE *file) {
  struct stat st;
  // Writes still in the stdio buffer are flushed first, because fstat counts only the bytes the
  // system already has.
  if (fflush(file) != 0 || fstat(fileno(file), &st) != 0) return -1;
  return (long)st.st_size;
}

// 1 when a cluster of count records at offset lies inside the file, before
// its version word.
int ClusterFits(long offset, long count, long size) {
  // count is bounded before it is multiplied, so the product cannot overflow. Two records at
  // offset 131072 end at 131072 + 4 + 32 = 131108, so the file needs at least 131112 bytes.
  return offset >= BOOK_INDEX_BYTES && count >= 0 && count <= BOOK_CLUSTER_MAX &&
         offset + 4 + BOOK_RECORD_BYTES * count <= size - 4;
}

void ReportBadCluster(int index, long offset) {
  if (bad_cluster_reported) return;
  bad_cluster_reported = 1;
  Print(DISPLAY_ALL, "\nERROR!  book cluster %d at offset %ld does not fit the file; ignored\n",
        index, offset);
}

int ReadWord(FILE *file, long offset, int *word) {
  unsigned char bytes[4];
  // A successful read leaves the file just past the word; BookReadCluster relies on this to find
  // the records right behind the count.
  if (fseek(file, offset, SEEK_SET) != 0 || fread(bytes, 1, 4, file) != 4) return 0;
  *word = BookIn32(bytes);
  return 1;
}

}  // namespace

BITBOARD BookIn64(const unsigned char *ch) {
  BITBOARD value = 0;
  // Starting at the highest byte leaves ch[0] in the lowest bits, whatever the host's byte order.
  for (int i = 7; i >= 0; i--) value = value << 8 | ch[i];
  return value;
}

int BookIn32(const unsigned char *ch) {
  // The unsigned casts keep a top byte of 128 or more from being shifted into the sign of an int.
  // Bytes 17, 0, 20, 0 give 0x00140011.
  return (int)((uint32_t)ch[0] | (uint32_t)ch[1] << 8 | (uint32_t)ch[2] << 16 |
               (uint32_t)ch[3] << 24);
}

float BookIn32f(const unsigned char *ch) {
  uint32_t bits = (uint32_t)BookIn32(ch);
  float value;
  memcpy(&value, &bits, sizeof(value));
  return value;
}

unsigned char *BookOut64(BITBOARD val) {
  for (int i = 0; i < 8; i++) convert_buff[i] = (unsigned char)(val >> (8 * i));
  return convert_buff;
}

unsigned char *BookOut32(int val) {
  for (int i = 0; i < 4; i++) convert_buff[i] = (unsigned char)((uint32_t)val >> (8 * i));
  return convert_buff;
}

unsigned char *BookOut32f(float val) {
  uint32_t bits;
  memcpy(&bits, &val, sizeof(bits));
  return BookOut32((int)bits);
}

int BookClusterIn(FILE *file, int positions, BOOK_POSITION *records) {
  if (positions < 0 || positions > BOOK_CLUSTER_MAX) return 0;
  size_t bytes = (size_t)positions * BOOK_RECORD_BYTES;
  // The bytes go to staging first, so a short read leaves records untouched.
  if (fread(staging, 1, bytes, file) != bytes) return 0;
  for (int i = 0; i < positions; i++) {
    const unsigned char *record = staging + i * BOOK_RECORD_BYTES;
    records[i].position = BookIn64(record);
    records[i].status_played = (uint32_t)BookIn32(record + 8);
    float learn = BookIn32f(record + 12);
    records[i].learn = std::isfinite(learn) ? learn : 0.0f;
  }
  return 1;
}

int BookClusterOut(FILE *file, int positions, const BOOK_POSITION *records) {
  if (positions < 0 || positions > BOOK_CLUSTER_MAX) return 0;
  for (int i = 0; i < positions; i++) {
    unsigned char *record = staging + i * BOOK_RECORD_BYTES;
    // Each converter result is copied out at once, since the next call overwrites the same buffer.
    memcpy(record, BookOut64(records[i].position), 8);
    memcpy(record + 8, BookOut32((int)records[i].status_played), 4);
    memcpy(record + 12, BookOut32f(records[i].learn), 4);
  }
  size_t bytes = (size_t)positions * BOOK_RECORD_BYTES;
  return fwrite(staging, 1, bytes, file) == bytes;
}

long BookClusterOffset(FILE *file, int index) {
  int offset;
  if (!file || index < 0 || index >= BOOK_INDEX_ENTRIES) return -1;
  if (!ReadWord(file, 4L * index, &offset) || offset <= 0) return -1;
  return offset;
}

int BookReadCluster(FILE *file, int index, BOOK_POSITION *records, long *offset) {
  *offset = BookClusterOffset(file, index);
  // An index entry without a cluster is normal and returns 0 with no report.
  if (*offset < 0) return 0;
  long size = FileSize(file);
  int count;
  // The order matters: size - 8 leaves room for the count and version words, count is set only
  // once ReadWord succeeds, and ClusterFits bounds it before BookClusterIn reads on from there.
  if (size < 0 || *offset > size - 8 || !ReadWord(file, *offset, &count) ||
      !ClusterFits(*offset, count, size) || !BookClusterIn(file, count, records)) {
    ReportBadCluster(index, *offset);
    *offset = -1;
    return 0;
  }
  return count;
}

int BookRewriteCluster(FILE *file, long offset, int count, const BOOK_POSITION *records) {
  // The count word is skipped and stays as it is, so count must be what BookReadCluster returned;
  // a larger one would run into the next cluster.
  if (fseek(file, offset + 4, SEEK_SET) != 0) return 0;
  int written = BookClusterOut(file, count, records);
  // fflush stands first so that it runs even after a failed write.
  return fflush(file) == 0 && written;
}

int BookVersionWord() {
  // The program's own numbering starts below the format's: a book always
  // carries at least the version of the format it is written in.
  int major = atoi(version);
  const char *dot = strchr(version, '.');
  int minor = dot ? atoi(dot + 1) : 0;
  // A version of "1.2" gives 65538, which is below 20.17 (1310737), so the latter is returned.
  int word = major * 65536 + minor;
  return word < BOOK_MIN_VERSION ? BOOK_MIN_VERSION : word;
}

BOOK_CHECK BookFileCheck(FILE *file, const char *name, int version_test) {
  static unsigned char bytes[BOOK_INDEX_BYTES];
  const char *why = nullptr;
  long size = FileSize(file);
  // This also catches the -1 of a size that could not be had.
  if (size < BOOK_MIN_FILE_BYTES) {
    why = "too short";
  } else if (fseek(file, 0, SEEK_SET) != 0 ||
             fread(bytes, 1, sizeof(bytes), file) != sizeof(bytes)) {
    why = "unreadable index";
  } else {
    // Starting one word before the index's end lets the first cluster begin at exactly 131072, by
    // the same last + 4 test that later ones meet.
    long last = BOOK_INDEX_BYTES - 4;
    for (int i = 0; i < BOOK_INDEX_ENTRIES && !why; i++) {
      long offset = BookIn32(bytes + 4 * i);
      if (offset == -1 || offset == 0) continue;  // no cluster
      // Clusters follow the index in ascending order, each at least its count word.
      if (offset < last + 4 || offset > size - 8) why = "bad index entry";
      last = offset;
    }
  }
  if (why) {
    Print(DISPLAY_ALL, "\nERROR!  %s is not a sound book file (%s); it is not used\n", name, why);
    return BOOK_UNSOUND;
  }
  if (!version_test) return BOOK_SOUND;
  int word;
  if (ReadWord(file, size - 4, &word)) {
    // 1310737 splits into major 20 and minor 17, the lowest pair accepted.
    int major = word >> 16, minor = word & 0xFFFF;
    if (major > 20 || (major == 20 && minor >= 17)) return BOOK_SOUND;
  }
  Print(DISPLAY_ALL, "\nERROR!  %s not made by version 20.17 or later\n", name);
  return BOOK_TOO_OLD;
}
