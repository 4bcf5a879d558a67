/*
 * Runs a program as a child process whose standard input and output are pipes held by the test.
 * Spawn does the pipes, fork and exec for both ways of use: RunProgram feeds a whole input and
 * collects the output until it ends or time runs out, while EngineProcess holds a conversation.
 * There ReadMore cuts the output into lines and WaitFor passes over them in order through next_,
 * so expectations must be asked in the order the lines arrive. TestTimeScale stretches the time
 * limits.
 */
#include "support/program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Seconds on a clock that is never set back or forward, so only differences between two calls have
// a meaning.
double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Settings of the environment that would point a run at files outside its directory.
constexpr const char *kOutsideSettings[] = {"VARKEL_BOOK_PATH", "VARKEL_LOG_PATH", "VARKEL_TB_PATH",
                                            "VARKEL_RC_PATH", "VARKEL_XBOARD"};

// A pid of -1 tells the callers that the start failed; both pipe ends are then -1 too.
struct CHILD {
  pid_t pid = -1;
  int to = -1, from = -1;  // its standard input; its standard output and error
};

// Starts the program in dir on two pipes. Never returns in the child.
CHILD Spawn(const std::string &dir, const PROGRAM_SETUP &setup) {
  const std::string program = setup.binary.empty() ? VARKEL_BINARY : setup.binary;
  int in[2], out[2];
  if (pipe(in)) return {};
  if (pipe(out)) {
    close(in[0]);
    close(in[1]);
    return {};
  }
  if (!setup.input_file.empty()) {
    const int file = open(setup.input_file.c_str(), O_RDONLY);
    // The file takes the place of the pipe's read end, so the child reads it as its standard
    // input. If it cannot be opened, the pipe stays.
    if (file >= 0) dup2(file, in[0]), close(file);
  }
  // Built before the fork: the child only calls what is safe between fork and exec.
  std::vector<std::string> env = setup.env;
  // HOME goes in front because later entries replace earlier ones: a HOME in setup.env wins.
  env.insert(env.begin(), "HOME=" + dir);
  std::vector<char *> argv{const_cast<char *>(program.c_str())};
  for (const std::string &a : setup.arguments) argv.push_back(const_cast<char *>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(out[1], 2);
    // The child must not keep in[1]: holding the write end of its own input, it would never see
    // that input end.
    close(in[0]);
    close(in[1]);
    close(out[0]);
    close(out[1]);
    if (chdir(dir.c_str())) _exit(127);
    // Cleared before the setup's own entries are added, so that a test can still set one of these
    // on purpose.
    for (const char *name : kOutsideSettings) unsetenv(name);
    for (std::string &e : env) putenv(e.data());
    // The user changes only after the directory is entered. Status 126 means this step failed, 127
    // that chdir or exec did.
    if (setup.uid >= 0 && setuid(static_cast<uid_t>(setup.uid))) _exit(126);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(in[0]);
  // While the parent held this write end, reading the output would never come to an end.
  close(out[1]);
  // A program that ends early must not kill the test with SIGPIPE.
  signal(SIGPIPE, SIG_IGN);
  if (pid < 0) {
    close(in[1]);
    close(out[0]);
    return {};
  }
  return {pid, in[1], out[0]};
}

// The exit status of a program that ended by itself, else -1.
int ExitStatus(int wait_status) { return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1; }

}  // namespace

// Read once. A missing, unreadable or smaller value counts as 1, so limits can be lengthened but
// not shortened.
double TestTimeScale() {
  static const double scale = [] {
    const char *text = getenv("VARKEL_TEST_TIME_SCALE");
    const double value = text ? atof(text) : 1.0;
    return value >= 1.0 ? value : 1.0;
  }();
  return scale;
}

// Standard input becomes a pipe whose write end stays open, so a read waits instead of meeting the
// end of input. Later calls change nothing.
void KeepStandardInputOpen() {
  static int never_written[2] = {-1, -1};
  if (never_written[0] >= 0 || pipe(never_written)) return;
  dup2(never_written[0], 0);
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "varkel-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) abort();
  path_ = pattern;
}

TempDir::~TempDir() {
  // With an error code remove_all reports failure without throwing, which a destructor must not
  // do.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void TempDir::Write(const std::string &name, const std::string &text) const {
  std::ofstream(File(name), std::ios::binary) << text;
}

std::string TempDir::Read(const std::string &name) const { return ReadFile(File(name)); }

bool TempDir::Exists(const std::string &name) const { return std::filesystem::exists(File(name)); }

RUN_RESULT RunProgram(const std::string &dir, const std::string &input, const PROGRAM_SETUP &setup,
                      int timeout_seconds) {
  CHILD child = Spawn(dir, setup);
  if (child.pid < 0) return {"could not start the program", -1};
  // A blocking write of a long input could wait on a child that is itself waiting for its output
  // to be read.
  fcntl(child.to, F_SETFL, O_NONBLOCK);
  RUN_RESULT result{"", -1};
  size_t written = 0;
  // With nothing to send, closing at once lets the child see the end of its input.
  if (input.empty() || !setup.input_file.empty()) close(child.to), child.to = -1;
  const double deadline = Now() + timeout_seconds * TestTimeScale();
  bool timed_out = false;
  for (;;) {
    pollfd fds[2] = {{child.from, POLLIN, 0}, {child.to, POLLOUT, 0}};
    const int n = child.to >= 0 ? 2 : 1;
    // Wakes at least every 100 ms, so the deadline is checked even when the program is silent.
    if (poll(fds, n, 100) < 0) break;
    if (fds[0].revents) {
      char chunk[65536];
      const ssize_t got = read(child.from, chunk, sizeof(chunk));
      // The end of output is the normal way out of the loop.
      if (got <= 0) break;
      result.out.append(chunk, static_cast<size_t>(got));
    }
    if (n == 2 && fds[1].revents) {
      const ssize_t put = write(child.to, input.data() + written, input.size() - written);
      if (put > 0) written += static_cast<size_t>(put);
      // Closed once all is written, which ends the child's input, or when the write fails.
      if (put < 0 || written == input.size()) close(child.to), child.to = -1;
    }
    if (Now() > deadline) {
      timed_out = true;
      kill(child.pid, SIGKILL);
      break;
    }
  }
  if (child.to >= 0) close(child.to);
  close(child.from);
  int status = 0;
  waitpid(child.pid, &status, 0);
  result.status = timed_out ? -1 : ExitStatus(status);
  return result;
}

EngineProcess::EngineProcess(const PROGRAM_SETUP &setup, const std::string &dir)
    : dir_path_(dir.empty() ? scratch_.path() : dir) {
  CHILD child = Spawn(dir_path_, setup);
  pid_ = child.pid;
  to_engine_ = child.to;
  from_engine_ = child.from;
}

EngineProcess::~EngineProcess() {
  if (to_engine_ >= 0) close(to_engine_);
  // The pid must be positive, since kill with -1 signals every process it may reach. A child
  // already waited for is left alone, as its number may be in use again.
  if (pid_ > 0 && !exited_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (from_engine_ >= 0) close(from_engine_);
}

void EngineProcess::Send(const std::string &line) {
  const std::string text = line + "\n";
  if (to_engine_ < 0 || write(to_engine_, text.data(), text.size()) < 0) {
    // The engine has gone: the expectation that follows reports it.
  }
}

std::string EngineProcess::WaitFor(const std::function<bool(const std::string &)> &match,
                                   double seconds) {
  const double deadline = Now() + seconds * TestTimeScale();
  for (;;) {
    // Each line is offered once, matched or not, so a failed wait has used up the lines it looked
    // at.
    while (next_ < lines_.size()) {
      const std::string &line = lines_[next_++];
      if (match(line)) return line;
    }
    const double left = deadline - Now();
    if (left <= 0 || !ReadMore(left)) return kTimeout;
  }
}

std::string EngineProcess::Expect(const std::string &exact, double seconds) {
  return WaitFor([&](const std::string &l) { return l == exact; }, seconds);
}

std::string EngineProcess::ExpectPrefix(const std::string &prefix, double seconds) {
  return WaitFor([&](const std::string &l) { return l.rfind(prefix, 0) == 0; }, seconds);
}

std::string EngineProcess::ExpectContaining(const std::string &text, double seconds) {
  return WaitFor([&](const std::string &l) { return l.find(text) != std::string::npos; }, seconds);
}

// Returns the first line starting with forbidden that came before the pong, an empty string if
// there was none, or kTimeout. The numbered ping marks how far the engine has got.
std::string EngineProcess::Barrier(const std::string &forbidden, double seconds) {
  const std::string pong = "pong " + std::to_string(++pings_);
  const size_t from = next_;
  Send("?");
  Send("ping " + std::to_string(pings_));
  if (ExpectContaining(pong, seconds) == kTimeout) return kTimeout;
  // The bound leaves out the line just matched, the pong itself.
  for (size_t i = from; i + 1 < next_; i++)
    if (lines_[i].rfind(forbidden, 0) == 0) return lines_[i];
  return "";
}

std::string EngineProcess::Transcript() const {
  std::string all;
  for (const std::string &l : lines_) all += l + "\n";
  return all + partial_;
}

int EngineProcess::CloseAndWait(double seconds) {
  if (to_engine_ >= 0) close(to_engine_);
  to_engine_ = -1;
  return Wait(seconds);
}

int EngineProcess::Wait(double seconds) {
  const double deadline = Now() + seconds * TestTimeScale();
  while (!exited_ && Now() < deadline) {
    int status;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      exited_ = true;
      // Collects what the engine wrote before it ended, so Transcript has it.
      while (ReadMore(0.05)) {
      }
      // Death by a signal gives 128 plus its number: 137 for SIGKILL.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // Reading while waiting keeps the engine from blocking on a full pipe and never ending.
    ReadMore(0.02);
  }
  return -1;
}

// Reads what is there within seconds; false at end of output or timeout.
bool EngineProcess::ReadMore(double seconds) {
  pollfd p{from_engine_, POLLIN, 0};
  if (poll(&p, 1, static_cast<int>(seconds * 1000)) <= 0) return false;
  char chunk[4096];
  const ssize_t n = read(from_engine_, chunk, sizeof(chunk));
  if (n <= 0) return false;
  partial_.append(chunk, static_cast<size_t>(n));
  // Only finished lines move to lines_: from "ab\ncd", "ab" is stored and "cd" waits for its
  // newline.
  for (size_t end; (end = partial_.find('\n')) != std::string::npos;) {
    lines_.push_back(partial_.substr(0, end));
    partial_.erase(0, end + 1);
  }
  return true;
}

int Occurrences(const std::string &text, const std::string &needle) {
  int count = 0;
  // Advancing by one counts overlapping matches: "aa" occurs twice in "aaa".
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
    count++;
  return count;
}

std::string ReadFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
