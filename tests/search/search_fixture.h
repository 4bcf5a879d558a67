// Shared set-up of the search tests: the board tables and hash tables built
// once, the main tree block[0], and positions set up from FEN text.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "board/board.h"
#include "eval/evaluate.h"
#include "eval/pawnhash.h"
#include "globals.h"
#include "search/hash.h"
#include "search/movepick.h"
#include "search/search.h"
#include "support/program.h"

inline void InitializeSearchTables() {
  static bool done = false;
  if (done) return;
  done = true;
  KeepStandardInputOpen();
  InitializeBoardTables();
  InitializeKingSafety();
  hash_table_size = 1 << 16;
  pawn_hash_table_size = 1 << 12;
  AllocateHashTable();
  AllocatePawnHashTable(pawn_hash_table_size);
  static std::unique_ptr<TREE> main_tree = std::make_unique<TREE>();
  block[0] = main_tree.get();
}

// A move in coordinate form ("e2e4") as from/to squares.
inline int SquareOf(const char *s) { return (s[1] - '1') * 8 + (s[0] - 'a'); }

class SearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeSearchTables();
    tree = block[0];
    tree->used = 1;
    tree->ply = 1;
    tree->thread_id = 0;
    tree->stop = 0;
    display_options = 0;
    search_depth = 0;
    search_time_limit = 60000;  // depth and node limits decide, not the clock
    search_nodes = 0;
    search_move = 0;
    last_pv = PATH{};
    last_value = last_mate_score = 0;
    thinking = pondering = puzzling = analyze_mode = booking = 0;
    abs_draw_score = 1;
    number_of_solutions = solution_type = 0;
    early_exit = 99;
    InitializeHashTables();
    InitializeKillers();
    tree->last[0] = tree->last[1] = tree->move_list;
  }
  void Fen(const char *fen) {
    SetBoardFromText(tree, fen, 0);
    ASSERT_EQ(PositionErrors(tree, 0, 0), 0) << fen;
    tree->position[1] = tree->position[0];
  }
  int IterateTo(int depth) {
    search_depth = depth;
    return Iterate(wtm, think, 0);
  }
  int BestMove() const { return tree->pv[0].path[1]; }
  bool BestMoveIs(const char *coordinates) const {
    int move = BestMove();
    return From(move) == SquareOf(coordinates) && To(move) == SquareOf(coordinates + 2);
  }

  TREE *tree = nullptr;
};
