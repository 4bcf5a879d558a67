// The test harness that runs the built program: a scratch directory per run,
// a whole run on given standard input, or a scripted front end that sends
// lines and waits for the lines the engine answers. Every wait has a timeout,
// and a program still running at the end is killed.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

// A fresh empty directory under the system's temporary directory; removed
// with its files when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir &) = delete;
  TempDir &operator=(const TempDir &) = delete;
  const std::string &path() const { return path_; }
  std::string File(const std::string &name) const { return path_ + "/" + name; }
  void Write(const std::string &name, const std::string &text) const;
  std::string Read(const std::string &name) const;
  bool Exists(const std::string &name) const;

 private:
  std::string path_;
};

// What the program is started with. env entries are "NAME=value"; HOME is
// the working directory unless env sets it. uid >= 0 runs the program as that
// user (when run as root); binary replaces the built program when not empty;
// input_file, when not empty, is its standard input instead of a pipe.
struct PROGRAM_SETUP {
  std::vector<std::string> arguments = {};
  std::vector<std::string> env = {};
  int uid = -1;
  std::string binary = "";
  std::string input_file = "";
};

struct RUN_RESULT {
  std::string out;  // standard output and standard error, interleaved
  int status;       // exit status, or -1 when killed or timed out
};

// Runs the program in dir on input until it ends; killed after timeout_seconds.
RUN_RESULT RunProgram(const std::string &dir, const std::string &input,
                      const PROGRAM_SETUP &setup = {}, int timeout_seconds = 60);

// The engine on pipes, as a front end sees it: in dir, or in a scratch
// directory of its own when dir is empty.
class EngineProcess {
 public:
  static constexpr const char *kTimeout = "<timeout>";

  explicit EngineProcess(const PROGRAM_SETUP &setup = {}, const std::string &dir = "");
  ~EngineProcess();
  EngineProcess(const EngineProcess &) = delete;
  EngineProcess &operator=(const EngineProcess &) = delete;

  const std::string &Dir() const { return dir_path_; }
  pid_t Pid() const { return pid_; }
  const std::vector<std::string> &Lines() const { return lines_; }
  void Send(const std::string &line);

  // Waits for a line not yet matched for which match holds; returns it, or kTimeout.
  std::string WaitFor(const std::function<bool(const std::string &)> &match, double seconds = 20);
  std::string Expect(const std::string &exact, double seconds = 20);
  std::string ExpectPrefix(const std::string &prefix, double seconds = 20);
  // A line that holds text anywhere (console lines start with a prompt).
  std::string ExpectContaining(const std::string &text, double seconds = 20);
  // Proves that nothing starting with forbidden comes: sends "?" (which makes
  // a searching engine move at once) and "ping", and reads up to the pong.
  // Returns the first such line before the pong, "" when none came, or
  // kTimeout when the pong never came.
  std::string Barrier(const std::string &forbidden, double seconds = 20);
  // Every line read so far (matched or not), for failure messages.
  std::string Transcript() const;

  // Closes standard input and waits for the end; the exit status, or -1
  // when the program is still running after seconds.
  int CloseAndWait(double seconds = 10);
  int Wait(double seconds = 10);

 private:
  bool ReadMore(double seconds);

  TempDir scratch_;
  std::string dir_path_;
  pid_t pid_ = -1;
  bool exited_ = false;
  int to_engine_ = -1, from_engine_ = -1;
  int pings_ = 0;
  std::vector<std::string> lines_;
  size_t next_ = 0;
  std::string partial_;
};

// How many times longer than in a release build a wait may last: the value of
// VARKEL_TEST_TIME_SCALE (the sanitizer builds run several times slower), else 1.
// Every wait of this harness is scaled by it.
double TestTimeScale();

// Gives this process a standard input that never has a line nor ends, so
// that a search run inside a test program, which polls it, is never stopped
// by the end of the test program's own input.
void KeepStandardInputOpen();

// A file of tests/data.
inline std::string TestData(const std::string &name) {
  return std::string(VARKEL_TEST_DATA) + "/" + name;
}

// Number of times needle occurs in text.
int Occurrences(const std::string &text, const std::string &needle);

// The whole text of a file; "" when it cannot be read.
std::string ReadFile(const std::string &path);
