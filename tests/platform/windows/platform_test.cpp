// The Windows platform layer in process: the pipe poll, the console event
// rule, console colours, split blocks and file identity.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "globals.h"
#include "interface/console/console.h"
#include "platform/windows/console_poll.h"
#include "platform/windows/numa.h"
#include "search/split_blocks.h"

namespace {

// Standard input becomes a pipe before the poll first looks at it. In ICS
// mode, without xboard, the interface program's pipe is polled all the same.
TEST(WindowsPoll, PipeAnswersTheBytesWaitingAndOneAtItsEnd) {
  int saved_xboard = xboard, saved_ics = ics;
  xboard = 0;
  ics = 1;
  HANDLE read_end, write_end;
  ASSERT_TRUE(CreatePipe(&read_end, &write_end, nullptr, 0));
  SetStdHandle(STD_INPUT_HANDLE, read_end);
  EXPECT_EQ(StdinWaiting(), 0);
  DWORD written;
  WriteFile(write_end, "hello", 5, &written, nullptr);
  EXPECT_EQ(StdinWaiting(), 5);
  char bytes[5];
  DWORD got;
  ReadFile(read_end, bytes, 5, &got, nullptr);
  EXPECT_EQ(StdinWaiting(), 0);
  CloseHandle(write_end);
  EXPECT_EQ(StdinWaiting(), 1);  // the reader goes on and meets the end
  CloseHandle(read_end);
  xboard = saved_xboard;
  ics = saved_ics;
}

// Makes a file of more bytes than the reading thread's buffer holds
// standard input, and reads it back through the poll; 0 when the bytes came
// whole and in order, then the end, and the poll counted them.
int ReadUnpeekableInput() {
  char directory[MAX_PATH], name[MAX_PATH];
  GetTempPathA(sizeof(directory), directory);
  GetTempFileNameA(directory, "vkl", 0, name);
  std::string text;
  for (int i = 0; i < 3 * BUFFER_SIZE + 5; i++) text += (char)('a' + i % 23);
  FILE *file = fopen(name, "wb");
  fwrite(text.data(), 1, text.size(), file);
  fclose(file);
  int fd = _open(name, _O_RDONLY | _O_BINARY);
  if (fd < 0 || _dup2(fd, 0) != 0) return 2;
  SetStdHandle(STD_INPUT_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(0)));
  while (StdinWaiting() == 0) Sleep(1);
  std::string got;
  char chunk[1000];
  for (int n; (n = StdinRead(chunk, sizeof(chunk))) > 0;) got.append(chunk, (size_t)n);
  int ended = StdinWaiting() == 1 && StdinRead(chunk, sizeof(chunk)) == 0;
  _close(0);
  DeleteFileA(name);
  return got == text && ended ? 0 : 1;
}

// Input that cannot be peeked as a pipe (a file here, a host pipe under
// wine) is read by a thread of the layer's own.
TEST(WindowsPollDeathTest, UnpeekableInputComesThroughTheReadingThread) {
  EXPECT_EXIT(exit(ReadUnpeekableInput()), testing::ExitedWithCode(0), "");
}

TEST(WindowsPoll, ConsoleEventsCountFromTwo) {
  EXPECT_EQ(ConsoleEventsWaiting(0), 0);
  EXPECT_EQ(ConsoleEventsWaiting(1), 0);
  EXPECT_EQ(ConsoleEventsWaiting(2), 2);
  EXPECT_EQ(ConsoleEventsWaiting(7), 7);
}

TEST(WindowsConsole, ColoursAreSideEffectsNotTexts) {
  int saved = ansi;
  for (int on : {0, 1}) {
    ansi = on;
    EXPECT_STREQ(Reverse(), "");
    EXPECT_STREQ(Normal(), "");
  }
  ansi = saved;
}

TEST(WindowsBlocks, NodeLocalMemoryComesZeroedInWholePages) {
  const size_t size = 3 * 4096 + 100;
  auto *memory = static_cast<unsigned char *>(NodeLocalAlloc(size, 3));
  ASSERT_NE(memory, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(memory) % 4096, 0u);
  size_t nonzero = 0;
  for (size_t i = 0; i < size; i++) nonzero += memory[i] != 0;
  EXPECT_EQ(nonzero, 0u);
  VirtualFree(memory, 0, MEM_RELEASE);
}

// The search places a thread's blocks in node-local memory; a thread number
// keeps them from one start to the next.
TEST(WindowsBlocks, AllocatedOnceAlignedAndFree) {
  const int thread = 2, first = thread * BLOCKS_PER_THREAD + 1;
  ASSERT_TRUE(AllocateThreadBlocks(thread));
  TREE *blocks[BLOCKS_PER_THREAD];
  for (int i = 0; i < BLOCKS_PER_THREAD; i++) {
    blocks[i] = block[first + i];
    ASSERT_NE(blocks[i], nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(blocks[i]) % 128, 0u);
    EXPECT_EQ(blocks[i]->used, 0);
    EXPECT_EQ(blocks[i]->parent, nullptr);
  }
  ASSERT_TRUE(AllocateThreadBlocks(thread));
  for (int i = 0; i < BLOCKS_PER_THREAD; i++) EXPECT_EQ(block[first + i], blocks[i]);
  EXPECT_EQ(block[first - 1], nullptr);  // thread 1's are not touched
}

// Memory that cannot be had ends the program with status 1 (its message goes
// to standard output, which the death test does not see).
TEST(WindowsBlocksDeathTest, NoMemoryEndsWithStatusOne) {
  EXPECT_EXIT(NodeLocalAlloc(1ull << 60, 0), testing::ExitedWithCode(1), "");
}

TEST(WindowsFiles, SameFileByIdentityNotByName) {
  char directory[MAX_PATH], one[MAX_PATH], other[MAX_PATH];
  GetTempPathA(sizeof(directory), directory);
  GetTempFileNameA(directory, "vkl", 0, one);
  GetTempFileNameA(directory, "vkl", 0, other);
  FILE *file = fopen(one, "r");
  ASSERT_NE(file, nullptr);
  std::string dotted = std::string(directory) + ".\\" + (strrchr(one, '\\') + 1);
  EXPECT_TRUE(IsSameFile(one, file));
  EXPECT_TRUE(IsSameFile(dotted.c_str(), file));
  EXPECT_FALSE(IsSameFile(other, file));
  EXPECT_FALSE(IsSameFile("no such file", file));
  EXPECT_FALSE(IsSameFile(one, nullptr));
  fclose(file);
  DeleteFileA(one);
  DeleteFileA(other);
}

}  // namespace
