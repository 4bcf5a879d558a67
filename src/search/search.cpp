// The interior search: principal-variation alpha-beta below the root with
// null move, internal iterative deepening, check extension, late-move
// reduction, futility pruning and razoring.
#include "search/search.h"

#include <algorithm>

#include "board/board.h"
#include "egtb/probe.h"
#include "globals.h"
#include "interface/console/console.h"
#include "search/hash.h"
#include "search/interrupt.h"
#include "search/movepick.h"
#include "search/parallel.h"
#include "search/timecontrol.h"

// Scores of alpha beyond this either way turn the pruning off (mates are near).
constexpr int PRUNE_BOUND = 32267;

void ClosePV(TREE *tree, int ply, PV_ORIGIN origin) {
  PATH &pv = tree->pv[ply - 1];
  pv.path[ply - 1] = tree->curmv[ply - 1];
  pv.pathh = origin;
  pv.pathl = ply - 1;
  pv.pathd = iteration_depth;
}

void BackUpPV(TREE *tree, int ply) {
  PATH &from = tree->pv[ply];
  PATH &to = tree->pv[ply - 1];
  for (int i = ply; i <= from.pathl && i < MAXPLY; i++) to.path[i] = from.path[i];
  to.pathh = from.pathh;
  to.pathl = from.pathl;
  to.pathd = from.pathd;
  to.path[ply - 1] = tree->curmv[ply - 1];
}

bool TbProbeAllowed(TREE *tree, int ply, int limit) {
  return limit > 0 && tree->pos.total_all_pieces <= limit &&
         tree->position[ply].castle[white] <= 0 && tree->position[ply].castle[black] <= 0;
}

bool FutilityPrune(TREE *tree, int wtm, int ply, int depth, int alpha, int ext, int *change) {
  if (ext > 0 || tree->inchk[ply] || tree->inchk[ply + 1] || alpha < -PRUNE_BOUND ||
      alpha > PRUNE_BOUND)
    return false;
  int material = wtm ? tree->pos.material_evaluation : -tree->pos.material_evaluation;
  if (depth == 2) return material + futility_margin <= alpha;
  if (depth == 3) return material + extended_futility_margin <= alpha;
  if (depth == 4 && material + razor_margin <= alpha) *change -= 1;
  return false;
}

int SearchExtensions(TREE *tree, int wtm, int ply, int depth) {
  if (Attacked(tree, tree->pos.kingsq[!wtm], wtm)) {
    tree->inchk[ply + 1] = 1;
    tree->check_extensions_done++;
    return check_depth;
  }
  tree->inchk[ply + 1] = 0;
  if (tree->phase[ply] != PHASE_REMAINING) return 0;
  tree->reductions_attempted++;
  int move = tree->curmv[ply];
  if (depth - LMR_depth - 1 < LMR_min_depth || tree->inchk[ply] || CaptureOrPromote(move)) return 0;
  if (Piece(move) == pawn &&
      !(mask_pawn_passed[wtm][To(move)] & tree->pos.color[!wtm].pieces[pawn]))
    return 0;
  tree->reductions_done++;
  return -LMR_depth;
}

namespace {

// A tablebase score as the search counts it: wins and losses from the root,
// draws one point better for the side with more material.
int TablebaseScore(TREE *tree, int ply, int wtm, int v) {
  if (v > MATE_THRESHOLD) return v - ply + 1;
  if (v < -MATE_THRESHOLD) return v + ply;
  if (v != 0) return v;
  int score = draw_score[wtm];
  int material = tree->pos.material_evaluation;
  if (material > 0) score += wtm ? 1 : -1;
  if (material < 0) score += wtm ? -1 : 1;
  return score;
}

// The null-move search; true when it refutes the node (value left in *value).
bool NullMoveCutoff(TREE *tree, int beta, int wtm, int depth, int ply, int *value) {
  tree->curmv[ply] = 0;
  tree->phase[ply] = 0;
  tree->position[ply + 1] = tree->position[ply];
  tree->position[ply + 1].rule_50_moves = 0;
  BITBOARD save_key = tree->pos.hash_key;
  if (tree->position[ply].enpassant_target) {
    tree->pos.hash_key ^= enpassant_random[tree->position[ply].enpassant_target];
    tree->position[ply + 1].enpassant_target = 0;
  }
  int d = depth - null_depth - 1;
  int v = d > 0 ? -Search(tree, -beta, 1 - beta, !wtm, d, ply + 1, 0)
                : -QuiesceChecks(tree, -beta, 1 - beta, !wtm, ply + 1);
  tree->pos.hash_key = save_key;
  *value = v;
  return v >= beta;
}

// True when the window at ply is the root window seen from this ply.
inline bool OnRootWindow(int alpha, int beta, int ply) {
  return (ply & 1) ? alpha == root_alpha && beta == root_beta
                   : alpha == -root_beta && beta == -root_alpha;
}

inline bool Stopped(const TREE *tree) { return abort_search || tree->stop; }

}  // namespace

bool PollStop(TREE *tree, int ply) {
  if (tree->thread_id != 0 || --next_time_check > 0) return false;
  next_time_check = nodes_between_time_checks;
  if (CheckInput()) Interrupt(ply);
  if (TimeCheck(tree, 0) || HardLimitPassed()) {
    time_abort = time_abort + 1;
    abort_search = 1;
    return true;
  }
  return false;
}

int Search(TREE *tree, int alpha, int beta, int wtm, int depth, int ply, int do_null) {
  tree->nodes_searched++;
  int t_beta = beta, moves_searched = 0, value;
  // Time and input poll; the ply limit.
  if (PollStop(tree, ply)) return 0;
  if (ply > MAX_SEARCH_PLY) return beta;

  // Draw by repetition or the fifty-move rule.
  if (RepetitionCheck(tree, ply, wtm)) {
    value = draw_score[wtm];
    if (value < beta) ClosePV(tree, ply, PV_SEARCHED);
    return value;
  }

  // Probe the hash table: a cutoff, an exact score, or a hash move to try first.
  switch (HashProbe(tree, ply, depth, wtm, &alpha, beta)) {
    case TT_LOWER: return beta;
    case TT_UPPER: return alpha;
    case TT_EXACT:
      if (alpha < beta) ClosePV(tree, ply, PV_HASH);
      return alpha;
    case TT_EXACT_TB:
      if (alpha < beta) ClosePV(tree, ply, PV_TABLEBASE);
      return alpha;
    case TT_NO_NULL: do_null = 0; break;
    default: break;
  }

  // Probe the endgame tables after a capture or promotion, or near the root.
  if (EGTB_use && ply <= iteration_depth && TbProbeAllowed(tree, ply, EGTB_use) &&
      (CaptureOrPromote(tree->curmv[ply - 1]) || ply <= 2)) {
    tree->egtb_probes++;
    int v;
    if (EGTBProbe(tree, ply, wtm, &v)) {
      tree->egtb_probes_successful++;
      alpha = TablebaseScore(tree, ply, wtm, v);
      if (alpha < beta) ClosePV(tree, ply, PV_TABLEBASE);
      tree->pv[ply].pathl = 0;
      HashStore(tree, ply, TB_DRAFT, wtm, TT_EXACT, alpha);
      return alpha;
    }
  }

  // Node set-up.
  tree->inchk[ply + 1] = 0;
  tree->last[ply] = tree->last[ply - 1];
  int o_alpha = alpha;
  int own_pieces = tree->pos.pieces[wtm][0];

  // Null-move search: a pass that still fails high cuts the node off.
  if (do_null && alpha == beta - 1 && !tree->inchk[ply] && own_pieces > 0 &&
      (own_pieces > 9 || depth <= 6)) {
    bool cutoff = NullMoveCutoff(tree, beta, wtm, depth, ply, &value);
    if (Stopped(tree)) return 0;
    if (cutoff) {
      HashStore(tree, ply, depth, wtm, TT_LOWER, value);
      return value;
    }
  }

  // Internal iterative deepening: a shallower search finds a first move to try.
  tree->next_status[ply].phase = PHASE_HASH_MOVE;
  if (!tree->hash_move[ply] && do_null && depth > 2 && OnRootWindow(alpha, beta, ply)) {
    tree->curmv[ply] = 0;
    value = Search(tree, alpha, beta, wtm, depth - 2, ply, 1);
    if (Stopped(tree)) return 0;
    if (value <= alpha) {
      value = Search(tree, -MATE, beta, wtm, depth - 2, ply, 1);
      if (Stopped(tree)) return 0;
    }
    if (value < beta) {
      if (tree->pv[ply - 1].pathl >= ply) tree->hash_move[ply] = tree->pv[ply - 1].path[ply];
    } else {
      tree->hash_move[ply] = tree->curmv[ply];
    }
    tree->last[ply] = tree->last[ply - 1];
    tree->next_status[ply].phase = PHASE_HASH_MOVE;
  }

  // Move loop.
  for (;;) {
    // Next move; one that leaves the own king in check is illegal.
    int phase = tree->inchk[ply] ? NextEvasion(tree, ply, wtm) : NextMove(tree, ply, wtm);
    tree->phase[ply] = (signed char)phase;
    if (!phase) break;
    int move = tree->curmv[ply];
    MakeMove(tree, ply, move, wtm);
    if (!tree->inchk[ply] && Attacked(tree, tree->pos.kingsq[wtm], !wtm)) {
      tree->nodes_searched++;
      UnmakeMove(tree, ply, move, wtm);
      continue;
    }
    HashPrefetch(tree, !wtm);
    // Check extension, late-move reduction, futility pruning and razoring.
    int ext = SearchExtensions(tree, wtm, ply, depth);
    int change = ext - 1;
    bool fprune = moves_searched > 0 && FutilityPrune(tree, wtm, ply, depth, alpha, ext, &change);
    // Search the move; a reduced move that beats alpha again at full depth.
    if (depth + change > 0 && !fprune) {
      value = -Search(tree, -t_beta, -alpha, !wtm, depth + change, ply + 1, 1);
      if (value > alpha && ext < 0 && !Stopped(tree))
        value = -Search(tree, -t_beta, -alpha, !wtm, depth - 1, ply + 1, 1);
    } else {
      value = -QuiesceChecks(tree, -t_beta, -alpha, !wtm, ply + 1);
    }
    if (Stopped(tree)) {
      UnmakeMove(tree, ply, move, wtm);
      return 0;
    }
    // Principal-variation re-search: a null-window search that beat alpha.
    if (alpha < value && value < beta && moves_searched > 0) {
      int d = depth + std::max(change, -1);
      value = d > 0 ? -Search(tree, -beta, -alpha, !wtm, d, ply + 1, 1)
                    : -QuiesceChecks(tree, -beta, -alpha, !wtm, ply + 1);
      if (Stopped(tree)) {
        UnmakeMove(tree, ply, move, wtm);
        return 0;
      }
    }
    // A fail high ends the node; a better move raises alpha.
    if (value > alpha) {
      if (value >= beta) {
        Killer(tree, ply, move);
        UnmakeMove(tree, ply, move, wtm);
        HashStore(tree, ply, depth, wtm, TT_LOWER, value);
        tree->fail_high++;
        if (moves_searched == 0) tree->fail_high_first++;
        return value;
      }
      alpha = value;
    }
    moves_searched++;
    t_beta = alpha + 1;
    UnmakeMove(tree, ply, move, wtm);
    if (Stopped(tree)) return 0;
    // Split point: idle threads share the remaining moves.
    if (smp_idle.load(std::memory_order_relaxed) > 0 &&
        (ply + depth) * min_thread_depth / 100 <= depth) {
      tree->alpha = alpha;
      tree->beta = beta;
      tree->value = alpha;
      tree->wtm = wtm;
      tree->ply = ply;
      tree->depth = depth;
      if (Thread(tree)) {
        if (Stopped(tree)) return 0;
        if (tree->thread_id == 0 && CheckInput()) Interrupt(ply);
        value = tree->search_value;
        if (value > alpha) {
          if (value >= beta) {
            Killer(tree, ply, tree->curmv[ply]);
            HashStore(tree, ply, depth, wtm, TT_LOWER, value);
            tree->fail_high++;
            return value;
          }
          alpha = value;
          break;
        }
      }
    }
  }

  // No legal move: checkmate or stalemate.
  if (moves_searched == 0) {
    value = Attacked(tree, tree->pos.kingsq[wtm], !wtm) ? ply - MATE : draw_score[wtm];
    if (alpha <= value && value < beta) ClosePV(tree, ply, PV_SEARCHED);
    return value;
  }
  // Back up the best move's variation and store the result.
  if (alpha != o_alpha) {
    BackUpPV(tree, ply);
    Killer(tree, ply, tree->pv[ply].path[ply]);
  }
  HashStore(tree, ply, depth, wtm, alpha != o_alpha ? TT_EXACT : TT_UPPER, alpha);
  return alpha;
}
