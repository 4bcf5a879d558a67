// The engine as a Windows process whose standard input and output are
// Windows pipes: what a front end such as WinBoard gives it. Under wine a
// Unix pipe is no Windows pipe, so the pipe poll is tested through this.
#pragma once

#include <windows.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class ENGINE_PROCESS {
 public:
  // Starts the engine named by exe (beside the test program) in a fresh
  // temporary directory, with the given arguments. The files (a name in
  // that directory, at most one folder deep, and its text) are written first.
  explicit ENGINE_PROCESS(const char *exe, const std::string &arguments = "",
                          const std::vector<std::pair<std::string, std::string>> &files = {});
  ~ENGINE_PROCESS();
  void Send(const std::string &line);
  // True once the output holds text (after position from), within seconds.
  bool WaitFor(const std::string &text, double seconds, size_t from = 0);
  std::string Output();
  // The process's exit status once it has ended, within seconds; -1 if not.
  long WaitForExit(double seconds);

 private:
  void ReadOutput();
  HANDLE to_engine_ = nullptr, from_engine_ = nullptr;
  PROCESS_INFORMATION process_{};
  std::thread reader_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::string output_;
  bool ended_ = false;
  std::string directory_;
};
