// What a test-suite run leaves behind, checked inside the engine: the book
// and the input stream are as before, the exit count is back at its default.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "globals.h"
#include "support/engine_started.h"
#include "tools/test_suite.h"

namespace {

TEST(SuiteState, BookAndInputArePutBack) {
  StartEngineOnce();
  FILE *book = tmpfile(), *books = tmpfile(), *commands = tmpfile();
  FILE *const saved_input = input_stream;
  book_file = book;
  books_file = books;
  input_stream = commands;  // as while a command file is read
  early_exit = 2;
  search_depth = 2;
  testing::internal::CaptureStdout();
  ::Test((std::string(VARKEL_TEST_DATA) + "/suites/half.epd").c_str());
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("total positions searched..........           2\n"), std::string::npos) << out;
  EXPECT_EQ(book_file, book);
  EXPECT_EQ(books_file, books);
  EXPECT_EQ(input_stream, commands);
  EXPECT_EQ(early_exit, 99);
  input_stream = saved_input;
  book_file = books_file = nullptr;
  search_depth = 0;
  fclose(book);
  fclose(books);
  fclose(commands);
}

}  // namespace
