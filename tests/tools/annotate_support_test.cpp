// The files annotateh and annotatet leave beside their documents: written
// where the document is, only when missing, never over the user's own, and a
// folder that cannot take them does not stop the annotation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/program.h"

namespace fs = std::filesystem;

namespace {

constexpr int SQUARE_PICTURES = 26;  // two squares, empty or with one of twelve men

// The game annotated at depth 1 in dir by command; name may hold a folder.
RUN_RESULT Annotate(const TempDir &dir, const std::string &command, const std::string &name,
                    const PROGRAM_SETUP &setup = {}) {
  fs::copy_file(TestData("pgn/annotate/blunder.pgn"), dir.File(name));
  return RunProgram(dir.path(), "sd 1\n" + command + " " + name + " w 1-2 0.5 0\nquit\n", setup);
}

int FilesIn(const std::string &folder) {
  int count = 0;
  for (const auto &entry : fs::directory_iterator(folder)) count += entry.is_regular_file();
  return count;
}

TEST(AnnotateSupport, PicturesGoBesideThePageAndKeepTheUsersOwn) {
  TempDir dir;
  fs::create_directories(dir.File("games/bitmaps"));
  dir.Write("games/bitmaps/wsq.gif", "mine");
  const RUN_RESULT run = Annotate(dir, "annotateh", "games/game.pgn");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(FilesIn(dir.File("games/bitmaps")), SQUARE_PICTURES);
  EXPECT_EQ(dir.Read("games/bitmaps/wsq.gif"), "mine");
  EXPECT_TRUE(dir.Read("games/bitmaps/bwn.gif").starts_with("GIF89a"));
  EXPECT_FALSE(dir.Exists("bitmaps"));
}

TEST(AnnotateSupport, PicturesThatCannotBeWrittenLeaveThePageWhole) {
  TempDir dir;
  dir.Write("bitmaps", "a file where the folder would go");
  const RUN_RESULT run = Annotate(dir, "annotateh", "game.pgn");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(Occurrences(run.out, "unable to write the board pictures in bitmaps\n"), 1) << run.out;
  EXPECT_TRUE(dir.Read("game.pgn.html").ends_with("</BODY>\n</HTML>\n"));
  EXPECT_EQ(dir.Read("bitmaps"), "a file where the folder would go");
}

// bdfchess.sty is written unless TeX finds one: in the document's folder or
// on its installed path. One in the engine's working folder does not count
// for a document elsewhere. english.sty is always the document folder's.
TEST(AnnotateSupport, TeXPackagesGoBesideTheDocumentUnlessTeXHasThem) {
  if (system("command -v kpsewhich >/dev/null 2>&1") != 0) GTEST_SKIP() << "no kpsewhich";
  TempDir dir;
  fs::create_directories(dir.File("games"));
  dir.Write("english.sty", "mine");
  dir.Write("bdfchess.sty", "mine");
  dir.Write("games/english.sty", "mine");
  ASSERT_EQ(Annotate(dir, "annotatet", "games/game.pgn").status, 0);
  EXPECT_EQ(dir.Read("games/english.sty"), "mine");
  EXPECT_NE(dir.Read("games/bdfchess.sty").find("\\ProvidesPackage{bdfchess}"), std::string::npos);

  fs::create_directories(dir.File("texmf"));
  dir.Write("texmf/bdfchess.sty", "installed");
  fs::create_directories(dir.File("other"));
  ASSERT_EQ(Annotate(dir, "annotatet", "other/game.pgn",
                     {.env = {"TEXINPUTS=" + dir.File("texmf") + ":"}})
                .status,
            0);
  EXPECT_FALSE(dir.Exists("other/bdfchess.sty"));
  EXPECT_NE(dir.Read("other/english.sty").find("\\providecommand\\resetat{}"), std::string::npos);
}

}  // namespace
