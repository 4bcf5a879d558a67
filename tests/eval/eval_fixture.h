// Shared set-up of the evaluation tests: the board tables built once, a tree
// of our own, and positions set up from FEN text.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "board/board.h"
#include "eval/evaluate.h"
#include "eval/pawnhash.h"
#include "globals.h"

inline void InitializeEvalTables() {
  static bool done = false;
  if (done) return;
  done = true;
  InitializeBoardTables();
  InitializeKingSafety();
  AllocatePawnHashTable(1 << 12);
}

class EvalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeEvalTables();
    tree_ = std::make_unique<TREE>();
    tree = tree_.get();
    draw_score[white] = draw_score[black] = 0;
    skill = 100;
  }
  // Sets up fen as the game position; ply 1 starts as a copy of ply 0.
  void Fen(const char *fen) {
    SetBoardFromText(tree, fen, 0);
    ASSERT_EQ(PositionErrors(tree, 0, 0), 0) << fen;
    tree->position[1] = tree->position[0];
    tree->pawn_score.key = 0;
    tree->all_pawns = tree->pos.color[white].pieces[pawn] | tree->pos.color[black].pieces[pawn];
  }
  int Eval(int side) { return Evaluate(tree, 1, side, -99999, 99999); }
  // The (mg, eg) a term adds to the accumulators.
  template <typename F>
  std::pair<int, int> Term(F f) {
    tree->score_mg = tree->score_eg = 0;
    f();
    return {tree->score_mg, tree->score_eg};
  }

  std::unique_ptr<TREE> tree_;
  TREE *tree = nullptr;
};
