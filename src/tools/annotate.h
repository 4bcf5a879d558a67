// The game annotator: replays the games of a PGN file, searches the moves
// chosen by colour or player and move range, and writes an annotated copy
// (PGN ".can", HTML ".html" or LaTeX ".tex") with the better lines found.
#pragma once

#include <string>
#include <vector>

#include "chess.h"

// Search passes per examined move: the count n of the command is -100..100.
constexpr int ANNOTATE_MAX_PASSES = 100;

// One run's settings, from the command's words.
struct ANNOTATE_SETTINGS {
  int html_mode = 0;  // HTML output
  int latex = 0;      // LaTeX output (neither: annotated PGN)
  std::string input_name;
  std::string output_name;
  std::string colors;                  // "w", "b", "wb", "bw"; empty when a player is followed
  std::string pname;                   // the player followed, empty with a colour choice
  int line1 = 1;                       // first move number examined
  int line2 = 999;                     // last one; negative: stop the game after its first block
  int annotate_margin = 0;             // centipawns
  int annotate_search_time_limit = 0;  // centiseconds per search
  int best_moves = 1;                  // passes (magnitude) and stop rule (sign)

  // The line-end marker of the form: "", "<br>" or the LaTeX line break.
  const char *html_br() const { return html_mode ? "<br>" : latex ? "\\\\" : ""; }
};

// Runs the command in buffer ("annotate", "annotateh" or "annotatet" and its
// words); called while no search runs.
void Annotate();

// Reads the words of the command line into settings. Returns nullptr when
// they are usable, else the reason to refuse them (the caller prints the
// usage line).
const char *ParseAnnotateWords(const std::vector<std::string> &words, ANNOTATE_SETTINGS *settings);

// The move range word: "12-30", "12" (to move 999), "12-b" (from move 12,
// stop after the first block); fields that do not convert keep 1 and 999.
void ParseMoveRange(const char *text, int *line1, int *line2);
