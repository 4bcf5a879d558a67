// Evaluate allocates nothing: every heap allocation of the program is counted
// while a set of positions is evaluated.
#include "allocation_count.h"
#include "eval_fixture.h"

namespace {

using Allocation = EvalTest;

TEST_F(Allocation, EvaluateAllocatesNothing) {
  const char *fens[] = {
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "8/8/1PP5/8/8/5pp1/8/K6k w - - 0 1",
      "k7/8/2K5/8/8/8/8/7R w - - 0 1",
  };
  for (const char *fen : fens) {
    Fen(fen);
    CountAllocations(true);
    for (int i = 0; i < 10; i++) {
      tree->pawn_score.key = 0;
      Evaluate(tree, 1, wtm, -99999, 99999);
    }
    CountAllocations(false);
  }
  EXPECT_EQ(AllocationsCounted(), 0);
}

}  // namespace
