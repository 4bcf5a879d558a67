// Runs the program itself on a script given as its standard input.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

inline const std::string kSuites = std::string(VARKEL_TEST_DATA) + "/suites/";

struct RUN {
  std::string dir;  // the working directory of the run
  std::string out;  // standard output and error
};

// Runs the program in a fresh directory with input on standard input.
inline RUN RunVarkel(const std::string &input) {
  char dir[] = "/tmp/varkel_tools_XXXXXX";
  EXPECT_NE(mkdtemp(dir), nullptr);
  RUN run{dir, ""};
  std::ofstream(run.dir + "/in.txt") << input;
  const std::string command = "cd " + run.dir + " && " VARKEL_BINARY " < in.txt > out.txt 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::stringstream text;
  text << std::ifstream(run.dir + "/out.txt").rdbuf();
  run.out = text.str();
  return run;
}

inline int Count(const std::string &text, const std::string &what) {
  int count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) count++;
  return count;
}

inline bool Exists(const std::string &path) { return access(path.c_str(), F_OK) == 0; }
