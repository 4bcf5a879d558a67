// A scripted front end for the engine: runs the program on pipes in a fresh
// working directory, sends lines and waits for the lines it answers.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

class EngineProcess {
 public:
  explicit EngineProcess(std::vector<std::string> arguments = {},
                         std::vector<std::string> env = {}) {
    char dir_template[] = "/tmp/varkel-driver-XXXXXX";
    dir_ = mkdtemp(dir_template);
    int in[2], out[2];
    if (pipe(in) || pipe(out)) abort();
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      dup2(out[1], 2);
      close(in[1]);
      close(out[0]);
      if (chdir(dir_.c_str())) _exit(127);
      for (auto &e : env) putenv(strdup(e.c_str()));
      std::vector<char *> argv{const_cast<char *>(VARKEL_BINARY)};
      for (auto &a : arguments) argv.push_back(const_cast<char *>(a.c_str()));
      argv.push_back(nullptr);
      execv(VARKEL_BINARY, argv.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_engine_ = in[1];
    from_engine_ = out[0];
    signal(SIGPIPE, SIG_IGN);
  }

  ~EngineProcess() {
    if (to_engine_ >= 0) close(to_engine_);
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(from_engine_);
    std::string cmd = "rm -rf '" + dir_ + "'";
    if (system(cmd.c_str())) {
    }
  }

  const std::string &Dir() const { return dir_; }
  const std::vector<std::string> &Lines() const { return lines_; }

  void Send(const std::string &line) {
    std::string text = line + "\n";
    if (write(to_engine_, text.data(), text.size()) < 0) {
    }
  }

  // Waits for a line for which match holds; returns it, or "<timeout>".
  std::string WaitFor(const std::function<bool(const std::string &)> &match, double seconds = 20) {
    auto deadline = Now() + seconds;
    while (true) {
      while (next_ < lines_.size()) {
        const std::string &line = lines_[next_++];
        if (match(line)) return line;
      }
      double left = deadline - Now();
      if (left <= 0 || !ReadMore(left)) return "<timeout>";
    }
  }
  std::string Expect(const std::string &exact, double seconds = 20) {
    return WaitFor([&](const std::string &l) { return l == exact; }, seconds);
  }
  std::string ExpectPrefix(const std::string &prefix, double seconds = 20) {
    return WaitFor([&](const std::string &l) { return l.rfind(prefix, 0) == 0; }, seconds);
  }
  // A line that holds text anywhere (console lines start with a prompt).
  std::string ExpectContaining(const std::string &text, double seconds = 20) {
    return WaitFor([&](const std::string &l) { return l.find(text) != std::string::npos; },
                   seconds);
  }
  // True when no line with the prefix arrives within seconds.
  bool Quiet(const std::string &prefix, double seconds) {
    return ExpectPrefix(prefix, seconds) == "<timeout>";
  }
  // Every line read so far (matched or not), for failure messages.
  std::string Transcript() const {
    std::string all;
    for (auto &l : lines_) all += l + "\n";
    return all + partial_;
  }

  // Closes standard input and waits for the end; the exit status, or -1
  // when the program is still running after seconds.
  int CloseAndWait(double seconds = 10) {
    if (to_engine_ >= 0) close(to_engine_);
    to_engine_ = -1;
    return Wait(seconds);
  }
  int Wait(double seconds = 10) {
    auto deadline = Now() + seconds;
    while (Now() < deadline) {
      int status;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        while (ReadMore(0.05)) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      ReadMore(0.02);
    }
    return -1;
  }

 private:
  static double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
  }
  // Reads what is there within seconds; false at end of output or timeout.
  bool ReadMore(double seconds) {
    pollfd p{from_engine_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(seconds * 1000)) <= 0) return false;
    char chunk[4096];
    ssize_t n = read(from_engine_, chunk, sizeof(chunk));
    if (n <= 0) return false;
    partial_.append(chunk, n);
    size_t pos;
    while ((pos = partial_.find('\n')) != std::string::npos) {
      lines_.push_back(partial_.substr(0, pos));
      partial_.erase(0, pos + 1);
    }
    return true;
  }

  std::string dir_;
  pid_t pid_ = -1;
  bool exited_ = false;
  int to_engine_ = -1, from_engine_ = -1;
  std::vector<std::string> lines_;
  size_t next_ = 0;
  std::string partial_;
};
