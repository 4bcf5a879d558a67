// Support files of annotated documents: bitmaps/ with the 26 square pictures
// an HTML page names, and english.sty and bdfchess.sty for the LaTeX form.
#include "tools/annotate_support.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "interface/console/console.h"
#include "tools/square_images.h"

#ifdef _WIN32
#define popen _popen
#define pclose _pclose
#endif

namespace fs = std::filesystem;

namespace {

// The english.sty that chess.sty inputs, in place of babel's (the text says why).
constexpr const char *kEnglishSty =
    "% english.sty, written by Varkel beside its annotated LaTeX files: chess12\n"
    "% inputs english.sty for its language unless babel is loaded, and today's\n"
    "% babel refuses to be loaded that way. English is TeX's first language\n"
    "% already; chess.sty still needs the \\resetat it ends with.\n"
    "\\ProvidesFile{english.sty}[2026/01/01 English for chess12, by Varkel]\n"
    "\\providecommand\\resetat{}\n";

// In chess12's chess environment ":" stands for the dots before a Black move,
// so a score "{9:+3.06}" would print as "{9 ...,+3.06}". The documents write
// no such dots: in their main lines ":" is an ordinary character.
constexpr const char *kBdfchessSty =
    "% bdfchess.sty, written by Varkel beside its annotated LaTeX files: in\n"
    "% their main lines \":\" is an ordinary character, so that the scores of\n"
    "% the lines print as written (chess12 reads it as the dots of a Black move).\n"
    "\\NeedsTeXFormat{LaTeX2e}\n"
    "\\ProvidesPackage{bdfchess}[2026/01/01 Varkel's additions to chess12]\n"
    "\\ifdefined\\AddToHook\n"
    "  \\AddToHook{env/mainline/begin}{\\expandafter\\def\\expandafter\\trigger@pieces\n"
    "    \\expandafter{\\trigger@pieces\\catcode`\\:=12\\relax}}\n"
    "\\fi\n";

// The folder the output file is in (empty for the working folder).
fs::path OutputFolder(const ANNOTATE_SETTINGS &run) {
  return fs::path(run.output_name).parent_path();
}

// Anything at path, a dangling link included.
bool Exists(const fs::path &path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

// Writes path with bytes when nothing is there; false when that fails (and
// no part-written file is left to pass for a whole one next time).
bool WriteNewFile(const fs::path &path, const char *bytes, size_t size) {
  if (Exists(path)) return true;
  std::ofstream file(path, std::ios::binary);
  if (!file) return false;
  file.write(bytes, (std::streamsize)size);
  file.close();
  if (!file.fail()) return true;
  std::error_code error;
  fs::remove(path, error);
  return false;
}

bool WriteSquareImages(const fs::path &folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return false;
  for (int light = 0; light <= 1; light++) {
    for (int code = -king; code <= king; code++) {
      const std::vector<uint8_t> gif = SquareImage(light, code);
      if (!WriteNewFile(folder / SquareImageName(light, code), (const char *)gif.data(),
                        gif.size()))
        return false;
    }
  }
  return true;
}

// True when TeX's installed path holds bdfchess.sty. kpsewhich names a file
// of the working folder "./bdfchess.sty"; that one does not count, since the
// document's own folder is what TeX will search. No kpsewhich: not found.
bool TeXHasBdfchess() {
#ifdef _WIN32
  FILE *answer = popen("kpsewhich bdfchess.sty 2>NUL", "r");
#else
  FILE *answer = popen("kpsewhich bdfchess.sty 2>/dev/null", "r");
#endif
  if (!answer) return false;
  char line[4096] = "";
  const bool named = fgets(line, sizeof(line), answer) != nullptr;
  pclose(answer);
  const std::string path = line;
  return named && !path.starts_with("./") && path.find_first_not_of(" \r\n") != std::string::npos;
}

void WriteTeXFile(const fs::path &path, const char *text) {
  if (!WriteNewFile(path, text, std::char_traits<char>::length(text)))
    Print(DISPLAY_ALL, "unable to write %s\n", path.string().c_str());
}

}  // namespace

void WriteDocumentSupport(const ANNOTATE_SETTINGS &run) {
  const fs::path folder = OutputFolder(run);
  if (run.html_mode) {
    const fs::path images = folder / SQUARE_IMAGE_FOLDER;
    if (!WriteSquareImages(images))
      Print(DISPLAY_ALL, "unable to write the board pictures in %s\n", images.string().c_str());
  }
  if (run.latex) {
    WriteTeXFile(folder / "english.sty", kEnglishSty);
    if (!Exists(folder / "bdfchess.sty") && !TeXHasBdfchess())
      WriteTeXFile(folder / "bdfchess.sty", kBdfchessSty);
  }
}
