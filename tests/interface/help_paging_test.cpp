// "help" at a terminal: the help file the program ships is shown a page at a
// time, each page turned by a typed line.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "globals.h"
#include "interface/console.h"
#include "interface/option.h"
#include "terminal_stdin.h"

namespace {

TEST(HelpPaging, PagesWaitForALineTypedAtTheTerminal) {
  ASSERT_NE(block[0], nullptr) << "the engine is started";
  std::filesystem::copy_file(std::string(VARKEL_TEST_DATA) + "/../../varkel.hlp", "varkel.hlp",
                             std::filesystem::copy_options::overwrite_existing);
  TerminalStdin terminal;
  ASSERT_TRUE(terminal.ok());
  input_stream = stdin;
  ReadClear();
  // One line turns the first page; the second page is the last.
  ASSERT_TRUE(terminal.Type("\n"));
  testing::internal::CaptureStdout();
  snprintf(buffer, BUFFER_SIZE, "help");
  EXPECT_EQ(Option(block[0]), COMMAND_DONE);
  std::string out = testing::internal::GetCapturedStdout();
  ReadClear();
  std::filesystem::remove("varkel.hlp");
  size_t turn = out.find("<return> for more...");
  ASSERT_NE(turn, std::string::npos) << out;
  EXPECT_EQ(out.find("<return> for more...", turn + 1), std::string::npos) << out;
  EXPECT_LT(turn, out.find("  end, quit       leave the program\n")) << out;
  EXPECT_EQ(out.find("<input>"), std::string::npos) << "help alone stops at the first <end>";
}

}  // namespace
