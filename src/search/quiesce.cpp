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

// Searches one move of the check-aware quiescence ply; an illegal move leaves
// value alone.
inline void SearchQuiet(TREE *tree, int move, int alpha, int beta, int wtm, int ply, int *value) {
  tree->curmv[ply] = move;
  MakeMove(tree, ply, move, wtm);
  if (InCheck(tree, wtm)) {
    UnmakeMove(tree, ply, move, wtm);
    return;
  }
  if (InCheck(tree, !wtm)) {
    tree->qsearch_check_extensions_done++;
    *value = -QuiesceEvasions(tree, -beta, -alpha, !wtm, ply + 1);
  } else {
    *value = -Quiesce(tree, -beta, -alpha, !wtm, ply + 1);
  }
  UnmakeMove(tree, ply, move, wtm);
}

inline int RepetitionValue(TREE *tree, int beta, int wtm, int ply) {
  int value = draw_score[wtm];
  if (value < beta) ClosePV(tree, ply, PV_SEARCHED);
  return value;
}

// The window after one searched move. True when the node is done, with its
// result in *result: the value that fails high, or 0 when the search must
// unwind. Otherwise a better value raises alpha.
inline bool NodeDone(const TREE *tree, int value, int *alpha, int beta, int *result) {
  if (value > *alpha) {
    if (value >= beta) {
      *result = value;
      return true;
    }
    *alpha = value;
  }
  if (tree->stop || abort_search) {
    *result = 0;
    return true;
  }
  return false;
}

// Searches the moves [first, end) in order through search_move(move, alpha,
// &value), which leaves value alone for a move it skips. True when the node
// is done (see NodeDone).
template <typename SEARCH_MOVE>
bool SearchMoves(const TREE *tree, const int *first, const int *end, int *alpha, int beta,
                 int *result, SEARCH_MOVE search_move) {
  for (const int *m = first; m < end; m++) {
    int value = -SCORE_INFINITE;
    search_move(*m, *alpha, &value);
    if (NodeDone(tree, value, alpha, beta, result)) return true;
  }
  return false;
}

// The node's score once every move was searched: a raised alpha backs up the
// variation.
inline int AllSearched(TREE *tree, int alpha, int o_alpha, int ply) {
  if (alpha != o_alpha) BackUpPV(tree, ply);
  return alpha;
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
    AllSearched(tree, alpha, o_alpha, ply);
    return stand_pat;
  }
  auto search_capture = [&](int move, int window_alpha, int *value) {
    tree->curmv[ply] = move;
    MakeMove(tree, ply, move, wtm);
    *value = -Quiesce(tree, -beta, -window_alpha, !wtm, ply + 1);
    UnmakeMove(tree, ply, move, wtm);
  };
  const int *captures = tree->last[ply - 1];
  int result;
  if (SearchMoves(tree, captures, captures + kept, &alpha, beta, &result, search_capture))
    return result;
  return AllSearched(tree, alpha, o_alpha, ply);
}

int QuiesceChecks(TREE *tree, int alpha, int beta, int wtm, int ply) {
  if (ply > MAX_SEARCH_PLY) return beta;
  tree->nodes_searched++;
  if (RepetitionCheck(tree, ply, wtm)) return RepetitionValue(tree, beta, wtm, ply);
  if (tree->thread_id == 0) next_time_check--;
  tree->last[ply] = tree->last[ply - 1];
  int o_alpha = alpha, result;
  int stand_pat = StandPat(tree, &alpha, beta, wtm, ply);
  if (stand_pat >= beta) return stand_pat;
  int kept = GoodCaptures(tree, ply, wtm);
  if (kept == KING_CAPTURED) return beta;
  auto search_capture = [&](int move, int window_alpha, int *value) {
    SearchQuiet(tree, move, window_alpha, beta, wtm, ply, value);
  };
  int *first = tree->last[ply - 1];
  if (SearchMoves(tree, first, first + kept, &alpha, beta, &result, search_capture)) return result;
  // The captures are done: the checks take the ply's list. A check that loses
  // material is skipped.
  tree->last[ply] = GenerateChecks(tree, ply, wtm, first);
  auto search_check = [&](int move, int window_alpha, int *value) {
    tree->curmv[ply] = move;
    if (Swap(tree, From(move), To(move), wtm) >= 0)
      SearchQuiet(tree, move, window_alpha, beta, wtm, ply, value);
  };
  if (SearchMoves(tree, first, tree->last[ply], &alpha, beta, &result, search_check)) return result;
  return AllSearched(tree, alpha, o_alpha, ply);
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
    int move = tree->curmv[ply], result;
    MakeMove(tree, ply, move, wtm);
    int value = -Quiesce(tree, -beta, -alpha, !wtm, ply + 1);
    UnmakeMove(tree, ply, move, wtm);
    if (NodeDone(tree, value, &alpha, beta, &result)) return result;
    moves_searched++;
  }
  if (moves_searched) return AllSearched(tree, alpha, o_alpha, ply);
  int value = InCheck(tree, wtm) ? ply - MATE : draw_score[wtm];
  if (alpha <= value && value < beta) ClosePV(tree, ply, PV_SEARCHED);
  return value;
}
