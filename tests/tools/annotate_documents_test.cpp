// The HTML and LaTeX documents of a two-game file, judged by the programs that
// read them: Debian's chromium renders the HTML and its board pictures,
// pdflatex typesets the LaTeX as the annotator left it. Both come with
// scripts/install-deps.sh; without them these tests skip.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "support/program.h"

using namespace std::string_literals;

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

// Every picture name the page's SRC attributes hold, each once.
std::set<std::string> PictureNames(const std::string &html) {
  std::set<std::string> names;
  const std::regex src("SRC=\"([^\"]*)\"");
  for (std::sregex_iterator i(html.begin(), html.end(), src), end; i != end; ++i)
    names.insert((*i)[1]);
  return names;
}

std::string Chromium(const TempDir &dir, const std::string &arguments, int *status) {
  return Output("cd '" + dir.path() +
                    "' && timeout 60 chromium --headless --no-sandbox --disable-gpu "
                    "--disable-background-networking --no-first-run --user-data-dir=profile " +
                    arguments + " 2>/dev/null",
                status);
}

// A page beside the annotated one that shows every picture it names and,
// once they are loaded, lists for each the size chromium decoded and how
// many pixels of each colour it drew: "bitmaps/wsq.gif 40x40 240,217,181:1600".
std::string DecodedPictures(const TempDir &dir, const std::set<std::string> &names) {
  std::string page = "<html><body>\n";
  for (const std::string &name : names) page += "<img src=\"" + name + "\">\n";
  page += R"(<pre id="out"></pre><script>
window.onload = function() {
  const lines = [];
  for (const img of document.images) {
    let line = img.getAttribute('src') + ' ' + img.naturalWidth + 'x' + img.naturalHeight;
    if (img.naturalWidth > 0) {
      const canvas = document.createElement('canvas');
      canvas.width = img.naturalWidth;
      canvas.height = img.naturalHeight;
      const context = canvas.getContext('2d');
      context.drawImage(img, 0, 0);
      const data = context.getImageData(0, 0, canvas.width, canvas.height).data;
      const counts = {};
      for (let i = 0; i < data.length; i += 4) {
        const colour = data[i] + ',' + data[i + 1] + ',' + data[i + 2];
        counts[colour] = (counts[colour] || 0) + 1;
      }
      for (const colour in counts) line += ' ' + colour + ':' + counts[colour];
    }
    lines.push(line);
  }
  document.getElementById('out').textContent = lines.join('\n') + '\n';
};
</script></body></html>
)";
  dir.Write("pictures.html", page);
  int status = 0;
  const std::string dom =
      Chromium(dir, "--allow-file-access-from-files --dump-dom pictures.html", &status);
  EXPECT_EQ(status, 0);
  const size_t start = dom.find("<pre id=\"out\">");
  if (start == std::string::npos) return "";
  return dom.substr(start + 14, dom.find("</pre>", start) - start - 14);
}

// A GIF file whose screen is 40 x 40 pixels (sizes stored low byte first).
bool IsSquareGif(const std::string &file) {
  return file.size() > 10 && file.starts_with("GIF89a") && file.substr(6, 4) == "\x28\0\x28\0"s;
}

// One decoded picture: its size and its pixel count by colour.
struct PICTURE {
  std::string size;
  std::map<std::string, int> colours;
};
std::map<std::string, PICTURE> ParsePictures(const std::string &lines) {
  std::map<std::string, PICTURE> pictures;
  std::istringstream in(lines);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string name, word;
    words >> name >> pictures[name].size;
    while (words >> word) {
      const size_t colon = word.rfind(':');
      pictures[name].colours[word.substr(0, colon)] = std::stoi(word.substr(colon + 1));
    }
  }
  return pictures;
}

TEST(AnnotateDocuments, BrowserRendersBothGamesWithTagsAsText) {
  if (!Installed("chromium")) GTEST_SKIP() << "chromium is not installed";
  TempDir dir;
  AnnotateTwoGames(dir, "annotateh");
  const std::string html = dir.Read("two_games.pgn.html");
  EXPECT_EQ(Occurrences(html, "<HTML>\n"), 1);
  EXPECT_EQ(Occurrences(html, "</BODY>\n</HTML>\n"), 1);
  int status = 0;
  const std::string dom = Chromium(dir, "--dump-dom two_games.pgn.html", &status);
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

// The page opens with its boards drawn: every picture it names is there, and
// chromium decodes each to a 40-pixel square of the right colours.
TEST(AnnotateDocuments, BrowserDrawsEveryBoardPicture) {
  if (!Installed("chromium")) GTEST_SKIP() << "chromium is not installed";
  TempDir dir;
  AnnotateTwoGames(dir, "annotateh");
  const std::set<std::string> names = PictureNames(dir.Read("two_games.pgn.html"));
  ASSERT_GE(names.size(), 12u);  // both empty squares and many men
  for (const std::string &name : names)
    ASSERT_TRUE(IsSquareGif(dir.Read(name))) << name << " is missing or no 40 x 40 GIF";
  const std::map<std::string, PICTURE> pictures = ParsePictures(DecodedPictures(dir, names));
  ASSERT_EQ(pictures.size(), names.size());
  const PICTURE &light = pictures.at("bitmaps/wsq.gif"), &dark = pictures.at("bitmaps/bsq.gif");
  ASSERT_EQ(light.colours.size(), 1u);
  ASSERT_EQ(dark.colours.size(), 1u);
  const std::string light_colour = light.colours.begin()->first;
  const std::string dark_colour = dark.colours.begin()->first;
  EXPECT_NE(light_colour, dark_colour);
  for (const auto &[name, picture] : pictures) {
    EXPECT_EQ(picture.size, "40x40") << name;
    const char square = name[8], man = name[9];
    const std::string &ground = square == 'w' ? light_colour : dark_colour;
    std::map<std::string, int> colours = picture.colours;
    EXPECT_GT(colours[ground], 400) << name << ": the square shows round the man";
    if (name.substr(9, 2) == "sq") continue;
    // A man: white body with black lines, or black body with white lines.
    const int white = colours["255,255,255"], black = colours["0,0,0"];
    EXPECT_GT(white + black, 200) << name;
    EXPECT_GT(man == 'w' ? white : black, 2 * (man == 'w' ? black : white)) << name;
  }
}

TEST(AnnotateDocuments, PdfLatexTypesetsBothGamesAsWritten) {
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
  // The user's command, on the folder as the annotator left it.
  const std::string latex = Output("cd '" + dir.path() +
                                       "' && timeout 120 pdflatex -interaction=nonstopmode "
                                       "two_games.pgn.tex 2>&1",
                                   &status);
  ASSERT_EQ(status, 0) << latex;
  EXPECT_EQ(latex.find("\n! "), std::string::npos) << latex;
  const std::string text = Output("pdftotext '" + dir.File("two_games.pgn.pdf") + "' -", &status);
  ASSERT_EQ(status, 0);
  EXPECT_NE(text.find("First & <b>bold</b>, Round: 1"), std::string::npos) << text;
  EXPECT_NE(text.find("Site_1 ~ ^ \\ 50%"), std::string::npos);
  EXPECT_NE(text.find("30. ... h6 31."), std::string::npos);
  EXPECT_NE(text.find("Second, Round: 2"), std::string::npos);
  EXPECT_NE(text.find("1. e4 e5 2."), std::string::npos);
  EXPECT_EQ(Occurrences(text, "annotating both black and white moves."), 2);
  // Each line's depth and score print as the file writes them, "{2:+0.05}".
  const int lines = Occurrences(tex, "\\begin{variation}\\{");
  EXPECT_GT(lines, 0);
  const std::regex score("\\{\\d+:\\S+\\}");
  EXPECT_EQ(
      std::distance(std::sregex_iterator(text.begin(), text.end(), score), std::sregex_iterator()),
      lines)
      << text;
  EXPECT_EQ(text.find(". . .,"), std::string::npos) << text;
}

}  // namespace
