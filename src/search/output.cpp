// What the search shows: principal variations, the kibitz and xboard
// thinking lines, the root progress line and the debugging dumps.
#include "search/output.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "board/board.h"
#include "egtb/probe.h"
#include "globals.h"
#include "interface/console/console.h"
#include "interface/console/display.h"
#include "search/hash.h"
#include "search/search.h"
#include "search/timecontrol.h"

namespace {

constexpr int PV_TEXT_SIZE = 4096;
constexpr int EGTB_TEXT_SIZE = 16384;
// Longest tablebase line EGTBPV follows. Its arrays have one element more because plies count from
// 1.
constexpr int EGTB_MAX_PLIES = 1023;

// Appends formatted text to a bounded buffer; the text is cut at its end.
void Append(char *text, size_t size, const char *fmt, ...) __attribute__((format(printf, 3, 4)));
void Append(char *text, size_t size, const char *fmt, ...) {
  size_t used = strlen(text);
  // Only the terminator still fits, so nothing is added.
  if (used + 1 >= size) return;
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(text + used, size - used, fmt, ap);
  va_end(ap);
}

// Move numbering shared by the variation texts: opens the text, and numbers
// each move of White after the first.
struct Numbering {
  // Open writes the number of the first move, Move those of later White moves, and counter goes up
  // after each Black move. From move 12 with Black to play the text reads 12. ... Nf6 13. Bb5.
  int counter;
  bool numbers;
  void Open(char *text, size_t size, int wtm, bool leading_blank) {
    counter = move_number;
    numbers = display_options & DISPLAY_MOVENUM;
    if (!numbers) return;
    Append(text, size, leading_blank ? " %d." : "%d.", counter);
    if (!wtm) Append(text, size, " ...");
  }
  void Move(char *text, size_t size, const char *move, int side, bool first) {
    if (numbers && side && !first) Append(text, size, " %d.", counter);
    Append(text, size, " %s", move);
    if (!side) counter++;
  }
};

// Split blocks count their own nodes. A slot can be null or idle, hence the two tests before
// adding.
uint64_t TotalNodes() {
  uint64_t total = block[0]->nodes_searched;
  for (int i = 1; i < MAX_BLOCKS; i++)
    if (block[i] && block[i]->used) total += block[i]->nodes_searched;
  return total;
}

}  // namespace

// Records a new best root move. Below bound the variation is displayed; at or above it nothing is
// shown, and the variation is cut to the move alone unless it already starts with it. Either way
// the move goes to the front of the root list and the line to pv[0].
void Output(TREE *tree, int value, int bound) {
  if (!root_print_ok && tree->nodes_searched > noise_level) root_print_ok = 1;
  // A stopped search has no finished score, so neither the root list nor the variation may change.
  if (abort_search) return;
  kibitz_depth = iteration_depth;
  int i = RootMoveIndex(tree->curmv[1]);
  if (i > 0) {
    // Shifting the others down by one keeps their order: with the best at index 3, A B C D becomes
    // D A B C.
    ROOT_MOVE best = root_moves[i];
    for (; i > 0; i--) root_moves[i] = root_moves[i - 1];
    root_moves[0] = best;
    easy_move = 0;
  }
  end_time = ReadClock();
  PATH &pv = tree->pv[1];
  if (value < bound) {
    // The caller has the ply-1 move made; the variation is shown from the root.
    // A root without a searched move has an empty variation and nothing made.
    if (pv.pathl >= 1) {
      int move = pv.path[1];
      UnmakeMove(tree, 1, move, root_wtm);
      DisplayPV(tree, 6, root_wtm, end_time - start_time, value, &pv);
      MakeMove(tree, 1, move, root_wtm);
    } else {
      DisplayPV(tree, 6, root_wtm, end_time - start_time, value, &pv);
    }
  } else if (tree->curmv[1] != pv.path[1]) {
    pv.path[1] = tree->curmv[1];
    pv.pathl = 1;
    pv.pathh = 0;
    pv.pathd = iteration_depth;
  }
  // The searching tree need not be block[0], so the line is stored there too, where Iterate reads
  // it.
  tree->pv[0] = pv;
  block[0]->pv[0] = pv;
}

// Prints the variation text after its first blank, wrapped to line_length.
static void PrintWrapped(int mask, const char *text) {
  const char *rest = *text == ' ' ? text + 1 : text;
  // At a line_length of 80 the width is 34. The break comes at the first blank from there on, so a
  // line can run past the width, and text with no further blank is printed whole.
  size_t width = (size_t)std::max(line_length - 46, 1);
  while (strlen(rest) > width) {
    const char *blank = strchr(rest + width, ' ');
    if (!blank) break;
    Print(mask, "%.*s\n", (int)(blank - rest), rest);
    Print(mask, "                                    ");
    rest = blank + 1;
  }
  Print(mask, "%s\n", rest);
}

// The board must stand at the position before pv->path[1]. Each move is written first and then
// played, so that OutputMove sees the board it is made on; all of them are taken back at the end.
void DisplayPV(TREE *tree, int level, int wtm, int time, int value, PATH *pv) {
  if (!root_print_ok && tree->nodes_searched > noise_level) root_print_ok = 1;
  int nskip = 0;
  // Counts large subtrees not yet taken; the number is shown as (s=n) when several threads run.
  for (int i = 0; i < n_root_moves; i++)
    if ((root_moves[i].status & ROOT_BIG_TREE) && !(root_moves[i].status & ROOT_TAKEN)) nskip++;
  int mask = level == 5 ? DISPLAY_VARIATION : DISPLAY_CHANGES;
  char text[PV_TEXT_SIZE] = "";
  Numbering numbering;
  numbering.Open(text, sizeof(text), wtm, true);
  int side = wtm, made = 0;
  int length = std::min((int)pv->pathl, MAXPLY - 1);
  for (int i = 1; i <= length; i++) {
    numbering.Move(text, sizeof(text), OutputMove(tree, pv->path[i], i, side), side, i == 1);
    MakeMove(tree, i, pv->path[i], side);
    made = i;
    side = !side;
  }
  // The line ended in a table hit, so it is continued with moves from the table until one is
  // missing, not valid, or already in the line. Without that last test, pieces shuffling to and
  // fro could fill it up to MAXPLY.
  if (pv->pathh == PV_HASH) {
    for (int i = made + 1; i < MAXPLY; i++) {
      int dummy = 0;
      HashProbe(tree, i, 0, side, &dummy, dummy);
      int move = tree->hash_move[i];
      if (!move || !ValidMove(tree, i, side, move)) break;
      pv->path[i] = move;
      bool repeated = false;
      for (int j = 1; j < i; j++)
        if (pv->path[j] == move) repeated = true;
      if (repeated) break;
      // Lengthens the caller's path as well, so Output then copies the longer line to pv[0].
      pv->pathl++;
      numbering.Move(text, sizeof(text), OutputMove(tree, move, i, side), side, i == 1);
      MakeMove(tree, i, move, side);
      made = i;
      side = !side;
    }
    Append(text, sizeof(text), " <HT>");
  }
  if (pv->pathh == PV_TABLEBASE) Append(text, sizeof(text), " <EGTB>");
  // Copied before the (s=n) mark is added, so the kibitz line goes without it.
  snprintf(kibitz_text, sizeof(kibitz_text), "%s", text);
  if (nskip > 1 && max_threads > 1) Append(text, sizeof(text), " (s=%d)", nskip);
  if (root_print_ok) {
    // Held until the whole line is out, so that another thread taking lock_io cannot print between
    // its parts.
    SpinLock(lock_io);
    Print(mask, "               ");
    Print(mask, level == 6 ? "%2i   %s%s   " : "%2i-> %s%s   ", iteration_depth, DisplayTime(time),
          DisplayEvaluation(value, wtm));
    PrintWrapped(mask, text);
    Kibitz(level, wtm, iteration_depth, end_time - start_time, value, tree->nodes_searched,
           tree->egtb_probes_successful, kibitz_text);
    SpinUnlock(lock_io);
  }
  // After the last move side is the player to move next, so it flips before each undo. made
  // includes the moves added from the table.
  for (int i = made; i >= 1; i--) {
    side = !side;
    UnmakeMove(tree, i, pv->path[i], side);
  }
}

void Kibitz(int level, int wtm, int depth, int time, int value, uint64_t nodes, int tb_hits,
            const char *pv) {
  // Time is in hundredths of a second: 500,000 nodes in 250 give 200,000 per second. A zero time
  // yields the plain node count instead of a division by zero.
  unsigned int nps = (unsigned int)(time ? nodes * 100 / (uint64_t)time : nodes);
  if (puzzling) return;
  char prefix[128];
  // A channel takes precedence over both whisper and kibitz.
  if (channel_title[0] && channel)
    snprintf(prefix, sizeof(prefix), "tell %d (%s) ", channel, channel_title);
  else if (channel)
    snprintf(prefix, sizeof(prefix), "tell %d", channel);
  else if (kibitz & 16)
    snprintf(prefix, sizeof(prefix), "whisper");
  else
    snprintf(prefix, sizeof(prefix), "kibitz");
  const char *rate = DisplayKM(nps);
  const char *when = DisplayTimeKibitz(time);
  const char *score = DisplayEvaluationKibitz(value, wtm);
  const char *star = ics ? "*" : "";
  // The low four bits hold the level and the bit worth 16 selects whisper: 21 means whisper at
  // level 5.
  int k = kibitz & 15;
  // A case prints only if the kibitz setting reaches its level. Cases 3, 5 and 6 also want more
  // than 5000 nodes, which keeps very short searches quiet.
  switch (level) {
    case 1:
      // At level 1 value is a number of moves, not a score; its sign tells whether the engine
      // mates or is mated.
      if (k >= 1 && value > 0) printf("%s%s mate in %d moves.\n\n", star, prefix, value);
      if (k >= 1 && value < 0) printf("%s%s mated in %d moves.\n\n", star, prefix, -value);
      break;
    case 2:
      if (k >= 2) {
        printf("%s%s ply=%d; eval=%s; nps=%s; time=%s; egtb=%d\n", star, prefix, depth, score, rate,
               when, tb_hits);
        if (k >= 3) printf("%s%s %s\n", star, prefix, pv);
      }
      break;
    case 3:
      if (k >= 3 && nodes > 5000) printf("%s%s %s\n", star, prefix, pv);
      break;
    case 4:
      if (k >= 4) printf("%s%s %s\n", star, prefix, pv);
      break;
    case 5:
      if (k >= 5 && nodes > 5000) {
        printf("%s%s d%d-> %s/s %s %s %s ", star, prefix, depth, rate, when, score, pv);
        if (tb_hits) printf("egtb=%d", tb_hits);
        printf("\n");
      }
      break;
    case 6:
      if (k >= 6 && nodes > 5000)
        printf("%s%s d%d+ %s/s %s %s(%s) %s <re-searching>\n", star, prefix, depth, rate, when,
               wtm ? ">" : "<", score, pv);
      break;
  }
  if (post && level > 1) {
    // Text that mentions the book loses its first ten characters here, provided it has that many.
    const char *book_text = strstr(pv, "book");
    const char *shown = book_text && strlen(pv) >= 10 ? pv + 10 : pv;
    // The score is turned to White's view: +50 for Black to move is printed as -50.
    printf("\t%2d  %5d %7d %6llu %s\n", depth, wtm ? value : -value, time,
           (unsigned long long)nodes, shown);
  }
  fflush(stdout);
}

void PrintRootProgress(TREE *tree, int wtm) {
  unsigned int now = ReadClock();
  printf("               %2i   %s%7s%c  ", iteration_depth, DisplayTime(now - start_time),
         tree->remaining_moves_text, pondering ? '?' : '*');
  if ((display_options & DISPLAY_MOVES) && (display_options & DISPLAY_MOVENUM)) {
    printf("%d. ", move_number);
    if (!wtm) printf("... ");
  }
  printf("%s", tree->root_move_text);
  unsigned int elapsed = now - start_time;
  // Includes the split blocks, and counts an elapsed time of 0 as 1 to avoid dividing by zero.
  nodes_per_second = TotalNodes() * 100 / (elapsed ? elapsed : 1);
  // The carriage return lets the next progress line overwrite this one; the blanks wipe out the
  // tail of a longer one before it.
  printf("(%snps)             \r", DisplayKM((unsigned int)nodes_per_second));
}

// Prints ply:left/total for a range of plies. The call with sply 1 starts at the root and then
// calls itself for the siblings; a call with a larger sply shows a single ply.
void DisplayTreeState(TREE *tree, int sply, int spos, int maxply) {
  char text[1024] = "";
  int column = 0;
  if (sply == 1) {
    unsigned first_status;
    int left = n_root_moves - RootMovesTaken(&first_status);
    Append(text, sizeof(text), "%d:%d/%d  ", 1, left, n_root_moves);
  } else {
    for (int i = 0; i < spos - 6; i++) Append(text, sizeof(text), " ");
    Append(text, sizeof(text), "[p%2d] ", tree->thread_id);
  }
  for (int i = std::max(sply, 2); i <= maxply && i < MAXPLY; i++) {
    int left = 0;
    // NextMove zeroes the slots of the moves it hands out, so the nonzero ones are still waiting.
    for (int *m = tree->last[i - 1]; m && m < tree->last[i]; m++)
      if (*m) left++;
    int total = (int)(tree->last[i] - tree->last[i - 1]);
    Append(text, sizeof(text), "%d:%d/%d  ", i, left, total);
    if (i % 8 == 0) Append(text, sizeof(text), "\n");
    // Stops at the ply where the tree was split and remembers the column, which sets the indent of
    // the sibling lines.
    if (tree->nprocs > 1 && i == tree->ply) {
      column = (int)strlen(text);
      break;
    }
    if (sply > 1) break;
  }
  puts(text);
  if (sply == 1 && tree->nprocs)
    for (int t = 0; t < max_threads && t < MAX_THREADS; t++)
      if (tree->siblings[t]) DisplayTreeState(tree->siblings[t], tree->ply + 1, column, maxply);
}

void Trace(TREE *tree, int ply, int depth, int wtm, int alpha, int beta, const char *name,
           int phase) {
  SpinLock(lock_io);
  for (int i = 1; i < ply; i++) printf("  ");
  // With phase -1 the line shows a window, and the depth argument carries an evaluation.
  if (phase == -1) {
    printf("%d window/eval(%s) = {", ply, name);
    printf("%s, ", DisplayEvaluation(alpha, 1));
    printf("%s, ", DisplayEvaluation(depth, 1));
    printf("%s}\n", DisplayEvaluation(beta, 1));
  } else {
    printf("%d  %s d:%2d [%s,", ply, OutputMove(tree, tree->curmv[ply], ply, wtm), depth,
           DisplayEvaluation(alpha, 1));
    printf("%s] n:%llu %s(%d)", DisplayEvaluation(beta, 1),
           (unsigned long long)tree->nodes_searched, name, phase);
    if (max_threads > 1) printf(" (t=%d) ", tree->thread_id);
    printf("\n");
  }
  SpinUnlock(lock_io);
}

char *FormatPV(TREE *tree, int wtm, PATH pv) {
  // Static, so each call overwrites the text the previous one returned.
  static char text[PV_TEXT_SIZE];
  text[0] = 0;
  Numbering numbering;
  numbering.Open(text, sizeof(text), wtm, true);
  int side = wtm, length = std::min((int)pv.pathl, MAXPLY - 1);
  // The moves are played without a check, so pv has to be playable from the current position.
  for (int i = 1; i <= length; i++) {
    numbering.Move(text, sizeof(text), OutputMove(tree, pv.path[i], i, side), side, i == 1);
    MakeMove(tree, i, pv.path[i], side);
    side = !side;
  }
  for (int i = length; i >= 1; i--) {
    side = !side;
    UnmakeMove(tree, i, pv.path[i], side);
  }
  return text;
}

void EGTBPV(TREE *tree, int wtm) {
  if (!EGTB_setup) return;
  tree->position[1] = tree->position[0];
  // Tablebases do not cover castling, so a position with rights left gets no line.
  if (tree->position[1].castle[white] > 0 || tree->position[1].castle[black] > 0) return;
  int value;
  if (!EGTBProbe(tree, 1, wtm, &value)) return;
  static char text[EGTB_TEXT_SIZE];
  static int moves[EGTB_MAX_PLIES + 1];
  static BITBOARD hk[EGTB_MAX_PLIES + 1], phk[EGTB_MAX_PLIES + 1], pos[EGTB_MAX_PLIES + 1];
  text[0] = 0;
  // Every move of the line is made at ply 1 and pushes a repetition key: the
  // line stops before the repetition lists would overflow, and the lists are
  // restored with the position.
  int saved_rep_index[2] = {tree->rep_index[0], tree->rep_index[1]};
  Numbering numbering;
  numbering.Open(text, sizeof(text), wtm, false);
  int side = wtm, played = 0;
  for (int ply = 1; ply <= EGTB_MAX_PLIES; ply++) {
    if (tree->rep_index[side] >= REP_LIST_SIZE - 1) break;
    pos[ply] = tree->pos.hash_key;
    int *first = tree->move_list;
    int *end = GenerateNoncaptures(tree, 1, side, GenerateCaptures(tree, 1, side, first));
    int best = -SCORE_INFINITE, legal = 0, bestmv = 0;
    bool optimal = false;
    // Tries each legal move and keeps the best value for side. optimal holds only while a single
    // move has that value; if there was a choice, that move earns the exclamation mark below.
    for (int *m = first; m < end; m++) {
      MakeMove(tree, 1, *m, side);
      if (Attacked(tree, tree->pos.kingsq[side], !side)) {
        UnmakeMove(tree, 1, *m, side);
        continue;
      }
      legal++;
      int v, score;
      bool valued = true;
      // Two bare kings are a draw, so no probe is made.
      if (tree->pos.total_all_pieces == 2)
        v = draw_score[side];
      else if (EGTBProbe(tree, 2, !side, &score))
        v = -score;
      else
        valued = false;
      if (valued) {
        if (v > best) {
          best = v;
          bestmv = *m;
          optimal = true;
        } else if (v == best) {
          optimal = false;
        }
      }
      UnmakeMove(tree, 1, *m, side);
    }
    // No legal move could be given a value, so the line ends here.
    if (best == -SCORE_INFINITE) break;
    numbering.Move(text, sizeof(text), OutputMove(tree, bestmv, 1, side), side, ply == 1);
    if (!strchr(text, '#') && legal > 1 && optimal) Append(text, sizeof(text), "!");
    moves[ply] = bestmv;
    hk[ply] = tree->pos.hash_key;
    phk[ply] = tree->pos.pawn_hash_key;
    MakeMove(tree, 1, bestmv, side);
    // The state after the move is in position[2]. Copying it to position[1] lets the next move be
    // made at ply 1 again.
    tree->position[1] = tree->position[2];
    played = ply;
    side = !side;
    bool repeated = false;
    // Steps by two to compare only positions with the same side to move: ply 5 looks at 1 and 3,
    // ply 4 at 2.
    for (int j = 2 - (ply % 2); j < ply; j += 2)
      if (pos[j] == pos[ply]) repeated = true;
    if (repeated || strchr(text, '#')) break;
  }
  // Every move was made at ply 1, so ply 1's saved keys are those of the last
  // move: each is put back before UnmakeMove restores the keys from them.
  for (int i = played; i >= 1; i--) {
    side = !side;
    tree->save_hash_key[1] = hk[i];
    tree->save_pawn_hash_key[1] = phk[i];
    UnmakeMove(tree, 1, moves[i], side);
    tree->position[2] = tree->position[1];
  }
  tree->rep_index[0] = saved_rep_index[0];
  tree->rep_index[1] = saved_rep_index[1];
  tree->position[1] = tree->position[0];
  if (!played) return;
  const char *rest = text;
  int length = (int)strlen(rest);
  while (length > line_length) {
    int cut = -1;
    // Prefers the first blank from column 64 to 79 as the place to break.
    for (int i = 64; i <= 79 && i < length; i++)
      if (rest[i] == ' ') {
        cut = i;
        break;
      }
    if (cut < 0) cut = std::min(length, 80);
    printf("%.*s\n", cut, rest);
    rest += cut;
    if (*rest) rest++;
    length = (int)strlen(rest);
  }
  printf("%s\n", rest);
}
