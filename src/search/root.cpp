// The root of the search: the root move list, its first ordering, the search
// of the root moves and the hand-out of the next root move.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "board/board.h"
#include "egtb/probe.h"
#include "globals.h"
#include "interface/console/console.h"
#include "search/movepick.h"
#include "search/output.h"
#include "search/parallel.h"
#include "search/search.h"
#include "search/timecontrol.h"

namespace {

constexpr int ILLEGAL_SCORE = -4000000;
constexpr int DROP_BELOW = -2999999;
constexpr int LAST_PV_BONUS = 2000000;
// A legal move left unscored because the search was stopped while the list was
// ordered: it sorts below every scored move, keeping generation order.
constexpr int UNSCORED = -1000000;

bool MoreMaterial(const TREE *tree, int wtm) {
  return wtm ? tree->pos.material_evaluation > 0 : tree->pos.material_evaluation < 0;
}

// The score of one root move for the first ordering; ILLEGAL_SCORE drops it.
int RootMoveScore(TREE *tree, int move, int wtm, int mating_via_tb) {
  int score = ILLEGAL_SCORE;
  MakeMove(tree, 1, move, wtm);
  tree->curmv[1] = move;
  int t;
  bool tb = TbProbeAllowed(tree, 2, EGTBlimit);
  if (Attacked(tree, tree->pos.kingsq[wtm], !wtm)) {
    // illegal
  } else if (tb && EGTB_draw && EGTBProbe(tree, 2, !wtm, &t) && t != draw_score[!wtm]) {
    // swindling: only moves that keep the draw remain
  } else if (tb && mating_via_tb && EGTBProbe(tree, 2, !wtm, &t) &&
             ((t < mating_via_tb && draw_score[!wtm] < mating_via_tb) ||
              (t > mating_via_tb && draw_score[!wtm] > mating_via_tb))) {
    // keeps only the moves of the shortest win
  } else {
    if (!abort_search) score = -Quiesce(tree, -MATE, MATE, !wtm, 2);
    if (abort_search) score = UNSCORED;  // a stopped quiescence search says nothing
    if ((move & MOVE_FIELDS) == (last_pv.path[1] & MOVE_FIELDS) && last_pv.pathl >= 1)
      score += LAST_PV_BONUS;
    if (Promote(move) && Promote(move) != queen) score -= 50;
  }
  UnmakeMove(tree, 1, move, wtm);
  return score;
}

// 0 when every root move leads out of the tablebases or into a tablebase draw.
int TablebaseWinReachable(TREE *tree, const int *moves, int n, int wtm) {
  for (int i = 0; i < n; i++) {
    MakeMove(tree, 1, moves[i], wtm);
    int t;
    bool found =
        TbProbeAllowed(tree, 2, EGTBlimit) && EGTBProbe(tree, 2, !wtm, &t) && t != draw_score[!wtm];
    UnmakeMove(tree, 1, moves[i], wtm);
    if (found) return 1;
  }
  return 0;
}

}  // namespace

int RootMoveIndex(int move) {
  for (int i = 0; i < n_root_moves; i++)
    if (root_moves[i].move == move) return i;
  return -1;
}

void RootMoveList(int wtm) {
  TREE *tree = block[0];
  int mating_via_tb = 0, v;
  EGTB_draw = 0;
  if (EGTBlimit && TbProbeAllowed(tree, 1, EGTBlimit) && EGTBProbe(tree, 1, wtm, &v)) {
    if (swindle_mode && v == draw_score[wtm] && MoreMaterial(tree, wtm)) EGTB_draw = 1;
    if (v > MATE_THRESHOLD) mating_via_tb = -v - 1;
  }
  easy_move = 0;
  int *first = tree->last[0];
  int *end = GenerateNoncaptures(tree, 1, wtm, GenerateCaptures(tree, 1, wtm, first));
  tree->last[1] = end;
  int n = std::min((int)(end - first), MAX_MOVES);
  int moves[MAX_MOVES], scores[MAX_MOVES];
  for (int i = 0; i < n; i++) {
    moves[i] = first[i];
    scores[i] = RootMoveScore(tree, moves[i], wtm, mating_via_tb);
  }
  // Stable sort, best first.
  for (int i = 1; i < n; i++) {
    int m = moves[i], s = scores[i], j = i - 1;
    for (; j >= 0 && scores[j] < s; j--) {
      moves[j + 1] = moves[j];
      scores[j + 1] = scores[j];
    }
    moves[j + 1] = m;
    scores[j + 1] = s;
  }
  while (n > 0 && scores[n - 1] < DROP_BELOW) n--;
  n = std::min(n, MAX_ROOT_MOVES);
  if (n > 0 && scores[0] > 1000000) scores[0] -= LAST_PV_BONUS;
  if (n == 1) {
    easy_move = 1;  // nothing to weigh the only move against
  } else if (n > 1 && scores[0] > scores[1] + 200 && !abort_search) {
    int m = moves[0];
    bool recapture = last_opponent_move && Captured(m) && To(m) == To(last_opponent_move) &&
                     Captured(m) == Piece(last_opponent_move);
    if (recapture || scores[0] <= 99) easy_move = 1;
  }
  if (display_options & DISPLAY_PLY1) {
    Print(DISPLAY_PLY1, "%d moves at root\n", n);
    Print(DISPLAY_PLY1, "        move   score\n");
    for (int i = 0; i < n; i++) {
      Print(DISPLAY_PLY1, "%12s", OutputMove(tree, moves[i], 1, wtm));
      Print(DISPLAY_PLY1, "%8d\n", scores[i]);
    }
  }
  EGTB_search = mating_via_tb ? !TablebaseWinReachable(tree, moves, n, wtm) : 0;
  n_root_moves = n;
  for (int i = 0; i < n; i++) {
    root_moves[i].move = moves[i];
    root_moves[i].nodes = 0;
    root_moves[i].status = i ? ROOT_REDUCIBLE : 0;
  }
}

int SearchRoot(TREE *tree, int alpha, int beta, int wtm, int depth) {
  tree->inchk[1] = (signed char)Attacked(tree, tree->pos.kingsq[wtm], !wtm);
  bool first_move = true;
  int value = alpha;
  for (;;) {
    int phase = NextRootMove(tree, tree, wtm);
    tree->phase[1] = (signed char)phase;
    if (!phase) break;
    int move = tree->curmv[1];
    MakeMove(tree, 1, move, wtm);
    int ext = SearchExtensions(tree, wtm, 1, depth);
    uint64_t begin_root_nodes = tree->nodes_searched;
    int r = depth + ext - 1;
    if (first_move) {
      value = r > 0 ? -Search(tree, -beta, -alpha, !wtm, r, 2, 1)
                    : -QuiesceChecks(tree, -beta, -alpha, !wtm, 2);
      first_move = false;
    } else {
      value = r > 0 ? -Search(tree, -alpha - 1, -alpha, !wtm, r, 2, 1)
                    : -QuiesceChecks(tree, -alpha - 1, -alpha, !wtm, 2);
      if (ext < 0 && value > alpha && r > 0 && !abort_search)
        value = -Search(tree, -alpha - 1, -alpha, !wtm, depth - 1, 2, 1);
      if (!abort_search && alpha < value && value < beta) {
        // The full-window search runs at the full depth: a reduction that the
        // null-window search has verified is dropped, a check extension kept.
        int full = depth - 1 + std::max(ext, 0);
        value = full > 0 ? -Search(tree, -beta, -alpha, !wtm, full, 2, 1)
                         : -QuiesceChecks(tree, -beta, -alpha, !wtm, 2);
      }
    }
    if (!abort_search) {
      SetRootMoveNodes(move, tree->nodes_searched - begin_root_nodes);
      if (value > alpha) {
        Output(tree, value, beta);
        root_value = alpha;
        if (value >= beta) {
          Killer(tree, 1, move);
          UnmakeMove(tree, 1, move, wtm);
          return value;
        }
        alpha = value;
      }
      root_value = alpha;
    }
    UnmakeMove(tree, 1, move, wtm);
    if (abort_search) return 0;
    // Root split point: idle threads take the remaining root moves.
    if (split_at_root && smp_idle && NextRootMoveParallel()) {
      tree->alpha = alpha;
      tree->beta = beta;
      tree->value = alpha;
      tree->wtm = wtm;
      tree->ply = 1;
      tree->depth = depth;
      if (Thread(tree)) {
        if (abort_search) return 0;
        value = tree->search_value;
        if (value > alpha) {
          alpha = value;
          if (value >= beta) {
            Killer(tree, 1, tree->curmv[1]);
            tree->fail_high++;
            return value;
          }
          break;
        }
      }
    }
  }
  if (abort_search || time_abort) return 0;
  if (first_move) {
    value = tree->inchk[1] ? -(MATE - 1) : draw_score[wtm];
    if (alpha <= value && value < beta) {
      tree->pv[0].pathl = 0;
      tree->pv[0].pathh = 0;
      tree->pv[0].pathd = iteration_depth;
      tree->pv[1] = tree->pv[0];
      Output(tree, value, beta);
    }
    return value;
  }
  Killer(tree, 1, tree->pv[1].path[1]);
  return alpha;
}

namespace {

// The index of the next root move to hand out, marked taken; -1 when none is
// to be searched now (lock_root held).
int TakeRootMove() {
  int taken = 0;
  for (int i = 0; i < n_root_moves; i++)
    if (root_moves[i].status & ROOT_TAKEN) taken++;
  if (taken == 1 && (root_moves[0].status & ROOT_TAKEN) && root_value == root_alpha &&
      !(root_moves[0].status & ROOT_FAIL_HIGH))
    return -1;
  for (int i = 0; i < n_root_moves; i++) {
    ROOT_MOVE &rm = root_moves[i];
    if (rm.status & ROOT_TAKEN) continue;
    rm.status |= ROOT_TAKEN;
    if (search_move && search_move != rm.move) continue;
    return i;
  }
  return -1;
}

}  // namespace

int NextRootMove(TREE *tree, TREE *mytree, int wtm) {
  // Written only when it changes: every search thread reads the line it is on.
  if (TimeCheck(tree, 1)) time_abort = time_abort + 1;
  if (time_abort) return 0;
  if (!annotate_mode && !pondering && !booking && n_root_moves == 1 && iteration_depth > 4) {
    abort_search = 1;
    return 0;
  }
  // Every thread at a root split takes moves here, and Output reorders the
  // list: both under lock_root.
  SpinLock(lock_root);
  int i = TakeRootMove();
  int move = i >= 0 ? root_moves[i].move : 0;
  bool reducible = i >= 0 && (root_moves[i].status & ROOT_REDUCIBLE);
  SpinUnlock(lock_root);
  if (i < 0) return 0;
  tree->curmv[1] = move;
  tree->root_move = i;
  if (tree->nodes_searched > noise_level && (display_options & DISPLAY_MOVES)) {
    SpinLock(lock_io);
    snprintf(mytree->remaining_moves_text, sizeof(mytree->remaining_moves_text), "%d/%d", i + 1,
             n_root_moves);
    snprintf(mytree->root_move_text, sizeof(mytree->root_move_text), "%-8s",
             OutputMove(mytree, move, 1, wtm));
    PrintRootProgress(mytree, wtm);
    fflush(stdout);
    SpinUnlock(lock_io);
  }
  return reducible ? PHASE_REMAINING : PHASE_HASH_MOVE;
}

// Root moves are named by their MOVE value: Output moves entries around
// while other threads search them.
void SetRootMoveNodes(int move, uint64_t nodes) {
  SpinLock(lock_root);
  int i = RootMoveIndex(move);
  if (i >= 0) root_moves[i].nodes = nodes;
  SpinUnlock(lock_root);
}

void RootMoveUntake(int move) {
  SpinLock(lock_root);
  int i = RootMoveIndex(move);
  if (i >= 0) root_moves[i].status &= ~ROOT_TAKEN;
  SpinUnlock(lock_root);
}

void RootMoveImproved(TREE *tree, int value, int beta) {
  SpinLock(lock_root);
  if (value > root_value) {
    Output(tree, value, beta);
    root_value = value;
  }
  SpinUnlock(lock_root);
}

int NextRootMoveParallel() {
  int i = 0;
  while (i < n_root_moves && (root_moves[i].status & ROOT_TAKEN)) i++;
  if (i < n_root_moves && (root_moves[i].status & ROOT_BIG_TREE)) return 0;
  if (root_value >= last_root_value - 33 || i > n_root_moves / 3) return 1;
  return 0;
}
