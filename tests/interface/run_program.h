// Runs the built program in a directory of its own with given standard input,
// arguments and environment, and captures what it writes.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct RUN_RESULT {
  std::string out;  // standard output and standard error, interleaved
  int status;       // exit status, or -1 when killed or timed out
};

// A fresh empty directory under the system's temporary directory; removed
// with its files when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string &path() const { return path_; }
  std::string File(const std::string &name) const { return path_ + "/" + name; }
  void Write(const std::string &name, const std::string &text) const;
  std::string Read(const std::string &name) const;
  bool Exists(const std::string &name) const;

 private:
  std::string path_;
};

// Runs VARKEL_BINARY in dir. env entries are "NAME=value"; HOME is set to dir
// unless env sets it. uid >= 0 runs the program as that user (when run as
// root). The run is killed after timeout_seconds. binary replaces the built
// program when not empty.
RUN_RESULT RunProgram(const std::string &dir, const std::string &input,
                      const std::vector<std::string> &arguments = {},
                      const std::vector<std::string> &env = {}, int timeout_seconds = 60,
                      int uid = -1, const std::string &binary = "");

// Number of times needle occurs in text.
int Occurrences(const std::string &text, const std::string &needle);
