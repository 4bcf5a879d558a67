// The referee link, played against a stand-in referee on two FIFOs: sign-on,
// games with moves and results, the PGN of the games, a referee that dies,
// and messages a sound engine refuses.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "support/case_name.h"
#include "support/program.h"

namespace {

const char kStart[] = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";
const char kPgnExtract[] = "/usr/games/pgn-extract";
const char kFault[] = "EG fault: a problem occurred during epdcomm processing";

double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The referee's side of the two pipes it creates: it reads base.pc0 and
// writes base.pc1. Every wait has a timeout.
class Referee {
 public:
  static constexpr const char *kTimeout = "<timeout>";
  static constexpr const char *kEnd = "<end>";

  explicit Referee(const std::string &base) : base_(base) {
    EXPECT_EQ(mkfifo((base + ".pc0").c_str(), 0600), 0);
    EXPECT_EQ(mkfifo((base + ".pc1").c_str(), 0600), 0);
  }
  ~Referee() { Disconnect(); }

  // Opens both ends once the engine holds its input end open.
  bool Connect(double seconds = 20) {
    from_engine_ = open((base_ + ".pc0").c_str(), O_RDONLY | O_NONBLOCK);
    const double deadline = Now() + seconds * TestTimeScale();
    while (to_engine_ < 0 && Now() < deadline) {
      to_engine_ = open((base_ + ".pc1").c_str(), O_WRONLY | O_NONBLOCK);
      if (to_engine_ < 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (to_engine_ >= 0) fcntl(to_engine_, F_SETFL, 0);
    return from_engine_ >= 0 && to_engine_ >= 0;
  }

  void Disconnect() {
    if (from_engine_ >= 0) close(from_engine_);
    if (to_engine_ >= 0) close(to_engine_);
    from_engine_ = to_engine_ = -1;
  }

  void Send(const std::string &line) {
    const std::string text = line + "\n";
    EXPECT_EQ(write(to_engine_, text.data(), text.size()), (ssize_t)text.size());
  }

  // A position record with one referee command.
  void Command(const std::string &command, const std::string &rest = "",
               const std::string &position = kStart) {
    Send(position + " refcom " + command + ";" + (rest.empty() ? "" : " " + rest));
  }

  // The next line from the engine, kEnd once it closed its end, or kTimeout.
  std::string Receive(double seconds = 30) {
    const double deadline = Now() + seconds * TestTimeScale();
    for (;;) {
      const size_t newline = pending_.find('\n');
      if (newline != std::string::npos) {
        std::string line = pending_.substr(0, newline);
        pending_.erase(0, newline + 1);
        return line;
      }
      const double left = deadline - Now();
      if (left <= 0) return kTimeout;
      pollfd p = {from_engine_, POLLIN, 0};
      if (poll(&p, 1, (int)(left * 1000) + 1) <= 0) continue;
      char chunk[4096];
      const ssize_t n = read(from_engine_, chunk, sizeof(chunk));
      if (n <= 0) return kEnd;
      pending_.append(chunk, n);
    }
  }

 private:
  std::string base_, pending_;
  int from_engine_ = -1, to_engine_ = -1;
};

// The name of the one file of dir whose name starts with prefix and ends
// with suffix, or "".
std::string FindFile(const std::string &dir, const std::string &prefix, const std::string &suffix) {
  for (const auto &entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename();
    if (name.size() >= prefix.size() + suffix.size() && name.rfind(prefix, 0) == 0 &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      return entry.path();
  }
  return "";
}

// The move of a reply "... refreq reply; sm MOVE;", or "".
std::string ReplyMove(const std::string &reply) {
  const size_t at = reply.find("refreq reply; sm ");
  if (at == std::string::npos) return "";
  const size_t start = at + 17, end = reply.find(';', start);
  return end == std::string::npos ? "" : reply.substr(start, end - start);
}

std::string Record(const std::string &move) {
  char record[16];
  snprintf(record, sizeof(record), "%9s\n", move.c_str());
  return record;
}

// The engine in a scratch directory, in slave mode on the pipes "base".
struct SLAVE {
  EngineProcess engine;
  Referee referee{engine.Dir() + "/base"};
  explicit SLAVE(const std::string &setup = "sd 2") {
    engine.Send(setup);
    engine.Send("epdcomm base");
  }
  std::string File(const std::string &name) const { return engine.Dir() + "/" + name; }
};

TEST(RefereeLink, PlaysGamesAndAppendsTheirPgn) {
  SLAVE slave;
  Referee &referee = slave.referee;
  ASSERT_TRUE(referee.Connect());
  EXPECT_EQ(referee.Receive(), std::string(kStart) + " refreq sign_on;");

  // Game 1: the engine plays White by its search.
  referee.Command("reset");
  referee.Command("respond");
  const std::string first = referee.Receive();
  ASSERT_EQ(first.rfind(std::string(kStart) + " refreq reply; sm ", 0), 0u) << first;
  const std::string x = ReplyMove(first);
  const std::string history = FindFile(slave.engine.Dir(), "h", ".pml");
  ASSERT_FALSE(history.empty());
  EXPECT_EQ(ReadFile(history), Record(x));
  referee.Command("execute", "sm Na6;");
  referee.Command("respond");
  const std::string y = ReplyMove(referee.Receive());
  referee.Command("respond", "sm Nb8;");
  const std::string z = ReplyMove(referee.Receive());
  ASSERT_FALSE(y.empty() || z.empty());
  referee.Command("inform", "ptp Event \"Referee test\" Result \"1/2-1/2\";");
  referee.Command("conclude");

  // Game 2: the referee's moves mate the engine; the result it is told is
  // the one recorded, and a tag that is no result leaves it as it was.
  referee.Command("reset");
  referee.Command("inform", "ptp Result \"1-0\";");
  referee.Command("inform", "ptp Result \"none\";");
  for (const char *move : {"f3", "e5", "g4"})
    referee.Command("execute", "sm " + std::string(move) + ";");
  referee.Command("respond", "sm Qh4#;");
  EXPECT_EQ(referee.Receive(),
            "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - refreq reply;");
  EXPECT_EQ(ReadFile(history), Record("f3") + Record("e5") + Record("g4") + Record("Qh4#"));
  referee.Command("conclude");
  referee.Command("disconnect");
  EXPECT_EQ(referee.Receive(), Referee::kEnd);

  EXPECT_NE(slave.engine.Expect("Pairon slave mode end"), EngineProcess::kTimeout);
  slave.engine.Send("epdshow");
  EXPECT_NE(
      slave.engine.ExpectContaining("rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq -"),
      EngineProcess::kTimeout);
  EXPECT_EQ(Occurrences(slave.engine.Transcript(), kFault), 0);
  EXPECT_FALSE(std::filesystem::exists(history));

  const std::string pgn = ReadFile(FindFile(slave.engine.Dir(), "c", ".pgn"));
  const size_t second = pgn.find("[Event", 1);
  ASSERT_NE(second, std::string::npos) << pgn;
  const std::string game1 = pgn.substr(0, second), game2 = pgn.substr(second);
  EXPECT_NE(game1.find("[Event \"Referee test\"]\n"), std::string::npos);
  EXPECT_NE(game1.find("[Result \"1/2-1/2\"]\n"), std::string::npos);
  EXPECT_NE(game1.find("1. " + x + " Na6 2. " + y + " Nb8 3. " + z + " 1/2-1/2\n"),
            std::string::npos)
      << game1;
  EXPECT_NE(game2.find("[Result \"none\"]\n\n1. f3 e5 2. g4 Qh4# 1-0\n"), std::string::npos)
      << game2;

  // pgn-extract reads the first game without a complaint.
  const std::string game_file = slave.File("game1.pgn");
  FILE *fptr = fopen(game_file.c_str(), "w");
  ASSERT_TRUE(fptr);
  fputs(game1.c_str(), fptr);
  fclose(fptr);
  const std::string command = std::string(kPgnExtract) + " -s " + game_file + " -o " +
                              slave.File("checked.pgn") + " 2>" + slave.File("errors");
  EXPECT_EQ(system(command.c_str()), 0);
  EXPECT_EQ(ReadFile(slave.File("errors")), "");
  EXPECT_NE(ReadFile(slave.File("checked.pgn")).find(z + " 1/2-1/2"), std::string::npos);
}

// Every game of a run keeps the result it was told, whatever the game
// before it had; pgn-extract reads all of them.
TEST(RefereeLink, EachGameKeepsItsOwnResult) {
  const std::vector<std::string> results = {"1-0", "0-1", "1/2-1/2", "*", "1-0"};
  SLAVE slave;
  ASSERT_TRUE(slave.referee.Connect());
  ASSERT_EQ(slave.referee.Receive(), std::string(kStart) + " refreq sign_on;");
  for (const std::string &result : results) {
    slave.referee.Command("reset");
    slave.referee.Command("execute", "sm e4;");
    if (result != "*") slave.referee.Command("inform", "ptp Result \"" + result + "\";");
    slave.referee.Command("conclude");
  }
  slave.referee.Command("disconnect");
  EXPECT_EQ(slave.referee.Receive(), Referee::kEnd);
  EXPECT_NE(slave.engine.Expect("Pairon slave mode end"), EngineProcess::kTimeout);

  const std::string file = FindFile(slave.engine.Dir(), "c", ".pgn");
  const std::string pgn = ReadFile(file);
  size_t at = 0;
  for (const std::string &result : results) {
    const std::string game =
        "[Result \"" + (result == "*" ? "" : result) + "\"]\n\n1. e4 " + result + "\n";
    const size_t found = pgn.find(game, at);
    ASSERT_NE(found, std::string::npos) << result << "\n" << pgn;
    at = found + game.size();
  }
  EXPECT_EQ(pgn.find("[Result", at), std::string::npos) << pgn;
  const std::string command = std::string(kPgnExtract) + " -s " + file + " -o " +
                              slave.File("checked.pgn") + " 2>" + slave.File("errors");
  EXPECT_EQ(system(command.c_str()), 0);
  EXPECT_EQ(ReadFile(slave.File("errors")), "");
  EXPECT_EQ(Occurrences(ReadFile(slave.File("checked.pgn")), "1. e4 "), (int)results.size());
}

// A referee that dies ends the slave run at once, whether the engine waits
// for its next command or searches for its reply.
TEST(RefereeLink, DeadRefereeEndsTheRun) {
  for (const bool during_search : {false, true}) {
    SLAVE slave("st 1");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // The referee runs in a process of its own, killed however the test ends.
    struct KILLED_AT_END {
      pid_t pid;
      ~KILLED_AT_END() {
        if (pid > 0) kill(pid, SIGKILL), waitpid(pid, nullptr, 0);
      }
    } referee{fork()};
    if (referee.pid == 0) {
      if (!slave.referee.Connect() || slave.referee.Receive().empty()) _exit(1);
      slave.referee.Command("reset");
      if (during_search) slave.referee.Command("respond");
      if (write(ready[1], "r", 1) != 1) _exit(1);
      pause();
      _exit(0);
    }
    ASSERT_GT(referee.pid, 0);
    close(ready[1]);
    char byte;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);  // the referee has sent its commands
    close(ready[0]);
    if (during_search) slave.engine.ExpectContaining("depth");  // the search of the reply has begun
    kill(referee.pid, SIGKILL);
    waitpid(referee.pid, nullptr, 0);
    referee.pid = -1;
    const double killed = Now();
    EXPECT_NE(slave.engine.Expect("Pairon slave mode end", 10), EngineProcess::kTimeout)
        << slave.engine.Transcript();
    EXPECT_NE(slave.engine.Expect(kFault), EngineProcess::kTimeout);
    EXPECT_LT(Now() - killed, 5 * TestTimeScale());
    slave.engine.Send("epdshow");
    EXPECT_NE(slave.engine.ExpectContaining(during_search ? " b KQkq -" : " w KQkq -"),
              EngineProcess::kTimeout);
  }
}

TEST(RefereeLink, MissingPipesFailWithoutCreatingThem) {
  for (const char *existing : {"", ".pc0", ".pc1"}) {
    EngineProcess engine;
    if (*existing) {
      ASSERT_EQ(mkfifo((engine.Dir() + "/base" + existing).c_str(), 0600), 0);
    }
    engine.Send("epdcomm base");
    EXPECT_NE(engine.Expect(kFault), EngineProcess::kTimeout) << existing;
    for (const char *suffix : {".pc0", ".pc1"})
      EXPECT_EQ(std::filesystem::exists(engine.Dir() + "/base" + suffix),
                std::string(suffix) == existing);
  }
}

struct BAD_MESSAGES {
  const char *name;
  std::vector<std::string> lines;  // after the sign-on
  const char *message;             // what the engine says, "" for nothing more
  const char *position;            // the engine's position afterwards
};

const char kSetUp[] = "4k3/8/8/8/8/8/4P3/4K3 w - -";
const std::string kStartLine = std::string(kStart) + " refcom ";

const BAD_MESSAGES kBadMessages[] = {
    {"execute_before_reset", {kStartLine + "execute; sm e4;"}, "execute before reset", kSetUp},
    {"respond_before_reset", {kStartLine + "respond;"}, "respond before reset", kSetUp},
    {"inform_before_reset",
     {kStartLine + "inform; ptp Result \"1-0\";"},
     "inform before reset",
     kSetUp},
    {"conclude_before_reset", {kStartLine + "conclude;"}, "conclude before reset", kSetUp},
    {"not_epd", {"hello referee"}, "", kSetUp},
    {"no_referee_command", {std::string(kStart) + " id \"x\";"}, "", kSetUp},
    {"unknown_referee_command", {kStartLine + "dance;"}, "", kSetUp},
    {"fault", {kStartLine + "fault;"}, "EPDCommHandler: refcom fault", kSetUp},
    {"execute_without_move",
     {kStartLine + "reset;", kStartLine + "execute;"},
     "execute without a move",
     kStart},
    {"illegal_execute",
     {kStartLine + "reset;", kStartLine + "execute; sm e5;"},
     "Illegal move",
     kStart},
    {"illegal_respond",
     {kStartLine + "reset;", kStartLine + "respond; sm Ke2;"},
     "Illegal move",
     kStart},
    {"unreadable_move",
     {kStartLine + "reset;", kStartLine + "execute; sm " + std::string(300, 'x') + ";"},
     "Illegal move",
     kStart},
};

class RefereeMessages : public ::testing::TestWithParam<BAD_MESSAGES> {};

TEST_P(RefereeMessages, EndTheRunAndKeepTheEnginesGame) {
  SLAVE slave(std::string("setboard ") + kSetUp);
  ASSERT_TRUE(slave.referee.Connect());
  ASSERT_EQ(slave.referee.Receive(), std::string(kStart) + " refreq sign_on;");
  for (const std::string &line : GetParam().lines) slave.referee.Send(line);
  EXPECT_EQ(slave.referee.Receive(), Referee::kEnd);
  EXPECT_NE(slave.engine.Expect(kFault), EngineProcess::kTimeout);
  if (*GetParam().message) {
    EXPECT_NE(slave.engine.Transcript().find(GetParam().message), std::string::npos)
        << slave.engine.Transcript();
  }
  slave.engine.Send("epdshow");
  EXPECT_NE(slave.engine.ExpectContaining(GetParam().position), EngineProcess::kTimeout);
}

INSTANTIATE_TEST_SUITE_P(Bad, RefereeMessages, ::testing::ValuesIn(kBadMessages), CaseName());

}  // namespace
