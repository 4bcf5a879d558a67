// The learned values of a book file set back to zero, cluster by cluster.
// A record is 16 bytes: the key, the status and played count, and the learned
// value as the bytes of an IEEE single; 0.0 is four zero bytes in any byte
// order, so the records need no decoding.
#include "book/learn_reset.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr int INDEX_ENTRIES = 32768;
constexpr int RECORD_BYTES = 16;
constexpr int LEARN_OFFSET = 12;
constexpr int MAX_CLUSTER_RECORDS = 8000;

int32_t LittleEndian32(const unsigned char *bytes) {
  return (int32_t)((uint32_t)bytes[0] | (uint32_t)bytes[1] << 8 | (uint32_t)bytes[2] << 16 |
                   (uint32_t)bytes[3] << 24);
}

// Clears the learned values of the cluster whose count word is at offset.
void ClearCluster(FILE *book, long offset) {
  static unsigned char records[MAX_CLUSTER_RECORDS * RECORD_BYTES];
  unsigned char count_word[4];
  if (fseek(book, offset, SEEK_SET) || fread(count_word, 4, 1, book) != 1) return;
  const int32_t count = LittleEndian32(count_word);
  if (count <= 0 || count > MAX_CLUSTER_RECORDS) return;
  const size_t bytes = (size_t)count * RECORD_BYTES;
  if (fread(records, 1, bytes, book) != bytes) return;
  for (int32_t i = 0; i < count; i++) memset(records + i * RECORD_BYTES + LEARN_OFFSET, 0, 4);
  if (fseek(book, offset + 4, SEEK_SET)) return;
  fwrite(records, 1, bytes, book);
}

}  // namespace

void BookClearLearnedValues(FILE *book) {
  static unsigned char index[INDEX_ENTRIES * 4];
  if (fseek(book, 0, SEEK_SET) || fread(index, 4, INDEX_ENTRIES, book) != INDEX_ENTRIES) return;
  for (int i = 0; i < INDEX_ENTRIES; i++) {
    const int32_t offset = LittleEndian32(index + 4 * i);
    if (offset >= 1) ClearCluster(book, offset);
  }
  fflush(book);
}
