// Test support: a retrograde solver of the five three-man tables (king and
// one man against a bare king) and the raw table files it writes through the
// project's own index functions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Distance to mate of one three-man position: plies until the side to move
// mates (odd) or is mated (even), or DRAW.
constexpr int DRAW = -1;
constexpr int ILLEGAL = -2;

struct ThreeManTable {
  int kind;  // PIECE of white's man, 1 pawn to 5 queen
  // [wtm][wk][bk][man]
  std::vector<int8_t> plies[2];
  int At(int wtm, int wk, int bk, int man) const { return plies[wtm][(wk * 64 + bk) * 64 + man]; }
};

// The solved tables, indexed by the man's PIECE number (1 to 5); solved once.
const std::vector<ThreeManTable> &ThreeManTables();

// The stored byte of a distance to mate.
int8_t StoredByte(int plies, bool toMoveWins);

// The bytes of both sides of one table, each of its stored length.
std::vector<int8_t> StoredSideBytes(int kind, int side);

// Writes the raw files of the five tables into dir.
void WriteThreeManFiles(const std::string &dir);
// Writes each side compressed, the ten sides under the four compressed
// names in turn.
void WriteCompressedThreeManFiles(const std::string &dir);
