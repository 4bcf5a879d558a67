// Evaluations per second over a fixed set of positions: every call evaluates
// the next position of the set, so the thread's one-entry pawn cache misses
// and the shared pawn hash answers, as in a search that moves between
// structures. Usage: eval_bench [seconds]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "board/board.h"
#include "eval/evaluate.h"
#include "eval/pawnhash.h"
#include "globals.h"

namespace {

const char *const positions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "rnbq1rk1/ppp1bppp/4pn2/3p2B1/2PP4/2N2N2/PP2PPPP/R2QKB1R w KQ - 0 1",
    "r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 0 1",
    "2rq1rk1/pp1bppbp/2np1np1/8/3NP3/1BN1BP2/PPPQ2PP/2KR3R w - - 0 1",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 1",
    "3r1rk1/p4ppp/1qp5/2b1n3/4P3/1B3Q2/PP3PPP/R1B2RK1 w - - 0 1",
    "r1b1k2r/ppppnppp/2n2q2/2b5/3NP3/2P1B3/PP3PPP/RN1QKB1R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "8/5pk1/6p1/8/8/6P1/5PK1/8 w - - 0 1",
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1",
    "6k1/pp3pp1/2p4p/8/2P5/1P3N2/P4PPP/6K1 w - - 0 1",
    "4kb2/ppp5/8/8/8/8/PPP5/4KB2 w - - 0 1",
    "8/8/1PP5/8/8/5pp1/8/K6k w - - 0 1",
    "4k3/8/8/8/8/8/8/R3K3 w - - 0 1",
    "r2qk2r/ppp2ppp/2n1bn2/2bpp3/4P3/2PP1N2/PP1NBPPP/R1BQK2R w KQkq - 0 1",
};
constexpr int n_positions = sizeof(positions) / sizeof(positions[0]);

struct TREE_WALK {
  TREE *tree;
  long long evaluations, thread_hits, table_hits;
};

// Evaluates every node of a perft tree, as a search meets them one after the
// other, and counts where the pawn structure came from.
void Walk(TREE_WALK &w, int ply, int depth, int side) {
  TREE *tree = w.tree;
  int *end = GenerateCaptures(tree, ply, side, tree->last[ply - 1]);
  end = GenerateNoncaptures(tree, ply, side, end);
  tree->last[ply] = end;
  for (int *mv = tree->last[ply - 1]; mv < end; mv++) {
    MakeMove(tree, ply, *mv, side);
    if (!Attacked(tree, tree->pos.kingsq[side], !side)) {
      PAWN_HASH_ENTRY probe;
      uint64_t key = tree->pos.pawn_hash_key;
      if (tree->pawn_score.key == key)
        w.thread_hits++;
      else if (PawnHashProbe(key, &probe))
        w.table_hits++;
      Evaluate(tree, ply + 1, !side, -99999, 99999);
      w.evaluations++;
      if (depth > 1) Walk(w, ply + 1, depth - 1, !side);
    }
    UnmakeMove(tree, ply, *mv, side);
  }
}

}  // namespace

int main(int argc, char **argv) {
  double seconds = argc > 1 ? atof(argv[1]) : 3.0;
  InitializeBoardTables();
  InitializeKingSafety();
  AllocatePawnHashTable(pawn_hash_table_size);
  // One tree per position, set up once; evaluation only reads the boards.
  auto trees = std::make_unique<TREE[]>(n_positions);
  int sides[n_positions];
  for (int i = 0; i < n_positions; i++) {
    SetBoardFromText(&trees[i], positions[i], 0);
    trees[i].position[1] = trees[i].position[0];
    sides[i] = wtm;
  }
  // All evaluations run on one tree whose position is copied in per call.
  auto tree = std::make_unique<TREE>();
  long long evaluations = 0, checksum = 0;
  auto start = std::chrono::steady_clock::now();
  double elapsed = 0;
  while (elapsed < seconds) {
    for (int round = 0; round < 1000; round++)
      for (int i = 0; i < n_positions; i++) {
        tree->pos = trees[i].pos;
        tree->position[1] = trees[i].position[1];
        checksum += Evaluate(tree.get(), 1, sides[i], -99999, 99999);
        evaluations++;
      }
    elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  printf("positions: %d  evaluations: %lld  time: %.2f s  checksum: %lld\n", n_positions,
         evaluations, elapsed, checksum);
  printf("evaluations per second: %.0f\n", evaluations / elapsed);

  TREE_WALK w = {tree.get(), 0, 0, 0};
  start = std::chrono::steady_clock::now();
  for (int i : {1, 2, 5}) {
    SetBoardFromText(tree.get(), positions[i], 0);
    tree->position[1] = tree->position[0];
    tree->last[0] = tree->move_list;
    Walk(w, 1, 3, wtm);
  }
  elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  printf("perft-tree walk: %lld evaluations, %.0f per second (with move generation)\n",
         w.evaluations, w.evaluations / elapsed);
  printf("pawn structure from the thread's cache %.1f%%, from the shared table %.1f%%\n",
         100.0 * w.thread_hits / w.evaluations, 100.0 * w.table_hits / w.evaluations);
  return 0;
}
