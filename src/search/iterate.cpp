// Iterative deepening with aspiration windows: the entry to every search.
#include <algorithm>
#include <cstdio>

#include "board/board.h"
#include "egtb/probe.h"
#include "eval/evaluate.h"
#include "globals.h"
#include "interface/console/console.h"
#include "interface/console/display.h"
#include "search/hash.h"
#include "search/output.h"
#include "search/parallel.h"
#include "search/search.h"
#include "search/timecontrol.h"

// Running speed figure kept from one search to the next. EndOfSearch gives the old average nine
// parts and the new speed one, and leaves it alone after a search that probed tablebases.
static uint64_t average_nps;
// elapsed_start is a clock reading, but elapsed_end holds a duration, the difference EndOfSearch
// stores there. The clock counts hundredths of a second, hence nodes * 100 / elapsed for a speed.
static unsigned int elapsed_start, elapsed_end;

// May be null; Iterate tests it before the call. A true result means a book move was found and its
// variation left in pv[1], which Iterate copies to pv[0] instead of searching.
BookHook book_hook;

namespace {

// Half the width of the starting window: a last value of 25 gives -15 to 65.
constexpr int ASPIRATION = 40;
// Score of a side that is in check at the root and has no move.
constexpr int NO_MOVE_MATED = -(MATE - 1);

// False when the pawns make the tablebases untrustworthy as a stop rule: a
// double step past an enemy pawn on an adjacent file could capture en passant.
bool TablebasesMayEndSearch(TREE *tree) {
  const POSITION &p = tree->pos;
  // En passant needs pawns of both colours. Testing this first also keeps HighestBit from being
  // asked about an empty set.
  if (!p.pieces[white][pawn] || !p.pieces[black][pawn]) return true;
  int w = HighestBit(p.color[white].pieces[pawn]);
  int b = HighestBit(p.color[black].pieces[pawn]);
  if (std::abs(File(w) - File(b)) != 1) return true;
  // White's pawn can still double step to rank 4, and a black pawn on rank 4 or above is level
  // with that square or can still get there. The next test mirrors this for Black.
  if (Rank(w) == RANK2 && Rank(b) >= RANK4) return false;
  if (Rank(b) == RANK7 && Rank(w) <= RANK5) return false;
  if (tree->position[1].enpassant_target) return false;
  return true;
}

// Installs the previous principal variation as table moves.
void InstallPV(TREE *tree, int wtm) {
  int side = wtm, made = 0;
  int length = std::min((int)tree->pv[0].pathl, MAXPLY - 1);
  for (int ply = 1; ply <= length; ply++) {
    tree->pv[ply] = tree->pv[ply - 1];
    int move = tree->pv[ply].path[ply];
    // A bad move has to be caught before MakeMove. Stopping here leaves made at the last ply
    // really played, so the loop below undoes exactly those moves.
    if (!VerifyMove(tree, ply, side, move)) {
      Print(DISPLAY_ALL, "ERROR, not installing bogus pv info at ply=%d\n", ply);
      Print(DISPLAY_ALL, "not installing from=%d  to=%d  piece=%d\n", From(move), To(move),
            Piece(move));
      Print(DISPLAY_ALL, "pathlen=%d\n", tree->pv[ply].pathl);
      break;
    }
    HashStorePV(tree, ply, side);
    MakeMove(tree, ply, move, side);
    made = ply;
    side = !side;
  }
  for (int ply = made; ply >= 1; ply--) {
    side = !side;
    UnmakeMove(tree, ply, tree->pv[ply].path[ply], side);
  }
}

// Turns the measured speed into the number of nodes between two polls. The base is one thread's
// nodes per second; before any node is counted the old interval stays, and a node limit overrides
// both.
void SetPollInterval(TREE *tree) {
  if (tree->nodes_searched) {
    int64_t n = (int64_t)nodes_per_second / std::max(max_threads, 1);
    if (analyze_mode) {
      nodes_between_time_checks = (int)std::min<int64_t>(n, 50000);
    } else {
      n = std::max<int64_t>(n, 50000);
      // Short limits need finer polling. At 4,000,000 nodes per second on 4 threads n is
      // 1,000,000; a limit of 200, two seconds, divides it by 10, so a poll comes about every
      // tenth of a second. Limits up to 50 divide by 100.
      if (time_limit <= 300) n /= time_limit > 100 ? 10 : time_limit > 50 ? 20 : 100;
      nodes_between_time_checks = (int)std::min<int64_t>(n, 3000000);
    }
  }
  // The interval is what is left of the node limit, so the next poll falls on it: 10,000 allowed
  // and 7,500 searched gives 2,500.
  if (search_nodes)
    nodes_between_time_checks = (int)std::min<uint64_t>(
        search_nodes > tree->nodes_searched ? search_nodes - tree->nodes_searched : 1, 3000000);
  nodes_between_time_checks = std::clamp(nodes_between_time_checks, 1, 3000000);
}

// Sets the first of the three bits of a family not yet set.
void NextFailBit(ROOT_MOVE &rm, unsigned first, unsigned second, unsigned third) {
  // The bits add up: a move that fails three times in one iteration carries all three, and further
  // calls change nothing. ReorderRootMoves clears them before the next iteration.
  if (!(rm.status & first))
    rm.status |= first;
  else if (!(rm.status & second))
    rm.status |= second;
  else
    rm.status |= third;
}

// The bits accumulate, so the strongest is tested first. The sign is White's view: callers pass
// wtm for a fail high and !wtm for a fail low, so Black failing high shows a minus.
const char *FailSign(unsigned status, unsigned second, unsigned third, bool plus) {
  if (status & third) return plus ? "+M" : "-M";
  if (status & second) return plus ? "+3" : "-3";
  return plus ? "+1" : "-1";
}

void PrintFailHigh(TREE *tree, int wtm, int value) {
  const char *sign = FailSign(root_moves[0].status, ROOT_FAIL_HIGH_2, ROOT_FAIL_HIGH_3, wtm);
  Print(DISPLAY_CHANGES, "               %2i   %s     %2s   ", iteration_depth,
        DisplayTime(end_time - start_time), sign);
  kibitz_text[0] = 0;
  int used = 0;
  if (display_options & DISPLAY_MOVENUM) {
    Print(DISPLAY_CHANGES, "%d. ", move_number);
    used += snprintf(kibitz_text + used, sizeof(kibitz_text) - used, " %d.", move_number);
    if (!wtm) {
      Print(DISPLAY_CHANGES, "... ");
      used += snprintf(kibitz_text + used, sizeof(kibitz_text) - used, " ...");
    }
  }
  const char *move = OutputMove(tree, tree->pv[1].path[1], 1, wtm);
  Print(DISPLAY_CHANGES, "%s!!\n", move);
  snprintf(kibitz_text + used, sizeof(kibitz_text) - used, " %s!!", move);
  Kibitz(6, wtm, iteration_depth, end_time - start_time, value, tree->nodes_searched,
         tree->egtb_probes_successful, kibitz_text);
}

void PrintFailLow(TREE *tree, int wtm) {
  const char *sign = FailSign(root_moves[0].status, ROOT_FAIL_LOW_2, ROOT_FAIL_LOW_3, !wtm);
  Print(DISPLAY_VARIATION, "               %2i   %s     %2s   ", iteration_depth,
        DisplayTime(ReadClock() - start_time), sign);
  if (display_options & DISPLAY_MOVENUM) {
    Print(DISPLAY_VARIATION, "%d. ", move_number);
    if (!wtm) Print(DISPLAY_VARIATION, "... ");
  }
  Print(DISPLAY_VARIATION, "%s\n", OutputMove(tree, root_moves[0].move, 1, wtm));
}

// Between iterations: the largest subtrees go first, and the late moves may be reduced.
void ReorderRootMoves() {
  // Insertion sort from index 1 on; slot 0, the best move, takes no part. The strict comparison
  // keeps moves with equal counts in their old order.
  for (int i = 2; i < n_root_moves; i++) {
    ROOT_MOVE rm = root_moves[i];
    int j = i - 1;
    for (; j >= 1 && root_moves[j].nodes < rm.nodes; j--) root_moves[j + 1] = root_moves[j];
    root_moves[j + 1] = rm;
  }
  // Drops the taken, fail and big-tree marks of the finished iteration; only the reducible mark
  // survives.
  for (int i = 0; i < n_root_moves; i++) root_moves[i].status &= ROOT_REDUCIBLE;
  uint64_t best_nodes = root_moves[0].nodes;
  if (best_nodes > 1000) {
    for (int i = 0; i < n_root_moves; i++) {
      // With 40 root moves and 90,000 nodes under the first, those among the first 16 with more
      // than 30,000 are marked big. Moves from index 11 on become reducible, since 40 / 4 is 10.
      if (i < std::min(n_root_moves, 16) && root_moves[i].nodes > best_nodes / 3)
        root_moves[i].status |= ROOT_BIG_TREE;
      if (i > n_root_moves / 4) root_moves[i].status |= ROOT_REDUCIBLE;
    }
  }
}

// Has to run before SearchIterations zeroes the node counts, which it lists and adds up.
void PrintRootMoveTable(TREE *tree, int wtm) {
  Print(DISPLAY_GENERAL, "       move       nodes      hi/low   reduce\n");
  uint64_t total = 0;
  for (int i = 0; i < n_root_moves; i++) {
    const ROOT_MOVE &rm = root_moves[i];
    Print(DISPLAY_GENERAL, " %10s  %10llu       %d   %d     %d\n",
          OutputMove(tree, rm.move, 1, wtm), (unsigned long long)rm.nodes,
          (rm.status & ROOT_FAIL_HIGH) ? 1 : 0, (rm.status & ROOT_FAIL_LOW) ? 1 : 0,
          (rm.status & ROOT_REDUCIBLE) ? 1 : 0);
    total += rm.nodes;
  }
  Print(DISPLAY_NODES, "      total  %10llu\n", (unsigned long long)total);
}

void PrintStatistics(TREE *tree) {
  // One is added to both counts so that the percentage below cannot divide by zero when nothing
  // failed high.
  tree->fail_high++;
  tree->fail_high_first++;
  int pawn_units = piece_values[white][pawn] ? piece_values[white][pawn] : 100;
  Print(DISPLAY_STATS, "              time=%s  mat=%d", DisplayTimeKibitz(end_time - start_time),
        tree->pos.material_evaluation / pawn_units);
  Print(DISPLAY_STATS, "  n=%llu", (unsigned long long)tree->nodes_searched);
  Print(DISPLAY_STATS, "  fh=%u%%", (unsigned)(100ULL * tree->fail_high_first / tree->fail_high));
  Print(DISPLAY_STATS, "  nps=%s\n", DisplayKM((unsigned int)nodes_per_second));
  Print(DISPLAY_EXTSTATS, "              ext-> check=%s ", DisplayKM(tree->check_extensions_done));
  Print(DISPLAY_EXTSTATS, "qcheck=%s ", DisplayKM(tree->qsearch_check_extensions_done));
  Print(DISPLAY_EXTSTATS, "reduce=%s", DisplayKM(tree->reductions_attempted));
  Print(DISPLAY_EXTSTATS, "/%s\n", DisplayKM(tree->reductions_done));
  Print(DISPLAY_EXTSTATS, "              predicted=%d  evals=%s  50move=%d", predicted,
        DisplayKM(tree->evaluations), tree->position[1].rule_50_moves);
  Print(DISPLAY_EXTSTATS, "  EGTBprobes=%s", DisplayKM(tree->egtb_probes));
  Print(DISPLAY_EXTSTATS, "  hits=%s\n", DisplayKM(tree->egtb_probes_successful));
  Print(DISPLAY_EXTSTATS, "              SMP->  splits=%d  aborts=%d  data=%d/%d  ",
        parallel_splits.Load(), parallel_aborts.Load(), max_split_blocks.Load(), MAX_BLOCKS - 1);
  Print(DISPLAY_EXTSTATS, "elap=%s\n", DisplayTimeKibitz(elapsed_end));
}

// With solution_type 0 the listed moves are the right answers: a match gives 1, no match 0. With
// any other type they are moves to avoid: the result starts out nonzero and a match turns it to 0.
bool SolvedIteration(TREE *tree) {
  int correct = solution_type;
  for (int i = 0; i < number_of_solutions && i < 10; i++) {
    if (solutions[i] != tree->pv[0].path[1]) continue;
    correct = solution_type == 0 ? 1 : 0;
  }
  return correct;
}

// Iterate calls it after the root list is ordered, so that work stays out of these figures.
// nodes_searched is zeroed earlier and not touched here.
void ClearCounters(TREE *tree) {
  tree->evaluations = 0;
  tree->egtb_probes = 0;
  tree->egtb_probes_successful = 0;
  tree->check_extensions_done = 0;
  tree->qsearch_check_extensions_done = 0;
  tree->reductions_attempted = 0;
  tree->reductions_done = 0;
}

// The end of a search that iterated: speed and statistics.
void EndOfSearch(TREE *tree) {
  end_time = ReadClock();
  elapsed_end = ReadClock() - elapsed_start;
  // A tenth of a second or less is too short to measure, so the earlier speed stands.
  if (elapsed_end > 10) nodes_per_second = tree->nodes_searched * 100 / elapsed_end;
  if (!tree->egtb_probes)
    average_nps = average_nps ? (9 * average_nps + nodes_per_second) / 10 : nodes_per_second.Load();
  if (!tree->evaluations) tree->evaluations = 1;
  // A search stopped by the clock still reports; one stopped by abort_search alone does not.
  if (!puzzling && (!abort_search || time_abort)) PrintStatistics(tree);
}

// The poll interval while the root list is ordered: a node limit is met exactly.
int FirstPollInterval() {
  if (search_nodes) return (int)std::min<uint64_t>(search_nodes, 3000000);
  return std::clamp(nodes_between_time_checks, 1, 3000000);
}

// A search stopped before its first iteration chose a move plays the first
// move of the ordered root list (the one move asked for, if any), so that a
// legal move always comes back.
void KeepARootMove(TREE *tree) {
  PATH &pv = tree->pv[0];
  // Nothing to do when the variation already starts with a move of the root list, and nothing to
  // offer when that list is empty.
  if (n_root_moves == 0 || (pv.pathl >= 1 && RootMoveIndex(pv.path[1]) >= 0)) return;
  int index = search_move ? RootMoveIndex(search_move) : -1;
  pv.path[1] = root_moves[index >= 0 ? index : 0].move;
  pv.pathl = 1;
  pv.pathh = 0;
  pv.pathd = 0;
}

// Deepens one ply at a time until a limit or a stop ends the search.
void SearchIterations(TREE *tree, int wtm, int search_type, bool tb_use_ok) {
  int correct_count = 0;
  TimeSet(search_type);
  // A kept variation lets the search start deeper, never beyond the limits.
  iteration_depth = last_pv.pathd > 1 ? last_pv.pathd + 1 : 1;
  int depth_limit =
      search_depth > 0 ? std::min(search_depth, MAX_ITERATION_DEPTH) : MAX_ITERATION_DEPTH;
  iteration_depth = std::min(iteration_depth, depth_limit);
  Print(DISPLAY_CHANGES | DISPLAY_VARIATION, "              depth   time  score   variation (%d)\n",
        iteration_depth);
  time_abort = 0;
  abort_search = 0;
  // InstallPV reads pv[0], so the kept line has to be there before the first iteration.
  tree->pv[0] = last_pv;
  // A deeper start has an earlier score to centre a narrow window on; a start at depth 1 opens the
  // window fully.
  if (iteration_depth > 1) {
    root_alpha = root_value = last_value - ASPIRATION;
    root_beta = last_value + ASPIRATION;
  } else {
    root_alpha = root_value = -SCORE_INFINITE;
    root_beta = SCORE_INFINITE;
  }
  StartHelperThreads();
  root_print_ok = 0;
  if (search_nodes) nodes_between_time_checks = (int)std::min<uint64_t>(search_nodes, 3000000);

  while (iteration_depth <= MAX_ITERATION_DEPTH) {
    // Repeated for each iteration, because the table entries of the line may have been overwritten
    // during the last one.
    InstallPV(tree, wtm);
    if (trace_level) {
      printf("==================================\n");
      printf("=      search iteration %2d       =\n", iteration_depth);
      printf("==================================\n");
    }
    SetPollInterval(tree);
    int value;
    // Searches one depth until the score falls inside the window. A failure widens the failing
    // side and tries again; a stop, or a failure that is not to be retried, leaves the loop too.
    for (;;) {
      thread[0] = block[0];
      // The first move still to be searched loses its reducible mark, whatever ReorderRootMoves
      // gave it.
      for (int i = 0; i < n_root_moves; i++)
        if (!(root_moves[i].status & ROOT_TAKEN)) {
          root_moves[i].status &= ~ROOT_REDUCIBLE;
          break;
        }
      value = SearchRoot(tree, root_alpha, root_beta, wtm, iteration_depth);
      root_print_ok = tree->nodes_searched > noise_level;
      if (abort_search || time_abort) break;
      time_limit = std::min(time_limit, absolute_time_limit);
      ROOT_MOVE &first = root_moves[0];
      if (value >= root_beta) {
        // A window already open to the top cannot widen: stop rather than loop.
        if (root_beta >= SCORE_INFINITE) break;
        // Each fail high opens beta further: from 65 it goes to 165, then 365, then
        // SCORE_INFINITE.
        NextFailBit(first, ROOT_FAIL_HIGH_1, ROOT_FAIL_HIGH_2, ROOT_FAIL_HIGH_3);
        root_alpha = SetRootAlpha(first.status, root_alpha);
        root_value = root_alpha;
        root_beta = SetRootBeta(first.status, root_beta);
        first.status &= ~ROOT_TAKEN;
        first.nodes = 0;
        if (root_print_ok) PrintFailHigh(tree, wtm, value);
        continue;
      }
      if (value > root_alpha) break;
      // A move that failed high and now fails low would send the window back and forth, so the
      // retries end here.
      if (first.status & ROOT_FAIL_HIGH) break;
      // Alpha drops in the same steps: from -15 to -115, then -315, then -SCORE_INFINITE.
      NextFailBit(first, ROOT_FAIL_LOW_1, ROOT_FAIL_LOW_2, ROOT_FAIL_LOW_3);
      root_alpha = SetRootAlpha(first.status, root_alpha);
      root_value = root_alpha;
      root_beta = SetRootBeta(first.status, root_beta);
      first.status &= ~ROOT_TAKEN;
      first.nodes = 0;
      easy_move = 0;
      if (root_print_ok && !abort_search && !time_abort) PrintFailLow(tree, wtm);
    }
    // Iterate returns last_root_value, so only a score strictly inside the window replaces it; a
    // value on an edge is just a bound.
    if (root_value > root_alpha && root_value < root_beta) last_root_value = root_value;
    // Counts solved iterations in a row; one wrong answer starts it again from 0.
    correct_count = SolvedIteration(tree) ? correct_count + 1 : 0;
    end_time = ReadClock();
    ReorderRootMoves();
    if (display_options & DISPLAY_NODES) PrintRootMoveTable(tree, wtm);
    for (int i = 0; i < n_root_moves; i++) root_moves[i].nodes = 0;
    nodes_per_second =
        end_time - start_time > 10 ? tree->nodes_searched * 100 / (end_time - start_time) : 1000000;
    if (!abort_search && !time_abort &&
        (root_print_ok || correct_count >= early_exit || value > MATE_THRESHOLD ||
         tree->pv[0].pathh == PV_TABLEBASE) &&
        value != NO_MOVE_MATED)
      DisplayPV(tree, 5, wtm, end_time - start_time, value, &tree->pv[0]);
    root_alpha = root_value = value - ASPIRATION;
    root_beta = value + ASPIRATION;

    // The mate must lie within the depth searched and beat last_mate_score. At iteration 12 the
    // bar is MATE - 13: a score of MATE - 11 can end the search, MATE - 15 cannot.
    if (iteration_depth > 3 && value > MATE_THRESHOLD && value >= MATE - 1 - iteration_depth &&
        value > last_mate_score)
      break;
    if (search_depth && iteration_depth >= search_depth) break;
    if (time_abort || abort_search) break;
    unsigned int elapsed = ReadClock() - start_time;
    if (thinking && (int)elapsed >= time_limit) break;
    if (correct_count >= early_exit) break;
    int v;
    // The probe comes last, behind the cheaper conditions. Its value is not used: finding the root
    // in the tables is enough to stop.
    if (iteration_depth > 3 && TbProbeAllowed(tree, 1, EGTBlimit) && tb_use_ok && EGTB_use &&
        !EGTB_search && EGTBProbe(tree, 1, wtm, &v))
      break;
    if (search_nodes && tree->nodes_searched >= search_nodes) break;
    iteration_depth++;
  }
}

}  // namespace

// The strongest bit decides. old_root_alpha is the bound as already widened, so the steps add up:
// 100 below the start after one failure, 300 after two.
int SetRootAlpha(unsigned status, int old_root_alpha) {
  if (status & ROOT_FAIL_LOW_3) return -SCORE_INFINITE;
  if (status & ROOT_FAIL_LOW_2) return old_root_alpha - 200;
  if (status & ROOT_FAIL_LOW_1) return old_root_alpha - 100;
  return old_root_alpha;
}

// Looks only at the fail-high bits, as SetRootAlpha does at the fail-low ones, so calling both
// leaves a side that has not failed alone.
int SetRootBeta(unsigned status, int old_root_beta) {
  if (status & ROOT_FAIL_HIGH_3) return SCORE_INFINITE;
  if (status & ROOT_FAIL_HIGH_2) return old_root_beta + 200;
  if (status & ROOT_FAIL_HIGH_1) return old_root_beta + 100;
  return old_root_beta;
}

// Takes a book move if the hook finds one; otherwise has the root list built unless the caller
// already did, scores a root without moves directly, and deepens. The chosen line is left in pv[0]
// of block[0]; the result is the score, 0 for a book move.
int Iterate(int wtm, int search_type, int root_list_done) {
  TREE *tree = block[0];
  tree->curmv[0] = 0;
  if (!average_nps) average_nps = (uint64_t)std::max(max_threads, 1) * 150000;
  // The same draw is worth opposite amounts to the two players, so one value is the other negated.
  draw_score[wtm] = abs_draw_score;
  draw_score[!wtm] = -abs_draw_score;
  time_abort = 0;
  abort_search = 0;
  book_move = 0;
  program_start_time = start_time = elapsed_start = ReadClock();
  root_wtm = wtm;
  PreEvaluate(tree);
  kibitz_depth = 0;
  tree->nodes_searched = 0;
  tree->fail_high = tree->fail_high_first = 0;
  parallel_splits = parallel_aborts = max_split_blocks = 0;
  bool tb_use_ok = TablebasesMayEndSearch(tree);

  if (!booking && book_hook && book_hook(tree, wtm, root_list_done)) {
    last_root_value = root_value = 0;
    book_move = 1;
    tree->pv[0] = tree->pv[1];
    if (analyze_mode) Kibitz(4, wtm, 0, 0, 0, 0, 0, kibitz_text);
  } else if (!abort_search) {
    if (!root_list_done) {
      // Ordering the root list searches too: it polls under this search's
      // limits, with nothing left over from the last search to stop it.
      iteration_depth = 0;
      n_root_moves = 0;
      TimeSetProvisional(search_type);
      next_time_check = FirstPollInterval();
      RootMoveList(wtm);
    }
    EGTB_use = (EGTB_draw && !puzzling && swindle_mode) ? 0 : EGTBlimit;
    if (EGTBlimit && !EGTB_use) Print(DISPLAY_GENERAL, "Drawn at root, trying for swindle.\n");
    burp = 1500;
    next_time_check = nodes_between_time_checks;
    // Runs from 0 to 7 and wraps, so the number fits in three bits.
    transposition_id = (transposition_id + 1) % 8;
    ClearCounters(tree);
    root_wtm = wtm;

    if (n_root_moves == 0) {
      program_end_time = ReadClock();
      tree->pv[0].pathl = 0;
      tree->pv[0].pathd = 0;
      // No move while in check is mate; no move without check is stalemate.
      root_value = Attacked(tree, tree->pos.kingsq[wtm], !wtm) ? NO_MOVE_MATED : draw_score[wtm];
      Print(DISPLAY_CHANGES | DISPLAY_VARIATION, "              depth   time  score   variation\n");
      Print(DISPLAY_CHANGES | DISPLAY_VARIATION,
            "                                    (no moves)\n");
      tree->nodes_searched = 1;
      if (!puzzling) last_root_value = root_value;
      return root_value;
    }

    if (abort_search) {
      tree->pv[0] = last_pv;  // stopped while ordering the root list
    } else {
      SearchIterations(tree, wtm, search_type, tb_use_ok);
    }
    // Must come before search_move is cleared below, because it prefers that move.
    KeepARootMove(tree);
    EndOfSearch(tree);
  }
  FinishParallelSearch();
  search_move = 0;
  program_end_time = ReadClock();
  return last_root_value;
}
