// The learn command's reset: every learned value of a book file back to 0.0,
// with nothing else changed and corrupt clusters left alone.
#include "book/learn_reset.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kIndexBytes = 32768 * 4;

void Put32(std::vector<unsigned char> &file, size_t at, uint32_t value) {
  for (int i = 0; i < 4; i++) file[at + i] = (unsigned char)(value >> (8 * i));
}

// A cluster of count records at the end of file; every record's bytes are
// its number (learned value included), so a change shows.
size_t AddCluster(std::vector<unsigned char> &file, int index, int32_t count, int records) {
  size_t offset = file.size();
  Put32(file, 4 * index, (uint32_t)offset);
  file.resize(offset + 4 + 16 * records);
  Put32(file, offset, (uint32_t)count);
  for (int r = 0; r < records; r++) memset(&file[offset + 4 + 16 * r], r + 1, 16);
  return offset;
}

TEST(LearnReset, ClearsEveryLearnedValueAndSkipsCorruptClusters) {
  std::vector<unsigned char> book(kIndexBytes, 0xFF);  // -1: no cluster
  size_t good = AddCluster(book, 7, 3, 3);
  AddCluster(book, 8, 0, 0);
  AddCluster(book, 9, 8001, 2);  // more records than a cluster holds
  AddCluster(book, 10, -5, 1);
  book.resize(book.size() + 4, 0);  // version word
  std::vector<unsigned char> expected = book;
  for (int r = 0; r < 3; r++) memset(&expected[good + 4 + 16 * r + 12], 0, 4);

  FILE *file = tmpfile();
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(fwrite(book.data(), 1, book.size(), file), book.size());
  BookClearLearnedValues(file);
  std::vector<unsigned char> after(book.size() + 1);
  rewind(file);
  ASSERT_EQ(fread(after.data(), 1, after.size(), file), book.size()) << "the file keeps its size";
  after.resize(book.size());
  fclose(file);
  EXPECT_EQ(after, expected);
}

}  // namespace
