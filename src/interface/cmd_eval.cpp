// The evaluation commands: "score" (the evaluation term by term), "flip" and
// "flop" (mirror the board) and "evtest" (the symmetry test over a file).
#include <cstdio>
#include <cstring>

#include "board/board.h"
#include "eval/evaluate.h"
#include "globals.h"
#include "interface/commands.h"
#include "interface/console/console.h"
#include "interface/console/display.h"
#include "interface/file_commands.h"
#include "interface/game_commands.h"

namespace {

// Splits line at blanks and ";" into at most MAX_ARGS words, each cut to fit.
int SplitWords(const char *line, char words[][ARG_SIZE]) {
  int n = 0;
  const char *p = line;
  while (*p && n < MAX_ARGS) {
    while (*p == ' ' || *p == ';') p++;
    if (!*p) break;
    int len = 0;
    while (*p && *p != ' ' && *p != ';') {
      if (len < ARG_SIZE - 1) words[n][len++] = *p;
      p++;
    }
    words[n++][len] = 0;
  }
  for (int i = n; i < MAX_ARGS && i < n + 4; i++) words[i][0] = 0;
  return n;
}

inline int Comp(int phase, int mg, int eg) { return (mg * phase + eg * (62 - phase)) / 62; }

// One row of the term table: run the term for black, then white, reading the
// accumulators after each run.
template <typename TERM>
void ScoreRow(const char *label, int phase, int *acc_mg, int *acc_eg, TERM term) {
  *acc_mg = *acc_eg = 0;
  term(black);
  int bmg = *acc_mg, beg = *acc_eg;
  term(white);
  int wmg = *acc_mg - bmg, weg = *acc_eg - beg;
  int wc = Comp(phase, wmg, weg), bc = Comp(phase, bmg, beg);
  Print(DISPLAY_GENERAL, "%s%s  |", label, DisplayEvaluation(wc + bc, 1));
  Print(DISPLAY_GENERAL, " %s", DisplayEvaluation(wc, 1));
  Print(DISPLAY_GENERAL, " %s", DisplayEvaluation(wmg, 1));
  Print(DISPLAY_GENERAL, " %s  |", DisplayEvaluation(weg, 1));
  Print(DISPLAY_GENERAL, " %s", DisplayEvaluation(bc, 1));
  Print(DISPLAY_GENERAL, " %s", DisplayEvaluation(bmg, 1));
  Print(DISPLAY_GENERAL, " %s  |\n", DisplayEvaluation(beg, 1));
}

// The "evtest" command: the symmetry test over every position of a file,
// reporting the positions whose four scores differ.
void EVTest(const char *filename) {
  if (RefusedAsRunRecord(filename)) return;
  FILE *file = fopen(filename, "r");
  if (!file) {
    printf("file %s does not exist.\n", filename);
    return;
  }
  TREE *tree = block[0];
  static char line[BUFFER_SIZE];
  static char words[MAX_ARGS][ARG_SIZE];
  while (fgets(line, sizeof(line), file)) {
    char *nl = strchr(line, '\n');
    if (nl) *nl = 0;
    for (char *cr = strchr(line, '\r'); cr; cr = strchr(cr, '\r')) *cr = ' ';
    int n = SplitWords(line, words);
    if (n == 0) continue;
    if (!strcmp(words[0], "end")) break;
    int id = 0;
    for (int i = 2; i < n && !id; i++)
      if (!strcmp(words[i], "id")) id = i;
    int s[4];
    if (EVTestPosition(tree, n, words, s)) continue;
    printf("FEN = %s\n", line);
    DisplayChessBoard(stdout, tree->pos);
    if (id && id + 1 < n) Print(DISPLAY_ALL, "id=%s  ", words[id + 1]);
    Print(DISPLAY_ALL, "wtm=%d  score=%d  %d (flop)  %d (flip)  %d (flop)\n", wtm, s[0], s[1], s[2],
          s[3]);
  }
  fclose(file);
  InputCloseFile();  // a command file that ran the test is left
}

}  // namespace

int CmdEvtest(TREE *tree) {
  (void)tree;
  if (nargs < 2) {
    printf("usage:  evtest <filename>\n");
    return COMMAND_DONE;
  }
  EVTest(args[1]);
  ponder_move = 0;
  last_pv.pathl = 0;
  last_pv.pathd = 0;
  return COMMAND_DONE;
}

// A mirrored board is a new position: it becomes the game's start, so that
// take-backs replay from it and not from the board before the mirror.
int CmdFlip(TREE *tree) {
  FlipPosition(tree);
  wtm = !wtm;
  StartFromPosition(tree);
  return COMMAND_DONE;
}

int CmdFlop(TREE *tree) {
  FlopPosition(tree);
  StartFromPosition(tree);
  return COMMAND_DONE;
}

int CmdScore(TREE *tree) {
  Print(DISPLAY_GENERAL, "note: scores are for the white side\n");
  Print(DISPLAY_GENERAL, "                       ");
  Print(DISPLAY_GENERAL, " +-----------white----------+");
  Print(DISPLAY_GENERAL, "-----------black----------+\n");
  int phase = EvaluatePhase(tree);
  tree->score_mg = tree->score_eg = 0;
  EvaluateMaterial(tree, wtm);
  Print(DISPLAY_GENERAL, "material.......%s",
        DisplayEvaluation(Comp(phase, tree->score_mg, tree->score_eg), 1));
  Print(DISPLAY_GENERAL, "  |    comp     mg      eg   |");
  Print(DISPLAY_GENERAL, "    comp     mg      eg   |\n");

  tree->position[1] = tree->position[0];
  root_wtm = !wtm;
  PreEvaluate(tree);
  int total = Evaluate(tree, 1, wtm, -99999, 99999);
  if (!wtm) total = -total;

  // Term by term, on the facts the full evaluation just left in the tree.
  PAWN_HASH_ENTRY &ps = tree->pawn_score;
  ScoreRow("pawns..........", phase, &ps.score_mg, &ps.score_eg, [&](int side) {
    if (side == black) ps.open_files = 0xFF;
    EvaluatePawns(tree, side);
  });
  ps.key = tree->pos.pawn_hash_key;
  int *mg = &tree->score_mg, *eg = &tree->score_eg;
  ScoreRow("passed pawns...", phase, mg, eg, [&](int side) {
    if (ps.passed[side]) EvaluatePassedPawns(tree, side);
  });
  tree->tropism[black] = tree->tropism[white] = 0;
  ScoreRow("knights........", phase, mg, eg, [&](int side) { EvaluateKnights(tree, side); });
  ScoreRow("bishops........", phase, mg, eg, [&](int side) { EvaluateBishops(tree, side); });
  ScoreRow("rooks..........", phase, mg, eg, [&](int side) { EvaluateRooks(tree, side); });
  ScoreRow("queens.........", phase, mg, eg, [&](int side) { EvaluateQueens(tree, side); });
  ScoreRow("kings..........", phase, mg, eg, [&](int side) { EvaluateKings(tree, 1, side); });
  ScoreRow("development....", phase, mg, eg, [&](int side) {
    if (tree->position[1].castle[side]) EvaluateDevelopment(tree, 1, side);
  });

  int races = 0;
  if ((tree->pos.pieces[white][0] == 0 && ps.passed[black]) ||
      (tree->pos.pieces[black][0] == 0 && ps.passed[white])) {
    tree->score_eg = 0;
    EvaluatePassedPawnRaces(tree, wtm);
    races = tree->score_eg;
  }
  Print(DISPLAY_GENERAL, "pawn races.....%s", DisplayEvaluation(races, 1));
  Print(DISPLAY_GENERAL, "  +--------------------------+--------------------------+\n");
  Print(DISPLAY_GENERAL, "total..........%s\n", DisplayEvaluation(total, 1));
  return COMMAND_DONE;
}
