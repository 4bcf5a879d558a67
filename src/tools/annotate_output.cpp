// The annotator's output forms: document heads and ends, game heads and feet,
// move and annotation lines, board diagrams and assessment symbols.
#include "tools/annotate_output.h"

#include <cstring>

#include "board/tables.h"
#include "globals.h"
#include "interface/console/display.h"
#include "interface/pgn_read.h"
#include "search/output.h"
#include "tools/square_images.h"

namespace {

// The longest text in the tables is \wupperhand with 11 characters, so 64 leaves ample room;
// snprintf would cut a longer one instead of overrunning the buffer.
constexpr int NAG_TEXT_SIZE = 64;
constexpr const char *kContact = "mailto:varkel@example.org";

// The assessment bands of a White-view score, in the order they are tested.
struct ASSESSMENT {
  int above;  // the band holds scores above this (below it when below is set)
  bool below;
  const char *pgn, *html, *tex;
};
// clang-format off
constexpr ASSESSMENT kAssessments[] = {
    {150, false, "$18", "+-", "\\wdecisive"},
    {70, false, "$16", "+/-", "\\wupperhand"},
    {30, false, "$14", "+=", "\\wbetter"},
    {-150, true, "$19", "-+", "\\bdecisive"},
    {-70, true, "$17", "-/+", "\\bupperhand"},
    {-30, true, "$15", "=+", "\\bbetter"},
};
// Chosen when no band matches. The band tests are strict, so scores from -30 to 30 inclusive end
// here; its own limit and direction are not tested.
constexpr ASSESSMENT kLevel = {0, false, "$10", "=", "\\equal"};
// clang-format on

// Text of the form: TeX specials escaped in LaTeX, markup characters in HTML.
std::string FormText(const ANNOTATE_SETTINGS &run, const std::string &text) {
  if (run.latex) return EscapeTeX(text);
  if (run.html_mode) return EscapeHTML(text);
  return text;
}

// A tag value as it stands between the quotes of a tag line.
std::string TagText(const ANNOTATE_SETTINGS &run, const std::string &value) {
  // The two escapes work on different characters, so neither spoils the other's output: A "B" & C
  // becomes A \"B\" &amp; C in HTML and A \"B\" & C in PGN.
  return run.html_mode ? EscapeHTML(EscapePGN(value)) : EscapePGN(value);
}

// Which moves the run examines, as the game head and the LaTeX trailer say it
// (without the braces of a PGN comment); empty when nothing is said.
std::string SideText(const ANNOTATE_SETTINGS &run) {
  // A followed player takes precedence over the colour choice. The name is free text and is
  // escaped here, so callers must not escape the returned sentence again.
  if (!run.pname.empty()) return "annotating for player " + FormText(run, run.pname);
  // Both colours must be tested before the single letters: "wb" also contains 'b' and would
  // otherwise be described as only black moves.
  if (run.colors == "wb" || run.colors == "bw") return "annotating both black and white moves.";
  if (run.colors.find('b') != std::string::npos) return "annotating only black moves.";
  if (run.colors.find('w') != std::string::npos) return "annotating only white moves.";
  return "";
}

// The margin as a White-view score text, the same in head and trailer.
const char *MarginText(const ANNOTATE_SETTINGS &run) {
  return DisplayEvaluationKibitz(run.annotate_margin, 1);
}

// The result of the result line. In PGN it is the game termination: the
// Result tag when it is a PGN result, else "*" (the game is unfinished).
std::string ResultText(const ANNOTATE_SETTINGS &run, const std::string &result) {
  if (run.html_mode || run.latex) return FormText(run, result);
  return PGNGameResult(result.c_str());
}

// The Result tag: in PGN the same result as the game termination below.
std::string ResultTag(const ANNOTATE_SETTINGS &run, const std::string &result) {
  // The HTML value stays raw because WriteTagLines passes it through TagText; escaping here as
  // well would turn & into &amp;amp;. LaTeX does not come this way, since WriteGameHead branches
  // off before the tag lines.
  return run.html_mode ? result : PGNGameResult(result.c_str());
}

void WriteTagLines(const ANNOTATE_SETTINGS &run, const ANNOTATE_GAME_TAGS &tags, FILE *out) {
  // The table below holds references, not copies, so this string needs a name and must live until
  // the loop has printed it.
  const std::string result = ResultTag(run, tags.result);
  const struct {
    const char *name;
    const std::string &value;
  } lines[] = {{"Event", tags.event}, {"Site", tags.site},          {"Date", tags.date},
               {"Round", tags.round}, {"White", tags.white},        {"WhiteElo", tags.white_elo},
               {"Black", tags.black}, {"BlackElo", tags.black_elo}, {"Result", result}};
  const char *br = run.html_br();
  for (const auto &line : lines)
    fprintf(out, "[%s \"%s\"]%s\n", line.name, TagText(run, line.value).c_str(), br);
  // Without its start position a set-up game could not be replayed.
  if (!tags.fen.empty())
    fprintf(out, "[SetUp \"1\"]%s\n[FEN \"%s\"]%s\n", br, TagText(run, tags.fen).c_str(), br);
  fprintf(out, "[Annotator \"Varkel v%s\"]%s\n", version, br);
}

// Leaves the mainline environment open for the moves that follow; WriteGameFoot closes it, so each
// head needs its foot.
void WriteTeXGameHead(const ANNOTATE_SETTINGS &run, const ANNOTATE_GAME_TAGS &tags, FILE *out) {
  const char *br = run.html_br();
  fprintf(out, "\\textbf{\\sc %s %s -- %s %s}%s\n", EscapeTeX(tags.white).c_str(),
          EscapeTeX(tags.white_elo).c_str(), EscapeTeX(tags.black).c_str(),
          EscapeTeX(tags.black_elo).c_str(), br);
  fprintf(out, "{\\em %s, %s}%s\n", EscapeTeX(tags.site).c_str(), EscapeTeX(tags.date).c_str(), br);
  fprintf(out, "{\\small %s, Round: %s}%s\n", EscapeTeX(tags.event).c_str(),
          EscapeTeX(tags.round).c_str(), br);
  // The preamble's mainline environment stores these two arguments as \result and \commentator and
  // prints them through \finito when the environment ends.
  fprintf(out, "\\begin{mainline}{%s}{Varkel v%s}\n", EscapeTeX(tags.result).c_str(), version);
}

void WriteTeXTrailer(const ANNOTATE_SETTINGS &run, FILE *out) {
  const char *br = run.html_br();
  fprintf(out, "\\begin{flushright}{\\small ");
  // Already in LaTeX form, because SideText escapes the player's name itself.
  const std::string side = SideText(run);
  if (!side.empty()) fprintf(out, "%s%s\n", side.c_str(), br);
  fprintf(out, "using a scoring margin of %s pawns.%s\n", MarginText(run), br);
  fprintf(out, "search time limit is %s%s\n", DisplayTimeKibitz(run.annotate_search_time_limit),
          br);
  fprintf(out, " } \\end{flushright}");
}

}  // namespace

std::string EscapePGN(const std::string &text) {
  std::string escaped;
  for (char c : text) {
    if (c == '"' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

// One pass over the input, so the & of an inserted reference is not escaped again: a<b becomes
// a&lt;b. Double quotes pass unchanged, which suits element text but not a quoted attribute value.
std::string EscapeHTML(const std::string &text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

// Builds a new string in one pass, so the backslashes and braces it inserts are not escaped in
// turn.
std::string EscapeTeX(const std::string &text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '&':
      case '%':
      case '$':
      case '#':
      case '_':
      case '{':
      case '}':
        // For these seven characters a backslash in front is enough to print them: 50% becomes
        // 50\%.
        escaped += '\\';
        escaped += c;
        break;
      case '~': escaped += "\\textasciitilde{}"; break;
      case '^': escaped += "\\textasciicircum{}"; break;
      case '\\': escaped += "\\textbackslash{}"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

// Leaves BODY and HTML open; AnnotateFooterHTML must come after the last game to close them.
void AnnotateHeaderHTML(const char *title, FILE *out) {
  fprintf(out, "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\"\n");
  fprintf(out, "          \"http://www.w3.org/TR/REC-html40/loose.dtd\">\n");
  fprintf(out, "<HTML>\n");
  fprintf(out, "<HEAD><TITLE>%s</TITLE>\n", EscapeHTML(title).c_str());
  fprintf(out, "<LINK rev=\"made\" href=\"%s\"></HEAD>\n", kContact);
  fprintf(out, "<BODY BGColor=\"#ffffff\" text=\"#000000\" link=\"#0000ee\" vlink=\"#551a8b\">\n");
}

// The preamble defines the mainline, variation and diagram environments that the game writers
// below use, so a renamed one must change in both places. It ends by opening the document, which
// AnnotateFooterTeX closes. The title has no place in it.
void AnnotateHeaderTeX(const char *, FILE *out) {
  static const char *const preamble[] = {
      "\\documentclass[12pt,twocolumn]{article}\n",
      "% This is a LaTeX file generated by Varkel \n",
      "% You must have the \"chess12\" package to typeset this file.\n",
      "\n",
      "\\usepackage{times}\n",
      "\\usepackage{a4wide}\n",
      "\\usepackage{chess}\n",
      "\\usepackage{bdfchess}\n",
      "\\usepackage[T1]{fontenc}\n",
      "\n",
      "\\setlength{\\columnsep}{7mm}\n",
      "\\setlength{\\parindent}{0pt}\n",
      "\n",
      "% Macros for variations and diagrams:\n",
      "\\newenvironment{mainline}[2]{\\bf\\newcommand{\\result}{#1}%\n",
      "\\newcommand{\\commentator}{#2}\\begin{chess}}%\n",
      "{\\end{chess}\\finito{\\result}{\\commentator}}\n",
      "\\newenvironment{variation}{[\\begingroup\\rm\\ignorespaces}%\n",
      "{\\endgroup]\\ignorespaces\\newline}\n",
      "\\newcommand{\\finito}[2]{{\\bf\\hfill#1\\hfill[#2]\\par}}\n",
      "\\setlength{\\parindent}{0pt}\n",
      "\\newenvironment{diagram}{\\begin{nochess}}{$$\\showboard$$\\end{nochess}}\n",
      "\n\n\\begin{document}\n\n",
  };
  // fputs and not fprintf, because the lines contain % as TeX's comment sign, which fprintf would
  // read as a conversion.
  for (const char *line : preamble) fputs(line, out);
}

void AnnotateFooterHTML(FILE *out) { fprintf(out, "</BODY>\n</HTML>\n"); }

void AnnotateFooterTeX(FILE *out) { fprintf(out, "\n\n\\end{document}\n"); }

void AnnotatePositionHTML(TREE *tree, int wtm, FILE *out) {
  // ALT text and image code of each board code, -6 (black king) to 6.
  // clang-format off
  static const char *const alt[13] = {"*K", "*Q", "*R", "*B", "*N", "*P", " ",
                                      "P", "N", "B", "R", "Q", "K"};
  // clang-format on
  fprintf(out, "<br>\n<TABLE Border=1 CellSpacing=0 CellPadding=0>\n\n");
  // Rank 8 comes first because table rows run from top to bottom, which puts White's side at the
  // bottom.
  for (int rank = RANK8; rank >= RANK1; rank--) {
    fprintf(out, "<TR>\n");
    for (int file = FILEA; file <= FILEH; file++) {
      const int code = tree->pos.board[Square(rank, file)];
      // Counting files and ranks from 0, a1 gives 0 and is dark, while h1 gives 7 and is light.
      const bool light = (file + rank) % 2;
      fprintf(out, "<TD><IMG ALT=\"%s\" SRC=\"%s/%s\"></TD>\n", alt[code + 6], SQUARE_IMAGE_FOLDER,
              SquareImageName(light, code).c_str());
    }
    fprintf(out, "</TR>\n\n");
  }
  fprintf(out, "</TABLE>\n<H2>%s to move.</H2>\n<BR>\n", wtm ? "White" : "Black");
}

void AnnotatePositionTeX(TREE *tree, int wtm, FILE *out) {
  // The position has to be set inside the diagram environment, whose closing part in the preamble
  // runs \showboard.
  fprintf(out, "\\begin{diagram}\n\\board\n");
  for (int rank = RANK8; rank >= RANK1; rank--) {
    // Eight squares and the terminating zero stored at row[8] after the loop.
    char row[9];
    for (int file = FILEA; file <= FILEH; file++) {
      const int code = tree->pos.board[Square(rank, file)];
      const bool light = (file + rank) % 2;
      // A piece gives its letter whatever the square's colour. Empty squares show the colour
      // instead: blank when light, an asterisk when dark, so an empty a1 prints as an asterisk.
      row[file] = code ? translate[code + 6] : light ? ' ' : '*';
    }
    row[8] = 0;
    fprintf(out, "   {%s}\n", row);
  }
  fprintf(out, "\\end{diagram}\n\\begin{center} \\begin{nochess}\n  {\\small ");
  fprintf(out, "%s to move.\n}\n \\end{nochess}\\end{center} \n\n\n", wtm ? "White" : "Black");
}

// Each call overwrites the same buffer, so a caller must print or copy the text before asking for
// the next one.
char *AnnotateVtoNAG(int value, int wtm, int html_mode, int latex) {
  static char text[NAG_TEXT_SIZE];
  // The bands are in White's view, so Black's score changes sign. With Black to move, 80 becomes
  // -80, which fails the three upper bands and -150 but is below -70, giving $17.
  const int white_view = wtm ? value : -value;
  const ASSESSMENT *band = &kLevel;
  // The first match wins, so the widest advantage must stand first on each side: 200 is also above
  // 70 and 30.
  for (const ASSESSMENT &a : kAssessments) {
    if (a.below ? white_view < a.above : white_view > a.above) {
      band = &a;
      break;
    }
  }
  snprintf(text, sizeof(text), "%s", latex ? band->tex : html_mode ? band->html : band->pgn);
  return text;
}

ANNOTATE_GAME_TAGS CurrentGameTags() {
  // The values are matched by position, so their order must follow the members of
  // ANNOTATE_GAME_TAGS. The strings are copies and keep their text when the pgn_ values change
  // later. The last one, fen, starts empty and is for the caller to fill.
  return {pgn_event,     pgn_site,  pgn_date,      pgn_round,  pgn_white,
          pgn_white_elo, pgn_black, pgn_black_elo, pgn_result, ""};
}

void WriteGameHead(const ANNOTATE_SETTINGS &run, const ANNOTATE_GAME_TAGS &tags, FILE *out) {
  // The LaTeX head omits the run's settings; WriteTeXTrailer prints them after the game.
  if (run.latex) {
    WriteTeXGameHead(run, tags, out);
    return;
  }
  const char *br = run.html_br();
  WriteTagLines(run, tags, out);
  const std::string side = SideText(run);
  if (!side.empty()) fprintf(out, "{%s}%s\n", side.c_str(), br);
  fprintf(out, "{using a scoring margin of %s pawns.}%s\n", MarginText(run), br);
  // The extra line end separates the head from the moves.
  fprintf(out, "{search time limit is %s}%s\n%s\n",
          DisplayTimeKibitz(run.annotate_search_time_limit), br, br);
}

void WriteGameFoot(const ANNOTATE_SETTINGS &run, const ANNOTATE_GAME_TAGS &tags, TREE *tree,
                   int wtm, FILE *out) {
  fprintf(out, "\n       %s %s\n", ResultText(run, tags.result).c_str(), run.html_br());
  if (run.html_mode) fprintf(out, "%s\n", run.html_br());
  // The order below matters: the diagram belongs inside mainline, and closing mainline prints the
  // result and commentator before the trailer. The tree must hold the final position by now, with
  // wtm as the side to move in it.
  if (!run.latex) return;
  AnnotatePositionTeX(tree, wtm, out);
  fprintf(out, "\\end{mainline}\n");
  WriteTeXTrailer(run, out);
}

// Normally White's move leaves the line open and Black's completes it: "12. e4", then "e5" and a
// newline. After an early line end, Black's move stands alone as "12. ... e5", so that its number
// is not lost. move_num must not be null.
void WriteMoveLine(int number, int wtm, const char *move, int *move_num, FILE *out) {
  if (*move_num)
    fprintf(out, "%3d.%s%8s\n", number, wtm ? "" : "     ...", move);
  else if (wtm)
    fprintf(out, "%3d.%8s", number, move);
  else
    fprintf(out, "%8s\n", move);
  *move_num = 0;
}

// Does not set the early-end flag; the caller must make *move_num nonzero itself for the next
// WriteMoveLine to repeat the number.
void WriteLineEnd(const ANNOTATE_SETTINGS &run, FILE *out) { fprintf(out, "%s\n", run.html_br()); }

void WriteAnnotationLine(const ANNOTATE_SETTINGS &run, TREE *tree, int wtm, const PATH &pv,
                         int score, FILE *out) {
  const std::string line = FormText(run, FormatPV(tree, wtm, pv));
  const char *score_text = DisplayEvaluationKibitz(score, wtm);
  if (run.latex) {
    // The braces are escaped to be printed, not taken as a TeX group, and the variation
    // environment supplies the square brackets around the line.
    fprintf(out, "   \\begin{variation}\\{%d:%s\\}", pv.pathd, score_text);
    fprintf(out, " %s", line.c_str());
    fprintf(out, " %s\n   \\end{variation}\n", AnnotateVtoNAG(score, wtm, 0, 1));
    return;
  }
  // In PGN the parentheses make this a variation and the braces a comment, so depth 9 and a score
  // of +3.06 open the line as ({9:+3.06}. The assessment follows the last move.
  fprintf(out, "                ({%d:%s}", pv.pathd, score_text);
  fprintf(out, " %s", line.c_str());
  fprintf(out, " %s)%s\n", AnnotateVtoNAG(score, wtm, run.html_mode, 0), run.html_br());
}

void WriteSuggestedLine(const ANNOTATE_SETTINGS &run, int depth, int score, int wtm,
                        const std::vector<std::string> &moves, FILE *out) {
  fprintf(out, "                ({suggested %d:%s}", depth, DisplayEvaluationKibitz(score, wtm));
  // These texts come ready from the caller, so no position is needed, but they still need
  // escaping: the # of a mating move becomes \# in LaTeX.
  for (const std::string &move : moves) fprintf(out, " %s", FormText(run, move).c_str());
  fprintf(out, " %s)%s\n", AnnotateVtoNAG(score, wtm, run.html_mode, run.latex), run.html_br());
}
