// Shared set-up of the board tests: the tables built once, a main tree, FEN
// set-up from one string, and move-tree counters.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "board/board.h"

inline TREE *BoardTree() {
  static TREE *tree = [] {
    InitializeBoardTables();
    TREE *t = new TREE();
    block[0] = t;
    InitializeChessBoard(t);
    return t;
  }();
  return tree;
}

// Sets up fen on the main tree, with ply 1 holding the game state as the search
// sees it; returns the text printed meanwhile.
inline std::string SetFen(const std::string &fen, TREE *tree = BoardTree()) {
  testing::internal::CaptureStdout();
  SetBoardFromText(tree, fen.c_str(), 0);
  tree->position[1] = tree->position[0];
  return testing::internal::GetCapturedStdout();
}

inline std::vector<int> PseudoLegalMoves(TREE *tree, int ply, int side) {
  int moves[MAX_MOVES];
  int *end = GenerateCaptures(tree, ply, side, moves);
  end = GenerateNoncaptures(tree, ply, side, end);
  return std::vector<int>(moves, end);
}

inline std::vector<int> LegalMoves(TREE *tree, int ply, int side) {
  std::vector<int> legal;
  for (int m : PseudoLegalMoves(tree, ply, side)) {
    MakeMove(tree, ply, m, side);
    if (!Attacked(tree, tree->pos.kingsq[side], !side)) legal.push_back(m);
    UnmakeMove(tree, ply, m, side);
  }
  return legal;
}

inline uint64_t Perft(TREE *tree, int depth, int ply, int side) {
  int moves[MAX_MOVES];
  int *end = GenerateCaptures(tree, ply, side, moves);
  end = GenerateNoncaptures(tree, ply, side, end);
  uint64_t total = 0;
  for (int *m = moves; m < end; m++) {
    MakeMove(tree, ply, *m, side);
    if (!Attacked(tree, tree->pos.kingsq[side], !side))
      total += depth > 1 ? Perft(tree, depth - 1, ply + 1, !side) : 1;
    UnmakeMove(tree, ply, *m, side);
  }
  return total;
}

// Splits "FEN ;D1 20 ;D2 400" records of the perft suite.
struct PERFT_CASE {
  std::string fen;
  std::vector<uint64_t> counts;  // counts[d-1] for depth d
};

std::vector<PERFT_CASE> ReadPerftFile(const std::string &path);
