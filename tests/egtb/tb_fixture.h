// Test support: positions for the engine probe, and table directories set up
// once per test program (the solver's raw files and compressed copies).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "chess.h"

// A tree whose position holds the given men (signed PIECE codes, white
// positive) and the kings; the en passant target of ply 1 is ep (0 none).
TREE *PositionTree(int wk, int bk, std::initializer_list<std::pair<int, int>> men, int ep = 0);
// The same on a tree of the caller's.
void PlaceMen(TREE *tree, int wk, int bk, std::initializer_list<std::pair<int, int>> men,
              int ep = 0);

// Whether the kings and one man (signed PIECE code) stand legally with the
// given side to move.
bool LegalWithMan(int wtm, int wk, int bk, int piece, int square);

// Directories of the five three-man tables: raw files, and each side
// compressed under one of the four compressed names.
const std::string &RawThreeManDir();
const std::string &CompressedThreeManDir();

// Registers the tables of dir and hands the tablebase code a cache of bytes;
// returns IInitializeTb's result.
int UseTables(const std::string &dir, size_t bytes = 1 << 20);

// The engine probe's score, or NO_SCORE when the probe finds nothing.
constexpr int NO_SCORE = 1 << 20;
int ProbeScore(TREE *tree, int wtm);

// A file of size bytes, all zero except the given (offset, byte) pairs; sparse
// where nothing is written.
void SparseFile(const std::string &path, uint64_t size,
                std::initializer_list<std::pair<uint64_t, int>> bytes = {});
