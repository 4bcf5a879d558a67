// The material registry: a trie over ten material counters (white's pawns,
// knights, bishops, rooks and queens, then black's) whose leaves hold signed
// table ids; -id means the table holds the material with colours reversed.
#pragma once

#include "egtb/descriptors.h"

constexpr int TB_COUNTERS = 10;
constexpr int TB_TRIE_MEN = 4;  // men besides the kings that a path allows

const char *PchSetHalfCounters(int counters[5], const char *text);
void VSetCounters(int counters[TB_COUNTERS], const char *name);
// Builds the empty trie once per process.
void VCreateEmptyTbTable();
bool FRegisterHalf(int id, const int counters[TB_COUNTERS]);
bool FRegisterTb(const CTbDesc *table);
int IDescFindFromCounters(const int counters[TB_COUNTERS]);
// The registered id of a table name ("kqkr"), 0 when none. Nothing in the program calls it.
int IDescFindByName(const char *name);

bool FRegisteredExtent(int id, int side, int extent);
bool FRegistered(int id, int side);
inline bool FRegisteredFun(int id, int side) { return FRegistered(id, side); }
inline PfnCalcIndex PfnIndCalcFun(int id, int side) { return rgtbdDesc[id].index_fn[side]; }
