// Test support: every table of three to six men with its two index functions.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "egtb/index.h"

// Lists the tables of a given number of men, each name stored with the index functions for White
// and for Black to move. The piece kinds are template arguments, so TablesOfMen walks them through
// StaticFor, which hands each kind from 1 to 5 to a lambda as a compile-time constant. Add then
// takes the functions from the table class, and Name spells the matching file name.
struct TableFunctions {
  std::string name;
  PfnCalcIndex side[2];
  bool colourSymmetric;
};

namespace all_tables_detail {

template <int n, typename F>
void StaticFor(F f) {
  [&]<int... i>(std::integer_sequence<int, i...>) {
    (f(std::integral_constant<int, i + 1>{}), ...);
  }
  (std::make_integer_sequence<int, n>{});
}

// Kinds 1 to 5 select p, n, b, r and q, so {5, 1} against {4} gives kqpkr.
inline std::string Name(std::initializer_list<int> white, std::initializer_list<int> black) {
  std::string name = "k";
  for (int kind : white) name += " pnbrq"[kind];
  name += "k";
  for (int kind : black) name += " pnbrq"[kind];
  return name;
}

template <typename T>
void Add(std::vector<TableFunctions> &tables, std::string name, bool symmetric,
         PfnCalcIndex black = T::IndCalcB) {
  tables.push_back({std::move(name), {T::IndCalcW, black}, symmetric});
}

}  // namespace all_tables_detail

// Tables of n men (3 to 6), both colour orders of a material only once.
inline std::vector<TableFunctions> TablesOfMen(int n) {
  using namespace all_tables_detail;
  std::vector<TableFunctions> t;
  StaticFor<5>([&](auto x) {
    if (n == 3) Add<T21<x>>(t, Name({x}, {}), false);
    StaticFor<5>([&](auto y) {
      if constexpr (y <= x) {
        if (n == 4) Add<T22<x, y>>(t, Name({x}, {y}), x == y && x > 1);
        if (n == 4) Add<T31<x, y>>(t, Name({x, y}, {}), false);
        StaticFor<5>([&](auto z) {
          if (n == 5) Add<T32<x, y, z>>(t, Name({x, y}, {z}), false);
          if constexpr (z <= y)
            if (n == 5) Add<T41<x, y, z>>(t, Name({x, y, z}, {}), false);
          StaticFor<5>([&](auto w) {
            // Each pair has its higher kind first, and the white pair must not rank below the
            // black one: kqpkrr is added, krrkqp is not.
            if constexpr (w <= z && (x > z || (x == z && y >= w))) {
              if (n != 6) return;
              if constexpr (x == z && y == w && y == 1)
                Add<T33<x, y, z, w>>(t, Name({x, y}, {z, w}), true, T33<x, y, z, w>::IndCalcBF);
              else
                Add<T33<x, y, z, w>>(t, Name({x, y}, {z, w}), x == z && y == w);
            }
            if constexpr (z <= y)
              if (n == 6) Add<T42<x, y, z, w>>(t, Name({x, y, z}, {w}), false);
          });
        });
      }
    });
  });
  return t;
}
