// The personality table: the tunable search and evaluation settings by row
// number, listed, changed, saved to and loaded from a personality file.
#pragma once

#include <array>

// Kinds of row.
enum PERSONALITY_TYPE {
  PT_HEADER = 0,        // a section header, no value
  PT_INT = 1,           // one int
  PT_PAIR = 2,          // middlegame/endgame pair
  PT_PIECE_SQUARE = 3,  // piece/square table [phase][side][64]
  PT_SQUARES = 4,       // table [side][64]
  PT_ROOK_FILES = 5,    // rook open-file table [phase][9][8]
  PT_RANKS = 6,         // per-rank table [phase][side][8]
  PT_ISLANDS = 7,       // island table [phase][5]
  PT_ARRAY = 8,         // a plain int array
};

struct personality_term {
  const char *description;  // null for an empty row
  int type;                 // PERSONALITY_TYPE
  int size;                 // number of values; 0 for a single value
  int *value;               // first int of the setting; null for a header or empty row
};

constexpr int PERSONALITY_ROWS = 256;
extern const std::array<personality_term, PERSONALITY_ROWS> personality_packet;

// The whole table, to standard output.
void PersonalityList();

// The listing layouts; each prints to standard output.
void DisplayType3(const int *mg, const int *eg);
void DisplayType4(const int *table);
void DisplayType5(const int *mg, const int *eg, int count);
void DisplayType6(const int *mg, const int *eg);
void DisplayType7(const int *mg, const int *eg);
void DisplayType8(const int *values);
