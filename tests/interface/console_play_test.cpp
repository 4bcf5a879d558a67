// Console play as a person has it: the engine on a pseudo-terminal, moves
// typed at its prompt, its replies in reverse video, pondering on the
// expected reply while the person thinks.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <regex>
#include <string>

#include "support/program.h"

namespace {

// Runs the engine as a child on a pseudo-terminal. Everything it prints is appended to screen_,
// and seen_ marks the end of the last match, so successive WaitFor calls must name texts in the
// order they appear.
class Terminal {
 public:
  Terminal() {
    pid_ = forkpty(&fd_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      // The temporary directory serves as both working and home directory, so the person's own
      // files there stay out of the game. A failure leaves through _exit, which skips the exit
      // handlers and stdio buffers copied from the test process.
      if (chdir(dir_.path().c_str())) _exit(127);
      setenv("HOME", dir_.path().c_str(), 1);
      execl(VARKEL_BINARY, VARKEL_BINARY, static_cast<char *>(nullptr));
      _exit(127);
    }
  }
  ~Terminal() {
    // Once Wait has reaped the child, its pid may belong to another process and must not be
    // killed.
    if (!ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(fd_);
  }
  void Type(const std::string &line) {
    std::string text = line + "\r";
    if (write(fd_, text.data(), text.size()) < 0) {
    }
  }
  // Waits until the screen text since the last match matches pattern.
  std::smatch WaitFor(const std::string &pattern, double seconds = 20) {
    std::regex re(pattern);
    auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds * TestTimeScale());
    std::smatch m;
    while (true) {
      std::string rest = screen_.substr(seen_);
      if (std::regex_search(rest, m, re)) {
        seen_ += m.position(0) + m.length(0);
        // The match holds iterators into the string searched, and rest is local. Searching again
        // in rest_ keeps the result valid until the next successful WaitFor replaces that string.
        rest_ = rest;
        std::regex_search(rest_, m, re);
        return m;
      }
      auto left =
          std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
      // A timeout returns the match empty, as does the end of the child's output below; callers
      // test for it with empty().
      if (left <= 0) return m;
      pollfd p{fd_, POLLIN, 0};
      // The added millisecond keeps a remainder below one from becoming a zero timeout and a busy
      // loop.
      if (poll(&p, 1, static_cast<int>(left * 1000) + 1) > 0) {
        char chunk[4096];
        ssize_t n = read(fd_, chunk, sizeof(chunk));
        if (n <= 0) return m;
        screen_.append(chunk, n);
      }
    }
  }
  // Polls every 20 ms, 50 times a second. Returns the exit status, 128 plus the signal number if a
  // signal ended the child, or -1 if it is still running.
  int Wait(double seconds) {
    for (int i = 0; i < seconds * TestTimeScale() * 50; i++) {
      int status;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      usleep(20000);
    }
    return -1;
  }
  const std::string &Screen() const { return screen_; }

 private:
  TempDir dir_;
  std::string screen_, rest_;
  size_t seen_ = 0;
  pid_t pid_ = -1;
  int fd_ = -1;
  bool ended_ = false;
};

TEST(ConsolePlay, AGameAtThePromptWithPondering) {
  Terminal t;
  ASSERT_FALSE(t.WaitFor("White\\(1\\): ").empty()) << t.Screen();
  t.Type("level 0 1 0");
  ASSERT_FALSE(t.WaitFor("game/1 minutes primary time control").empty()) << t.Screen();
  t.Type("e4");
  // The reply is shown in reverse video, with the bell.
  auto reply = t.WaitFor("\033\\[7m\a?Black\\(1\\): (\\S+) \033\\[0m");
  ASSERT_FALSE(reply.empty()) << t.Screen();
  // The engine ponders on the reply it expects from the person.
  auto expected = t.WaitFor("White\\(2\\): (\\S+) \\[pondering\\]");
  ASSERT_FALSE(expected.empty()) << t.Screen();
  // Copied because the next successful WaitFor invalidates the match.
  std::string hint = expected[1];
  // An illegal move comes before the expected one, so the later "predicted move made" also shows
  // that pondering survived it.
  t.Type("zzz");
  EXPECT_FALSE(t.WaitFor("Illegal move: zzz").empty()) << t.Screen();
  t.Type(hint);
  EXPECT_FALSE(t.WaitFor("predicted move made\\.").empty()) << t.Screen();
  EXPECT_FALSE(t.WaitFor("\033\\[7m\a?Black\\(2\\): (\\S+) \033\\[0m").empty()) << t.Screen();
  t.Type("quit");
  EXPECT_EQ(t.Wait(10), 0);
}

TEST(ConsolePlay, EmptyLineWhilePonderingAnswersOk) {
  Terminal t;
  ASSERT_FALSE(t.WaitFor("White\\(1\\): ").empty());
  t.Type("level 0 1 0");
  t.Type("d4");
  ASSERT_FALSE(t.WaitFor("\\[pondering\\]").empty()) << t.Screen();
  t.Type("");
  EXPECT_FALSE(t.WaitFor("ok\\.").empty()) << t.Screen();
  t.Type("quit");
  EXPECT_EQ(t.Wait(10), 0);
}

}  // namespace
