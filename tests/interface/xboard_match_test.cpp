// Two fast games against fairymax under the real xboard (headless, in its
// match mode with claim testing): both must end with a proper result, no
// illegal move or false claim, and a saved PGN that pgn-extract accepts.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>

#include "support/program.h"

namespace {

bool Executable(const char *path) { return access(path, X_OK) == 0; }

const char *kXboard = "/usr/games/xboard", *kFairymax = "/usr/games/fairymax";
const char *kXvfb = "/usr/bin/xvfb-run", *kPgnExtract = "/usr/games/pgn-extract";

// Runs xboard headless in match mode over a fresh directory, each engine in a
// folder of its own; returns xboard's exit status. extra: more options.
int RunXboard(const std::string &dir, const std::string &first, const std::string &second,
              int games, const std::string &extra) {
  std::string one = dir + "/first", two = dir + "/second";
  mkdir(one.c_str(), 0755);
  mkdir(two.c_str(), 0755);
  // Displays are searched from a number of this run's own, so that runs that
  // start together do not race for the same one.
  std::string display = std::to_string(100 + (getpid() * 7 + games) % 800);
  std::string command = std::string("cd ") + dir + " && timeout 150 " + kXvfb + " -a -n " +
                        display + " " + kXboard + " -noGUI -mg " + std::to_string(games) +
                        " -fcp '" + first + "' -fd " + one + " -scp '" + second + "' -sd " + two +
                        " -tc 0:06 -inc 0.05 -sgf " + dir + "/games.pgn " + extra +
                        " -testClaims true -autoCallFlag true -popupExitMessage false"
                        " -saveSettingsOnExit false -settingsFile /dev/null -soundProgram true"
                        " -egtFormats '' -matchPause 300 -debug -nameOfDebugFile " +
                        dir + "/xboard.debug" + " > " + dir + "/xboard.out 2>&1";
  return WEXITSTATUS(system(command.c_str()));
}

std::string FreshDirectory() {
  char dir_template[] = "/tmp/varkel-xboard-XXXXXX";
  return mkdtemp(dir_template);
}

TEST(XboardMatch, TwoGamesAgainstFairymaxEndProperly) {
  if (!Executable(kXboard) || !Executable(kXvfb))
    GTEST_SKIP() << "xboard or xvfb-run is not installed";
  ASSERT_TRUE(Executable(kFairymax)) << "fairymax is needed for the match";
  ASSERT_TRUE(Executable(kPgnExtract)) << "pgn-extract is needed to check the PGN";
  std::string dir = FreshDirectory();
  std::string pgn = dir + "/games.pgn", debug = dir + "/xboard.debug";
  ASSERT_EQ(RunXboard(dir, VARKEL_BINARY, kFairymax, 2, ""), 0) << "xboard did not end by itself:\n"
                                                                << ReadFile(dir + "/xboard.out");

  std::string games = ReadFile(pgn);
  std::regex result_tag("\\[Result \"([^\"]*)\"\\]");
  int n = 0;
  for (auto it = std::sregex_iterator(games.begin(), games.end(), result_tag);
       it != std::sregex_iterator(); ++it) {
    std::string r = (*it)[1];
    EXPECT_TRUE(r == "1-0" || r == "0-1" || r == "1/2-1/2") << "game " << n + 1 << " result " << r;
    n++;
  }
  EXPECT_EQ(n, 2) << games;
  // xboard names a forfeit or a refused claim in the game's last comment.
  for (const char *bad : {"llegal", "alse", "forfeit", "Error", "xboard exit", "lost connection"})
    EXPECT_EQ(games.find(bad), std::string::npos) << bad << " in\n" << games;

  std::string log = ReadFile(debug);
  for (const char *bad : {"Illegal move", "illegal move", "False", "false claim"})
    EXPECT_EQ(log.find(bad), std::string::npos) << bad << " in xboard's debug file";

  std::string check = std::string(kPgnExtract) + " -s -o " + dir + "/replayed.pgn " + pgn + " 2> " +
                      dir + "/pgn-extract.err";
  EXPECT_EQ(system(check.c_str()), 0);
  EXPECT_EQ(ReadFile(dir + "/pgn-extract.err"), "");
  std::string replayed = ReadFile(dir + "/replayed.pgn");
  EXPECT_EQ(std::count(replayed.begin(), replayed.end(), '\n') > 10, true) << replayed;

  if (!HasFailure()) {
    std::string rm = "rm -rf '" + dir + "'";
    EXPECT_EQ(system(rm.c_str()), 0);
  }
}

// A draw offered by the opponent is accepted the protocol's way, by offering
// back: xboard then ends the game as agreed (here the engine is lost).
TEST(XboardMatch, DrawOfferIsAcceptedByOfferingBack) {
  if (!Executable(kXboard) || !Executable(kXvfb))
    GTEST_SKIP() << "xboard or xvfb-run is not installed";
  ASSERT_TRUE(Executable(kFairymax));
  std::string dir = FreshDirectory();
  std::string offerer = dir + "/offerer.sh";
  std::ofstream(offerer)
      << "#!/bin/bash\n"
         "coproc FM { exec "
      << kFairymax
      << "; }\n"
         "exec 3<&\"${FM[0]}\" 4>&\"${FM[1]}\"\n"
         "( while IFS= read -r line; do case $line in \"move \"*) echo \"offer draw\" ;; esac;"
         " echo \"$line\"; done <&3 ) &\n"
         "cat >&4\n";
  chmod(offerer.c_str(), 0755);
  std::ofstream(dir + "/lost.fen") << "4k3/8/8/8/8/8/8/QR2K3 w - - 0 1\n";
  ASSERT_EQ(RunXboard(dir, offerer, VARKEL_BINARY, 1, "-lpf " + dir + "/lost.fen"), 0)
      << ReadFile(dir + "/xboard.out");
  std::string games = ReadFile(dir + "/games.pgn");
  EXPECT_NE(games.find("{Draw agreed} 1/2-1/2"), std::string::npos) << games;
  if (!HasFailure()) {
    std::string rm = "rm -rf '" + dir + "'";
    EXPECT_EQ(system(rm.c_str()), 0);
  }
}

// The engine's only move repeats the position a third time; its claim, sent
// after the move, passes xboard's claim test and ends the game drawn.
TEST(XboardMatch, RepetitionClaimAfterTheEnginesMoveIsAccepted) {
  if (!Executable(kXboard) || !Executable(kXvfb))
    GTEST_SKIP() << "xboard or xvfb-run is not installed";
  ASSERT_TRUE(Executable(kFairymax));
  std::string dir = FreshDirectory();
  std::ofstream(dir + "/start.pgn")
      << "[Event \"repetition\"]\n[SetUp \"1\"]\n"
         "[FEN \"2r4k/8/8/8/1p6/pP6/P7/1K6 b - - 0 1\"]\n[Result \"*\"]\n\n"
         "1... Rc7 2. Ka1 Rc8 3. Kb1 Rc7 4. Ka1 Rc8 *\n\n";
  ASSERT_EQ(RunXboard(dir, VARKEL_BINARY, kFairymax, 1, "-lgf " + dir + "/start.pgn"), 0)
      << ReadFile(dir + "/xboard.out");
  std::string games = ReadFile(dir + "/games.pgn");
  EXPECT_NE(games.find("5. Kb1"), std::string::npos) << games;
  EXPECT_NE(games.find("{Drawn by 3-fold repetition} 1/2-1/2"), std::string::npos) << games;
  if (!HasFailure()) {
    std::string rm = "rm -rf '" + dir + "'";
    EXPECT_EQ(system(rm.c_str()), 0);
  }
}

}  // namespace
