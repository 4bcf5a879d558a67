// "help" at a terminal: the help file the program ships is shown a page at a
// time, each page turned by a typed line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "globals.h"
#include "interface/console.h"
#include "interface/option.h"

namespace {

TEST(HelpPaging, PagesWaitForALineTypedAtTheTerminal) {
  ASSERT_NE(block[0], nullptr) << "the engine is started";
  std::filesystem::copy_file(std::string(VARKEL_TEST_DATA) + "/../../varkel.hlp", "varkel.hlp",
                             std::filesystem::copy_options::overwrite_existing);
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  int saved = dup(0);
  dup2(slave, 0);
  input_stream = stdin;
  ReadClear();
  // One line turns the first page; the second page is the last.
  ASSERT_EQ(write(master, "\n", 1), 1);
  testing::internal::CaptureStdout();
  snprintf(buffer, BUFFER_SIZE, "help");
  EXPECT_EQ(Option(block[0]), COMMAND_DONE);
  std::string out = testing::internal::GetCapturedStdout();
  dup2(saved, 0);
  close(saved);
  close(slave);
  close(master);
  ReadClear();
  std::filesystem::remove("varkel.hlp");
  size_t turn = out.find("<return> for more...");
  ASSERT_NE(turn, std::string::npos) << out;
  EXPECT_EQ(out.find("<return> for more...", turn + 1), std::string::npos) << out;
  EXPECT_LT(turn, out.find("  end, quit       leave the program\n")) << out;
  EXPECT_EQ(out.find("<input>"), std::string::npos) << "help alone stops at the first <end>";
}

}  // namespace
