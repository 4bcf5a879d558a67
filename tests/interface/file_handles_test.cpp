// The file commands give back every file they open: "load" sets up the
// position of the title named and closes its position file, and a command
// file replaced by a nested "input" is closed.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "globals.h"
#include "interface/console/console.h"
#include "interface/option.h"
#include "support/engine_started.h"

namespace {

int OpenDescriptors() {
  int n = 0;
  for (auto it = std::filesystem::directory_iterator("/proc/self/fd");
       it != std::filesystem::directory_iterator(); ++it)
    n++;
  return n;
}

int RunLine(const std::string &line) {
  snprintf(buffer, BUFFER_SIZE, "%s", line.c_str());
  return Option(block[0]);
}

void Write(const char *name, const char *text) {
  FILE *f = fopen(name, "w");
  fputs(text, f);
  fclose(f);
}

TEST(FileHandles, LoadAndNestedInputCloseTheirFiles) {
  StartEngineOnce();
  Write("positions.txt",
        "title first\nsetboard 4k3/8/8/8/8/8/8/4K2R w K -\n"
        "title second\nsetboard 4k3/8/8/8/3Q4/8/8/4K3 w - -\n");
  Write("outer.txt", "input inner.txt\nperft 9\n");
  Write("inner.txt", "perft 1\n");
  input_stream = stdin;
  ReadClear();
  int before = OpenDescriptors();
  testing::internal::CaptureStdout();
  for (int i = 0; i < 3; i++) EXPECT_EQ(RunLine("load positions.txt first"), COMMAND_DONE);
  EXPECT_EQ(block[0]->pos.board[E2], 0);
  EXPECT_EQ(block[0]->pos.board[H1], rook);
  // The position under the title named, not the first of the file.
  EXPECT_EQ(RunLine("load positions.txt second"), COMMAND_DONE);
  EXPECT_EQ(block[0]->pos.board[D4], queen);
  EXPECT_EQ(block[0]->pos.board[H1], 0);
  EXPECT_EQ(RunLine("input outer.txt"), COMMAND_DONE);
  std::vector<std::string> lines;
  // Read reports the end of the command file once.
  for (int i = 0; i < 5 && Read(1, buffer) == 1; i++) {
    lines.push_back(buffer);
    Option(block[0]);
  }
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(lines, (std::vector<std::string>{"input inner.txt", "perft 1"}));
  EXPECT_EQ(input_stream, stdin);
  EXPECT_EQ(OpenDescriptors(), before);
  for (const char *name : {"positions.txt", "outer.txt", "inner.txt"}) std::remove(name);
  initial_position[0] = 0;
  RunLine("new");
}

}  // namespace
