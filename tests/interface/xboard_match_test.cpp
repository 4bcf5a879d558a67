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
#include <sstream>
#include <string>

namespace {

std::string ReadFile(const std::string &path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool Executable(const char *path) { return access(path, X_OK) == 0; }

TEST(XboardMatch, TwoGamesAgainstFairymaxEndProperly) {
  const char *xboard = "/usr/games/xboard", *fairymax = "/usr/games/fairymax";
  const char *xvfb = "/usr/bin/xvfb-run", *pgn_extract = "/usr/games/pgn-extract";
  if (!Executable(xboard) || !Executable(xvfb)) GTEST_SKIP() << "xboard or xvfb-run is not installed";
  ASSERT_TRUE(Executable(fairymax)) << "fairymax is needed for the match";
  ASSERT_TRUE(Executable(pgn_extract)) << "pgn-extract is needed to check the PGN";

  char dir_template[] = "/tmp/varkel-xboard-XXXXXX";
  std::string dir = mkdtemp(dir_template);
  std::string one = dir + "/varkel", two = dir + "/fairymax";
  mkdir(one.c_str(), 0755);
  mkdir(two.c_str(), 0755);
  std::string pgn = dir + "/games.pgn", debug = dir + "/xboard.debug";
  std::string command = std::string("cd ") + dir + " && timeout 150 " + xvfb + " -a " + xboard +
                        " -noGUI -mg 2 -fcp '" + VARKEL_BINARY + "' -fd " + one + " -scp " + fairymax +
                        " -sd " + two +
                        " -tc 0:06 -inc 0.05 -sgf " + pgn +
                        " -testClaims true -autoCallFlag true -popupExitMessage false"
                        " -saveSettingsOnExit false -settingsFile /dev/null -soundProgram true"
                        " -egtFormats '' -matchPause 300 -debug -nameOfDebugFile " + debug +
                        " > " + dir + "/xboard.out 2>&1";
  int status = system(command.c_str());
  ASSERT_EQ(WEXITSTATUS(status), 0) << "xboard did not end by itself:\n" << ReadFile(dir + "/xboard.out");

  std::string games = ReadFile(pgn);
  std::regex result_tag("\\[Result \"([^\"]*)\"\\]");
  int n = 0;
  for (auto it = std::sregex_iterator(games.begin(), games.end(), result_tag); it != std::sregex_iterator(); ++it) {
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

  std::string check = std::string(pgn_extract) + " -s -o " + dir + "/replayed.pgn " + pgn + " 2> " + dir +
                      "/pgn-extract.err";
  EXPECT_EQ(system(check.c_str()), 0);
  EXPECT_EQ(ReadFile(dir + "/pgn-extract.err"), "");
  std::string replayed = ReadFile(dir + "/replayed.pgn");
  EXPECT_EQ(std::count(replayed.begin(), replayed.end(), '\n') > 10, true) << replayed;

  if (!HasFailure()) {
    std::string rm = "rm -rf '" + dir + "'";
    EXPECT_EQ(system(rm.c_str()), 0);
  }
}

}  // namespace
