// The HTML and LaTeX documents of a two-game file, judged by the programs that
// read them: Debian's chromium renders the HTML, pdflatex typesets the LaTeX.
// Both come with scripts/install-deps.sh; without them these tests skip.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/program.h"

namespace {

bool Installed(const std::string &program) {
  return system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Standard output of a shell command; *status its exit status.
std::string Output(const std::string &command, int *status) {
  FILE *p = popen(command.c_str(), "r");
  std::string out;
  for (int c; (c = getc(p)) != EOF;) out += (char)c;
  const int code = pclose(p);
  *status = WIFEXITED(code) ? WEXITSTATUS(code) : -1;
  return out;
}

// The two games annotated in the form of command, in a scratch directory.
void AnnotateTwoGames(const TempDir &dir, const std::string &command) {
  std::filesystem::copy_file(TestData("pgn/annotate/two_games.pgn"), dir.File("two_games.pgn"));
  const RUN_RESULT run =
      RunProgram(dir.path(), "sd 2\n" + command + " two_games.pgn wb 1-999 0.5 0\nquit\n");
  ASSERT_EQ(run.status, 0) << run.out;
}

TEST(AnnotateDocuments, BrowserRendersBothGamesWithTagsAsText) {
  if (!Installed("chromium")) GTEST_SKIP() << "chromium is not installed";
  TempDir dir;
  AnnotateTwoGames(dir, "annotateh");
  const std::string html = dir.Read("two_games.pgn.html");
  EXPECT_EQ(Occurrences(html, "<HTML>\n"), 1);
  EXPECT_EQ(Occurrences(html, "</BODY>\n</HTML>\n"), 1);
  int status = 0;
  const std::string dom =
      Output("cd '" + dir.path() +
                 "' && timeout 60 chromium --headless --no-sandbox --disable-gpu "
                 "--disable-background-networking --no-first-run --user-data-dir=profile "
                 "--dump-dom two_games.pgn.html 2>/dev/null",
             &status);
  ASSERT_EQ(status, 0) << dom;
  // The markup in the Event tag stays text: the browser shows it, escaped.
  EXPECT_NE(dom.find("[Event \"First &amp; &lt;b&gt;bold&lt;/b&gt;\"]<br>"), std::string::npos)
      << dom;
  EXPECT_EQ(dom.find("<b>bold"), std::string::npos);
  EXPECT_NE(dom.find("[Event \"Second\"]<br>"), std::string::npos);
  EXPECT_NE(dom.find(" 31.    Rd8+     Kh7"), std::string::npos);
  EXPECT_NE(dom.find("  4.   Qxf7#"), std::string::npos);
  EXPECT_EQ(Occurrences(dom, "<body"), 1);
  EXPECT_NE(dom.find("bitmaps/"), std::string::npos);
}

TEST(AnnotateDocuments, PdfLatexTypesetsBothGames) {
  if (!Installed("pdflatex") || !Installed("pdftotext") || !Installed("kpsewhich"))
    GTEST_SKIP() << "pdflatex or pdftotext is not installed";
  int status = 0;
  Output("kpsewhich chess.sty a4wide.sty", &status);
  if (status != 0) GTEST_SKIP() << "texlive-games or texlive-latex-extra is not installed";
  TempDir dir;
  AnnotateTwoGames(dir, "annotatet");
  const std::string tex = dir.Read("two_games.pgn.tex");
  EXPECT_EQ(Occurrences(tex, "\\begin{document}"), 1);
  EXPECT_EQ(Occurrences(tex, "\\end{document}"), 1);
  EXPECT_TRUE(tex.ends_with(" } \\end{flushright}\n\n\\end{document}\n")) << tex;
  // The document is typeset as written. Debian's chess12 predates today's
  // babel (it inputs english.sty itself and uses \resetat) and Debian has no
  // bdfchess.sty: the run tells LaTeX that babel is loaded, defines \resetat
  // and puts an empty bdfchess.sty on the input path.
  std::filesystem::create_directory(dir.File("stub"));
  dir.Write("stub/bdfchess.sty", "");
  const std::string latex =
      Output("cd '" + dir.path() + "' && TEXINPUTS=stub: timeout 120 pdflatex " +
                 "-interaction=nonstopmode '\\makeatletter\\let\\babel@core@loaded\\relax" +
                 "\\def\\resetat{}\\makeatother\\input{two_games.pgn.tex}' 2>&1",
             &status);
  ASSERT_EQ(status, 0) << latex;
  const std::string text = Output("pdftotext '" + dir.File("two_games.pgn.pdf") + "' -", &status);
  ASSERT_EQ(status, 0);
  EXPECT_NE(text.find("First & <b>bold</b>, Round: 1"), std::string::npos) << text;
  EXPECT_NE(text.find("Site_1 ~ ^ \\ 50%"), std::string::npos);
  EXPECT_NE(text.find("30. ... h6 31."), std::string::npos);
  EXPECT_NE(text.find("Second, Round: 2"), std::string::npos);
  EXPECT_NE(text.find("1. e4 e5 2."), std::string::npos);
  EXPECT_EQ(Occurrences(text, "annotating both black and white moves."), 2);
}

}  // namespace
