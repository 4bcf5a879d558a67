// The pawn hash gives the facts of a fresh computation for every position of
// a perft tree, with any table size (none included), and a torn slot is a miss.
#include <atomic>
#include <cstring>
#include <thread>

#include "eval_fixture.h"

namespace {

bool SameEntry(const PAWN_HASH_ENTRY &a, const PAWN_HASH_ENTRY &b) {
  return a.key == b.key && a.score_mg == b.score_mg && a.score_eg == b.score_eg &&
         !std::memcmp(a.defects_k, b.defects_k, 2) && !std::memcmp(a.defects_e, b.defects_e, 2) &&
         !std::memcmp(a.defects_d, b.defects_d, 2) && !std::memcmp(a.defects_q, b.defects_q, 2) &&
         !std::memcmp(a.all, b.all, 2) && !std::memcmp(a.passed, b.passed, 2) &&
         !std::memcmp(a.candidates, b.candidates, 2) && a.open_files == b.open_files;
}

PAWN_HASH_ENTRY FreshPawnFacts(TREE *tree) {
  PAWN_HASH_ENTRY saved = tree->pawn_score;
  tree->pawn_score = PAWN_HASH_ENTRY{};
  tree->pawn_score.key = tree->pos.pawn_hash_key;
  tree->pawn_score.open_files = 0xFF;
  EvaluatePawns(tree, black);
  EvaluatePawns(tree, white);
  PAWN_HASH_ENTRY fresh = tree->pawn_score;
  tree->pawn_score = saved;
  return fresh;
}

class PawnHash : public EvalTest {
 protected:
  void TearDown() override { AllocatePawnHashTable(1 << 12); }

  // Visits every legal position of the tree below ply, depth plies deep.
  template <typename F>
  uint64_t Walk(int ply, int depth, int side, F &visit) {
    int *end = GenerateCaptures(tree, ply, side, tree->last[ply - 1]);
    end = GenerateNoncaptures(tree, ply, side, end);
    tree->last[ply] = end;
    uint64_t leaves = 0;
    for (int *mv = tree->last[ply - 1]; mv < end; mv++) {
      MakeMove(tree, ply, *mv, side);
      if (!Attacked(tree, tree->pos.kingsq[side], !side)) {
        visit();
        leaves += depth > 1 ? Walk(ply + 1, depth - 1, !side, visit) : 1;
      }
      UnmakeMove(tree, ply, *mv, side);
    }
    return leaves;
  }

  // Every position's cached facts against a fresh computation.
  void CheckTree(const char *fen, int depth, uint64_t expected_leaves) {
    Fen(fen);
    tree->last[0] = tree->move_list;
    uint64_t mismatches = 0, positions = 0;
    auto visit = [&] {
      tree->all_pawns = tree->pos.color[white].pieces[pawn] | tree->pos.color[black].pieces[pawn];
      if (!tree->all_pawns) return;
      positions++;
      // Every other position skips the thread's cache and asks the shared table.
      if (positions & 1) tree->pawn_score.key = 0;
      tree->score_mg = tree->score_eg = 0;
      EvaluatePawnStructure(tree);
      PAWN_HASH_ENTRY fresh = FreshPawnFacts(tree);
      if (!SameEntry(tree->pawn_score, fresh) || tree->score_mg != fresh.score_mg ||
          tree->score_eg != fresh.score_eg)
        mismatches++;
    };
    EXPECT_EQ(Walk(1, depth, wtm, visit), expected_leaves) << fen;
    EXPECT_EQ(mismatches, 0u) << fen;
    EXPECT_GT(positions, 0u);
  }
};

constexpr const char *kiwipete =
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
constexpr const char *endgame = "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1";

TEST_F(PawnHash, CachedFactsEqualFreshOnes) {
  for (size_t entries : {size_t(1) << 12, size_t(1), size_t(0)}) {
    AllocatePawnHashTable(entries);
    CheckTree(kiwipete, 2, 2039);
    CheckTree(endgame, 4, 43238);
  }
}

TEST_F(PawnHash, EvaluateRunsWithoutATable) {
  FreePawnHashTable();
  Fen(kiwipete);
  int without = Evaluate(tree, 1, white, -99999, 99999);
  AllocatePawnHashTable(1 << 12);
  tree->pawn_score.key = 0;
  EXPECT_EQ(Evaluate(tree, 1, white, -99999, 99999), without);
}

TEST_F(PawnHash, ATornSlotIsAMiss) {
  AllocatePawnHashTable(1);
  Fen(kiwipete);
  PAWN_HASH_ENTRY e = FreshPawnFacts(tree);
  PawnHashStore(&e);
  PAWN_HASH_ENTRY got;
  ASSERT_EQ(PawnHashProbe(e.key, &got), 1);
  EXPECT_TRUE(SameEntry(got, e));
  pawn_hash_table[0].data[1].fetch_xor(1 << 5);
  EXPECT_EQ(PawnHashProbe(e.key, &got), 0);
  ClearPawnHashTable();
  EXPECT_EQ(PawnHashProbe(e.key, &got), 0);
}

// Two writers fill one slot with two structures while two readers probe it:
// a hit always holds exactly the facts of the key asked for.
TEST_F(PawnHash, ConcurrentWritersNeverHandOutAMixedSlot) {
  AllocatePawnHashTable(1);
  Fen(kiwipete);
  PAWN_HASH_ENTRY a = FreshPawnFacts(tree);
  Fen(endgame);
  PAWN_HASH_ENTRY b = FreshPawnFacts(tree);
  std::atomic<bool> stop{false};
  std::atomic<int> writing{0}, bad{0}, hits{0};
  auto writer = [&](const PAWN_HASH_ENTRY &e) {
    writing++;
    while (!stop.load()) PawnHashStore(&e);
  };
  // Each reader probes until it has seen its key many times while both
  // writers run (or gives up after a bound).
  auto reader = [&](const PAWN_HASH_ENTRY &e) {
    while (writing.load() < 2) std::this_thread::yield();
    int mine = 0;
    for (long i = 0; mine < 20000 && i < 50000000; i++) {
      PAWN_HASH_ENTRY got;
      if (PawnHashProbe(e.key, &got)) {
        mine++;
        if (!SameEntry(got, e)) bad++;
      }
    }
    hits += mine;
  };
  std::thread w1(writer, std::cref(a)), w2(writer, std::cref(b));
  std::thread r1(reader, std::cref(a)), r2(reader, std::cref(b));
  r1.join();
  r2.join();
  stop = true;
  w1.join();
  w2.join();
  EXPECT_EQ(bad.load(), 0);
  EXPECT_GT(hits.load(), 0);
}

}  // namespace
