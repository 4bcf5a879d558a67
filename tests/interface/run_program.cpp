/*
 * Runs a child process with its standard streams on pipes and collects its output and exit status,
 * with helpers for a scratch directory and for counting matches in text. RunProgram forks, then
 * one poll loop both feeds the input and drains the output, until the output ends or the deadline
 * passes. It takes only a directory path, so a TempDir that supplies it must outlive the run.
 */
#include "interface/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "varkel-test-XXXXXX").string();
  // mkdtemp fills in the X's in place, so it needs a writable copy with its own terminating zero.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back(0);
  path_ = mkdtemp(name.data());
}

TempDir::~TempDir() { std::filesystem::remove_all(path_); }

void TempDir::Write(const std::string &name, const std::string &text) const {
  std::ofstream(File(name), std::ios::binary) << text;
}

// A file that can't be opened reads as an empty string; Exists tells it from an empty file.
std::string TempDir::Read(const std::string &name) const {
  std::ifstream in(File(name), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool TempDir::Exists(const std::string &name) const { return std::filesystem::exists(File(name)); }

RUN_RESULT RunProgram(const std::string &dir, const std::string &input,
                      const std::vector<std::string> &arguments,
                      const std::vector<std::string> &env, int timeout_seconds, int uid,
                      const std::string &binary) {
  std::string program = binary.empty() ? VARKEL_BINARY : binary;
  int in_pipe[2], out_pipe[2];
  if (pipe(in_pipe) || pipe(out_pipe)) return {"pipe failed", -1};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in_pipe[0], 0);
    dup2(out_pipe[1], 1);
    dup2(out_pipe[1], 2);
    close(in_pipe[1]);
    close(out_pipe[0]);
    if (chdir(dir.c_str())) _exit(127);
    setenv("HOME", dir.c_str(), 1);
    // Cleared before env is applied, so inherited settings can't affect the run but the caller's
    // entries still can.
    for (const char *name : {"VARKEL_BOOK_PATH", "VARKEL_LOG_PATH", "VARKEL_TB_PATH",
                             "VARKEL_RC_PATH", "VARKEL_XBOARD"})
      unsetenv(name);
    for (const std::string &e : env) putenv(strdup(e.c_str()));
    if (uid >= 0 && setuid((uid_t)uid)) _exit(126);
    std::vector<char *> argv{(char *)program.c_str()};
    for (const std::string &a : arguments) argv.push_back(strdup(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(in_pipe[0]);
  close(out_pipe[1]);
  signal(SIGPIPE, SIG_IGN);
  // A blocking write of a large input could deadlock with a child that is itself stuck on a full
  // output pipe.
  fcntl(in_pipe[1], F_SETFL, O_NONBLOCK);
  RUN_RESULT result{"", -1};
  size_t written = 0;
  if (input.empty()) close(in_pipe[1]), in_pipe[1] = -1;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
  bool timed_out = false;
  for (;;) {
    pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {in_pipe[1], POLLOUT, 0}};
    int n = in_pipe[1] >= 0 ? 2 : 1;
    // The 100 ms limit lets the deadline check run even when the child is silent.
    if (poll(fds, n, 100) < 0) break;
    if (fds[0].revents) {
      char chunk[65536];
      ssize_t got = read(out_pipe[0], chunk, sizeof(chunk));
      if (got <= 0) break;
      result.out.append(chunk, (size_t)got);
    }
    if (n == 2 && fds[1].revents) {
      ssize_t put = write(in_pipe[1], input.data() + written, input.size() - written);
      if (put > 0) written += (size_t)put;
      if (put < 0 || written == input.size()) close(in_pipe[1]), in_pipe[1] = -1;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      timed_out = true;
      kill(pid, SIGKILL);
      break;
    }
  }
  if (in_pipe[1] >= 0) close(in_pipe[1]);
  close(out_pipe[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // Death by a signal also gives -1, since WIFEXITED is then false.
  result.status = !timed_out && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

int Occurrences(const std::string &text, const std::string &needle) {
  int count = 0;
  // Stepping by one counts overlapping matches: "aa" occurs twice in "aaa".
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
    count++;
  return count;
}
