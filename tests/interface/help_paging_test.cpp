// "help" at a terminal: the help file the program ships is shown a page at a
// time, each page turned by a typed line.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "globals.h"
#include "interface/console/console.h"
#include "interface/option.h"
#include "support/engine_started.h"
#include "support/program.h"
#include "support/terminal_stdin.h"

namespace {

TEST(HelpPaging, PagesWaitForALineTypedAtTheTerminal) {
  StartEngineOnce();
  std::filesystem::copy_file(TestData("../../varkel.hlp"), "varkel.hlp",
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
