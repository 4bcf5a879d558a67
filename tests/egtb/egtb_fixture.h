// Shared set-up of the tablebase index tests: the enumeration tables built once
// per test process.
#pragma once

#include "egtb/enumerate.h"

struct EnumerationBuild {
  int bytes;  // what the build allocated
};

inline const EnumerationBuild &EnumerationTables() {
  static const EnumerationBuild build = [] {
    VInitEnumerations();
    return EnumerationBuild{cbEnumerations};
  }();
  return build;
}

inline int EnumerationBytesOfFreshBuild() { return EnumerationTables().bytes; }

#include <initializer_list>
#include <utility>

#include "egtb/index_types.h"

// Square lists of a table side: men given as {PIECE kind, square}, the n-th of
// a kind in its n-th slot.
struct SquareList {
  squaret sq[SQUARE_LIST_SIZE] = {};
  SquareList(squaret king, std::initializer_list<std::pair<int, squaret>> men) {
    int seen[6] = {};
    for (auto [kind, square] : men) sq[MenSlot(kind, seen[kind]++)] = square;
    sq[KING_SLOT] = king;
  }
  operator const squaret *() const { return sq; }
};

// Two square lists and the probe's two other arguments.
struct Probe {
  SquareList white, black;
  squaret ep = XX;
  int invert = 0;
  INDEX Call(PfnCalcIndex f) const { return f(white, black, ep, invert); }
};
