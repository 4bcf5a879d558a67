// Starting the engine on Windows pipes and reading what it prints.
#include "engine_process.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace {

// A directory of this process's own, created anew.
std::string FreshDirectory() {
  // Shared by all calls, so several engines in one test process get different names; the process
  // id keeps concurrent test processes apart.
  static unsigned made;
  char base[MAX_PATH];
  GetTempPathA(sizeof(base), base);
  for (int attempt = 0; attempt < 1000; attempt++) {
    std::string name = std::string(base) + "varkel-" + std::to_string(GetCurrentProcessId()) + "-" +
                       std::to_string(made++);
    // Creation fails if the name already exists, so a leftover directory is never reused; the next
    // attempt takes the next number.
    if (CreateDirectoryA(name.c_str(), nullptr)) return name;
  }
  throw std::runtime_error("no temporary directory");
}

void WriteTextFile(const std::string &name, const std::string &text) {
  FILE *file = fopen(name.c_str(), "w");
  if (!file) throw std::runtime_error("cannot write " + name);
  fputs(text.c_str(), file);
  fclose(file);
}

void RemoveTree(const std::string &directory) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((directory + "\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      std::string name = directory + "\\" + found.cFileName;
      // Directories starting with a dot are skipped: following "." or ".." would recurse without
      // end or climb out of the tree.
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        DeleteFileA(name.c_str());
      else if (found.cFileName[0] != '.')
        RemoveTree(name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  // Only an empty directory can be removed, so this comes after the contents are gone and the
  // search handle is closed.
  RemoveDirectoryA(directory.c_str());
}

}  // namespace

ENGINE_PROCESS::ENGINE_PROCESS(const char *exe, const std::string &arguments,
                               const std::vector<std::pair<std::string, std::string>> &files) {
  char program[MAX_PATH];
  if (!GetFullPathNameA(exe, sizeof(program), program, nullptr))
    throw std::runtime_error("no engine");
  directory_ = FreshDirectory();
  for (const auto &[name, text] : files) {
    size_t slash = name.find('/');
    // For "rc/varkel.rc" this makes "rc" first, since fopen creates no folders. For "./varkel.rc"
    // the call fails because the directory exists, which does no harm.
    if (slash != std::string::npos)
      CreateDirectoryA((directory_ + "\\" + name.substr(0, slash)).c_str(), nullptr);
    WriteTextFile(directory_ + "\\" + name, text);
  }
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE child_in, child_out;
  CreatePipe(&child_in, &to_engine_, &inherit, 0);
  CreatePipe(&from_engine_, &child_out, &inherit, 0);
  // The child must not inherit the parent's ends: with its own copy of the write end of its input,
  // it would never see that input end.
  SetHandleInformation(to_engine_, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(from_engine_, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = child_in;
  startup.hStdOutput = child_out;
  startup.hStdError = child_out;
  std::string command = std::string("\"") + program + "\" " + arguments;
  BOOL started = CreateProcessA(program, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                directory_.c_str(), &startup, &process_);
  // The parent drops its copies of the child's ends; while it held child_out, ReadOutput would
  // never meet the end of the pipe.
  CloseHandle(child_in);
  CloseHandle(child_out);
  if (!started) throw std::runtime_error("engine did not start");
  reader_ = std::thread(&ENGINE_PROCESS::ReadOutput, this);
}

ENGINE_PROCESS::~ENGINE_PROCESS() {
  // Closing the pipe ends the engine's input, so an engine still reading can quit by itself within
  // the 30 seconds before it is terminated.
  if (to_engine_) CloseHandle(to_engine_);
  if (WaitForSingleObject(process_.hProcess, 30000) != WAIT_OBJECT_0)
    TerminateProcess(process_.hProcess, 1);
  // The reader still uses from_engine_, so it must finish before that handle is closed.
  reader_.join();
  CloseHandle(from_engine_);
  CloseHandle(process_.hProcess);
  CloseHandle(process_.hThread);
  RemoveTree(directory_);
}

void ENGINE_PROCESS::ReadOutput() {
  char bytes[4096];
  DWORD got;
  // The blocking read happens outside the lock, so Output and WaitFor can look at the text
  // meanwhile.
  while (ReadFile(from_engine_, bytes, sizeof(bytes), &got, nullptr) && got > 0) {
    std::lock_guard<std::mutex> hold(mutex_);
    // The engine writes text lines: "\r\n" on Windows.
    for (DWORD i = 0; i < got; i++)
      if (bytes[i] != '\r') output_ += bytes[i];
    arrived_.notify_all();
  }
  std::lock_guard<std::mutex> hold(mutex_);
  // Wakes waiters whose text can no longer come, so they need not sit out their timeout.
  ended_ = true;
  arrived_.notify_all();
}

void ENGINE_PROCESS::Send(const std::string &line) {
  std::string text = line + "\n";
  DWORD written;
  WriteFile(to_engine_, text.data(), (DWORD)text.size(), &written, nullptr);
}

bool ENGINE_PROCESS::WaitFor(const std::string &text, double seconds, size_t from) {
  std::unique_lock<std::mutex> hold(mutex_);
  // The wait also stops when output ends, so the second search, still under the lock, decides
  // whether the text really came.
  return arrived_.wait_for(hold, std::chrono::duration<double>(seconds), [&] {
    return output_.find(text, from) != std::string::npos || ended_;
  }) && output_.find(text, from) != std::string::npos;
}

std::string ENGINE_PROCESS::Output() {
  std::lock_guard<std::mutex> hold(mutex_);
  return output_;
}

long ENGINE_PROCESS::WaitForExit(double seconds) {
  if (WaitForSingleObject(process_.hProcess, (DWORD)(seconds * 1000)) != WAIT_OBJECT_0) return -1;
  DWORD status = 0;
  GetExitCodeProcess(process_.hProcess, &status);
  return (long)status;
}
