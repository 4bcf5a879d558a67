// The texts of the annotator's three output forms: annotated PGN, HTML and
// LaTeX for the chess12 package. The annotator decides what is written and
// when; these functions only format.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "chess.h"
#include "tools/annotate.h"

// Document heads and ends (HTML and LaTeX only), written once per run.
void AnnotateHeaderHTML(const char *title, FILE *out);
void AnnotateHeaderTeX(const char *title, FILE *out);
void AnnotateFooterHTML(FILE *out);
void AnnotateFooterTeX(FILE *out);

// Board diagrams of tree's position with side wtm to move.
void AnnotatePositionHTML(TREE *tree, int wtm, FILE *out);
void AnnotatePositionTeX(TREE *tree, int wtm, FILE *out);

// The assessment of value (side wtm's view): a PGN glyph ("$14"), an HTML
// symbol ("+=") or, with latex, a chess12 macro ("\wbetter"). Static buffer.
char *AnnotateVtoNAG(int value, int wtm, int html_mode, int latex);

// Tag and name text made safe for each form: PGN string escapes, HTML
// character references for &, < and >, and TeX commands for its ten specials.
std::string EscapePGN(const std::string &text);
std::string EscapeHTML(const std::string &text);
std::string EscapeTeX(const std::string &text);

// The tags of the game being written (pgn_* values at its start), and the
// FEN text of its start position when it does not start from the normal one.
struct ANNOTATE_GAME_TAGS {
  std::string event, site, date, round, white, white_elo, black, black_elo, result;
  std::string fen;
};
ANNOTATE_GAME_TAGS CurrentGameTags();

// The game head: tag lines and the run's comments (PGN, HTML), or the title
// lines and the start of the main line (LaTeX).
void WriteGameHead(const ANNOTATE_SETTINGS &run, const ANNOTATE_GAME_TAGS &tags, FILE *out);
// The result line, and in LaTeX the final diagram, the end of the main line
// and the run's comments.
void WriteGameFoot(const ANNOTATE_SETTINGS &run, const ANNOTATE_GAME_TAGS &tags, TREE *tree,
                   int wtm, FILE *out);

// One move of the main line. *move_num set: the line was ended early, so the
// move is written with its number and ends its line; it is cleared.
void WriteMoveLine(int number, int wtm, const char *move, int *move_num, FILE *out);
// Ends the current line early ("%s\n" with the line-end marker).
void WriteLineEnd(const ANNOTATE_SETTINGS &run, FILE *out);

// One line of an annotation block: depth, score and the variation text of pv
// for side wtm, with its assessment.
void WriteAnnotationLine(const ANNOTATE_SETTINGS &run, TREE *tree, int wtm, const PATH &pv,
                         int score, FILE *out);
// A suggested line: depth, score and the moves' own texts.
void WriteSuggestedLine(const ANNOTATE_SETTINGS &run, int depth, int score, int wtm,
                        const std::vector<std::string> &moves, FILE *out);
