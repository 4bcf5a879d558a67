// The quiescence searches at the leaves: captures that pass a material
// filter, non-capturing checks at the first quiescence ply, and evasions.
#include <algorithm>

#include "board/board.h"
#include "eval/evaluate.h"
#include "globals.h"
#include "search/movepick.h"
#include "search/search.h"

namespace {

constexpr int KING_CAPTURED = -1;

// Generates the captures at ply, keeps those worth searching with their scores
// in sort_value, sorted best first. Returns the number kept, or KING_CAPTURED
// when the side to move can take the king (the previous move was illegal).
int GoodCaptures(TREE *tree, int ply, int wtm) {
  int *first = tree->last[ply - 1];
  int *end = GenerateCaptures(tree, ply, wtm, first);
  int opponent_pieces = tree->pos.pieces[!wtm][0];
  int kept = 0;
  for (int *m = first; m < end; m++) {
    int move = *m, attacker = Piece(move), victim = Captured(move), score;
    if (victim == king) return KING_CAPTURED;
    if (pc_values[attacker] < pc_values[victim] || opponent_pieces == p_vals[victim]) {
      score = pc_values[victim];
    } else {
      score = Swap(tree, From(move), To(move), wtm);
      if (score < 0) continue;
    }
    first[kept] = move;
    tree->sort_value[kept] = score;
    kept++;
  }
  // Insertion sort, largest first, stable.
  for (int i = 1; i < kept; i++) {
    int move = first[i], score = tree->sort_value[i], j = i - 1;
    for (; j >= 0 && tree->sort_value[j] < score; j--) {
      first[j + 1] = first[j];
      tree->sort_value[j + 1] = tree->sort_value[j];
    }
    first[j + 1] = move;
    tree->sort_value[j + 1] = score;
  }
  tree->last[ply] = first + kept;
  return kept;
}

// Stand pat: the static score; raises alpha and opens an empty variation.
inline int StandPat(TREE *tree, int *alpha, int beta, int wtm, int ply) {
  int value = Evaluate(tree, ply, wtm, *alpha, beta);
  if (value > *alpha && value < beta) {
    *alpha = value;
    PATH &pv = tree->pv[ply];
    pv.pathh = 0;
    pv.pathl = ply - 1;
    pv.pathd = iteration_depth;
  }
  return value;
}

inline bool InCheck(const TREE *tree, int side) {
  return Attacked(tree, tree->pos.kingsq[side], !side);
}

// Searches one move of the check-aware quiescence ply; false when it was illegal.
inline bool SearchQuiet(TREE *tree, int move, int alpha, int beta, int wtm, int ply, int *value) {
  tree->curmv[ply] = move;
  MakeMove(tree, ply, move, wtm);
  if (InCheck(tree, wtm)) {
    UnmakeMove(tree, ply, move, wtm);
    return false;
  }
  if (InCheck(tree, !wtm)) {
    tree->qsearch_check_extensions_done++;
    *value = -QuiesceEvasions(tree, -beta, -alpha, !wtm, ply + 1);
  } else {
    *value = -Quiesce(tree, -beta, -alpha, !wtm, ply + 1);
  }
  UnmakeMove(tree, ply, move, wtm);
  return true;
}

inline int RepetitionValue(TREE *tree, int beta, int wtm, int ply) {
  int value = draw_score[wtm];
  if (value < beta) ClosePV(tree, ply, 0);
  return value;
}

}  // namespace

int Quiesce(TREE *tree, int alpha, int beta, int wtm, int ply) {
  if (ply > MAX_SEARCH_PLY) return beta;
  tree->nodes_searched++;
  // A capture tree can explode (mass promotions): the poll stops it in time.
  if (PollStop(tree, ply) || abort_search) return 0;
  tree->last[ply] = tree->last[ply - 1];
  int o_alpha = alpha;
  int stand_pat = StandPat(tree, &alpha, beta, wtm, ply);
  if (stand_pat >= beta) return stand_pat;
  int kept = GoodCaptures(tree, ply, wtm);
  if (kept == KING_CAPTURED) return beta;
  if (kept == 0) {
    if (alpha != o_alpha) BackUpPV(tree, ply);
    return stand_pat;
  }
  for (int i = 0; i < kept; i++) {
    int move = tree->last[ply - 1][i];
    tree->curmv[ply] = move;
    MakeMove(tree, ply, move, wtm);
    int value = -Quiesce(tree, -beta, -alpha, !wtm, ply + 1);
    UnmakeMove(tree, ply, move, wtm);
    if (value > alpha) {
      if (value >= beta) return value;
      alpha = value;
    }
    if (tree->stop || abort_search) return 0;
  }
  if (alpha != o_alpha) BackUpPV(tree, ply);
  return alpha;
}

int QuiesceChecks(TREE *tree, int alpha, int beta, int wtm, int ply) {
  if (ply > MAX_SEARCH_PLY) return beta;
  tree->nodes_searched++;
  if (RepetitionCheck(tree, ply, wtm)) return RepetitionValue(tree, beta, wtm, ply);
  if (tree->thread_id == 0) next_time_check--;
  tree->last[ply] = tree->last[ply - 1];
  int o_alpha = alpha, value;
  int stand_pat = StandPat(tree, &alpha, beta, wtm, ply);
  if (stand_pat >= beta) return stand_pat;
  int kept = GoodCaptures(tree, ply, wtm);
  if (kept == KING_CAPTURED) return beta;
  for (int i = 0; i < kept; i++) {
    if (SearchQuiet(tree, tree->last[ply - 1][i], alpha, beta, wtm, ply, &value) && value > alpha) {
      if (value >= beta) return value;
      alpha = value;
    }
    if (tree->stop || abort_search) return 0;
  }
  // The captures are done: the checks take the ply's list.
  int *first = tree->last[ply - 1];
  tree->last[ply] = GenerateChecks(tree, ply, wtm, first);
  for (int *m = first; m < tree->last[ply]; m++) {
    int move = *m;
    tree->curmv[ply] = move;
    if (Swap(tree, From(move), To(move), wtm) < 0) continue;
    if (SearchQuiet(tree, move, alpha, beta, wtm, ply, &value) && value > alpha) {
      if (value >= beta) return value;
      alpha = value;
    }
    if (tree->stop || abort_search) return 0;
  }
  if (alpha != o_alpha) BackUpPV(tree, ply);
  return alpha;
}

int QuiesceEvasions(TREE *tree, int alpha, int beta, int wtm, int ply) {
  if (ply > MAX_SEARCH_PLY) return beta;
  tree->nodes_searched++;
  if (RepetitionCheck(tree, ply, wtm)) return RepetitionValue(tree, beta, wtm, ply);
  tree->next_status[ply].phase = PHASE_HASH_MOVE;
  tree->hash_move[ply] = 0;
  tree->last[ply] = tree->last[ply - 1];
  int moves_searched = 0, o_alpha = alpha;
  for (;;) {
    int phase = NextEvasion(tree, ply, wtm);
    tree->phase[ply] = (signed char)phase;
    if (!phase) break;
    int move = tree->curmv[ply];
    MakeMove(tree, ply, move, wtm);
    int value = -Quiesce(tree, -beta, -alpha, !wtm, ply + 1);
    UnmakeMove(tree, ply, move, wtm);
    if (value > alpha) {
      if (value >= beta) return value;
      alpha = value;
    }
    moves_searched++;
    if (tree->stop || abort_search) return 0;
  }
  if (moves_searched) {
    if (alpha != o_alpha) BackUpPV(tree, ply);
    return alpha;
  }
  int value = InCheck(tree, wtm) ? ply - MATE : draw_score[wtm];
  if (alpha <= value && value < beta) ClosePV(tree, ply, 0);
  return value;
}
