// Enumeration tables of the tablebase index functions and the man enumerators
// that number the side to move's men together with the two kings.
//
// The numbering is the table files' format: a king pair and its men map to a
// dense number through per-king-class base offsets and square-rank tables.
// VInitEnumerations builds the tables once; afterwards they are read-only and
// every search thread reads them without locks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "egtb/index_types.h"

// Man kinds of the enumerators ("pPNBRQ"): kind 0 is a pawn of the side not to
// move, which may attack the other king; kinds 1 to 5 are the PIECE numbers.
constexpr int MAN_KINDS = 6;
constexpr int MAN_OTHER_PAWN = 0;
constexpr int MAN_PAWN = 1;

constexpr int HALF_KING_CLASSES = 1806;  // king classes of the tables with pawns
constexpr int TRI_KING_CLASSES = 462;    // and of the pawnless tables
constexpr int16_t NOT_CANONICAL = 4000;  // a king pair that is not a king class
constexpr uint8_t NO_RANK = 255;         // a square the man may not stand on

// clang-format off
constexpr std::array<uint8_t, 64> rgfTriangle = {  // a1 b1 c1 d1 b2 c2 d2 c3 d3 d4
  1, 1, 1, 1, 0, 0, 0, 0,
  0, 1, 1, 1, 0, 0, 0, 0,
  0, 0, 1, 1, 0, 0, 0, 0,
  0, 0, 0, 1, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0,
};
// clang-format on
constexpr std::array<int, 2> rgsqReflectInvertMask = {0, 56};

namespace enumeration_detail {
constexpr int File(int s) { return s & 7; }
constexpr int Rank(int s) { return s >> 3; }
constexpr bool Neighbours(int a, int b) {
  int df = File(a) - File(b), dr = Rank(a) - Rank(b);
  return df >= -1 && df <= 1 && dr >= -1 && dr <= 1;
}
template <typename F>
constexpr std::array<int, 64> SquareTable(F f) {
  std::array<int, 64> t{};
  for (int s = 0; s < 64; s++) t[s] = f(s);
  return t;
}
template <typename F>
constexpr std::array<uint8_t, 64> SquareFlags(F f) {
  std::array<uint8_t, 64> t{};
  for (int s = 0; s < 64; s++) t[s] = f(s) ? 1 : 0;
  return t;
}
// Classes numbered in ascending order of k1*64 + k2 among the canonical pairs.
template <typename F>
constexpr std::array<std::array<int16_t, 64>, 64> KingClasses(F canonical) {
  std::array<std::array<int16_t, 64>, 64> t{};
  int16_t next = 0;
  for (int k1 = 0; k1 < 64; k1++)
    for (int k2 = 0; k2 < 64; k2++)
      t[k1][k2] = k1 != k2 && !Neighbours(k1, k2) && canonical(k1, k2) ? next++ : NOT_CANONICAL;
  return t;
}
}  // namespace enumeration_detail

// Reflections that bring a position into its canonical orientation.
constexpr auto rgsqReflectXY =
    enumeration_detail::SquareTable([](int s) { return (s & 7) * 8 + (s >> 3); });
constexpr auto rgsqReflectMaskY =
    enumeration_detail::SquareTable([](int s) { return (s & 7) >= 4 ? 7 : 0; });
constexpr auto rgsqReflectMaskYandX = enumeration_detail::SquareTable(
    [](int s) { return ((s & 7) >= 4 ? 7 : 0) | ((s >> 3) >= 4 ? 56 : 0); });
constexpr auto rgfNotDiagonal =
    enumeration_detail::SquareFlags([](int s) { return (s >> 3) != (s & 7); });
constexpr auto rgfInLargeTriangle =
    enumeration_detail::SquareFlags([](int s) { return (s >> 3) <= (s & 7); });

// King classes [k1][k2], k1 the king of the side to move. With pawns k1 stands
// on files a to d; pawnless k1 is in the triangle a1-d1-d4, and on its diagonal
// k2 has rank <= file.
constexpr auto rgsHalfKings =
    enumeration_detail::KingClasses([](int k1, int) { return (k1 & 7) < 4; });
constexpr auto rgsTriKings = enumeration_detail::KingClasses([](int k1, int k2) {
  return rgfTriangle[k1] && (rgfNotDiagonal[k1] || rgfInLargeTriangle[k2]);
});

// Square-rank tables [k*64 + s] per man kind (the rank of s among the squares
// allowed with the other king on k, NO_RANK if none) and their counts.
extern uint8_t *rgprgsqPiece[MAN_KINDS];
extern uint8_t rgcLegal[MAN_KINDS][64];

// Base offsets per king class and enumeration totals per combination of kinds;
// pairs [i][j] with i >= j, triples [i][j][k] with i >= j >= k.
extern uint32_t *rgprgulSinglePawnPresent[MAN_KINDS];
extern uint32_t *rgprgulSinglePawnless[MAN_KINDS];
extern uint32_t *rgprgulPairPawnPresent[MAN_KINDS][MAN_KINDS];
extern uint32_t *rgprgulPairPawnless[MAN_KINDS][MAN_KINDS];
extern uint32_t *rgprgulTriplePawnPresent[MAN_KINDS][MAN_KINDS][MAN_KINDS];
extern uint32_t *rgprgulTriplePawnless[MAN_KINDS][MAN_KINDS][MAN_KINDS];
extern uint32_t rgcSinglePawnPresent[MAN_KINDS];
extern uint32_t rgcSinglePawnless[MAN_KINDS];
extern uint32_t rgcPairPawnPresent[MAN_KINDS][MAN_KINDS];
extern uint32_t rgcPairPawnless[MAN_KINDS][MAN_KINDS];
extern uint32_t rgcTriplePawnPresent[MAN_KINDS][MAN_KINDS][MAN_KINDS];
extern uint32_t rgcTriplePawnless[MAN_KINDS][MAN_KINDS][MAN_KINDS];

extern int cbAllocated;     // bytes handed out by PvMalloc
extern int cbEnumerations;  // bytes the enumeration tables took when built

// The counting allocator of the tablebase code; ends the process when the heap
// is exhausted.
void *PvMalloc(size_t size);
// Builds every table above once per process; later calls return at once.
void VInitEnumerations();
void VInitSquaresTable(int kind, uint8_t *ranks, uint8_t *counts);
void VInitSingle(uint32_t *bases, const std::array<std::array<int16_t, 64>, 64> &classes,
                 const uint8_t *counts, const uint8_t *ranks, uint32_t *total);
void VInitPair(uint32_t *bases, const std::array<std::array<int16_t, 64>, 64> &classes,
               const uint8_t *counts1, const uint8_t *ranks1, const uint8_t *counts2,
               const uint8_t *ranks2, uint32_t *total);
void VInitTriple(uint32_t *bases, const std::array<std::array<int16_t, 64>, 64> &classes,
                 const uint8_t *counts1, const uint8_t *ranks1, const uint8_t *counts2,
                 const uint8_t *ranks2, const uint8_t *counts3, const uint8_t *ranks3,
                 uint32_t *total);

namespace enumeration_detail {
constexpr uint32_t Choose2(uint32_t n) { return n * (n - 1) / 2; }
constexpr uint32_t Choose3(uint32_t n) { return n * (n - 1) * (n - 2) / 6; }

// One man kind judged against the other king k2, with k1's square taken out:
// Open() the squares the man may take, Reduced(s) the number of square s.
template <int kind>
struct ManSquares {
  const uint8_t *ranks;
  uint32_t k1Allowed, k1;
  ManSquares(squaret k1Square, squaret k2)
      : ranks(rgprgsqPiece[kind] + k2 * 64), k1Allowed(ranks[k1Square] != NO_RANK), k1(k1Square) {}
  uint32_t Open(squaret k2) const { return rgcLegal[kind][k2] - k1Allowed; }
  uint32_t Reduced(squaret s) const { return ranks[s] - (k1Allowed & (k1 < s)); }
};

template <bool fPawns>
inline uint32_t KingClass(squaret k1, squaret k2) {
  return fPawns ? rgsHalfKings[k1][k2] : rgsTriKings[k1][k2];
}
// Instances with fInvert and a pawn kind number the board turned top to bottom.
template <bool fInvert, int... kinds>
constexpr squaret FlipMask() {
  return fInvert && ((kinds <= MAN_PAWN) || ...) ? 56 : 0;
}
template <typename T>
inline void Order(T &a, T &b) {
  if (b < a) {
    T t = a;
    a = b;
    b = t;
  }
}
}  // namespace enumeration_detail

template <int kind, bool fPawns, bool fInvert>
struct TEnumerate1 {
  static uint32_t Index(squaret k1, squaret square, squaret k2) {
    using namespace enumeration_detail;
    constexpr squaret flip = FlipMask<fInvert, kind>();
    k1 ^= flip, k2 ^= flip, square ^= flip;
    const uint32_t *bases = fPawns ? rgprgulSinglePawnPresent[kind] : rgprgulSinglePawnless[kind];
    const ManSquares<kind> man(k1, k2);
    return bases[KingClass<fPawns>(k1, k2)] + man.Reduced(square);
  }
};

template <int kind1, int kind2, bool fPawns, bool fInvert>
struct TEnumerate2 {
  static uint32_t Index(squaret k1, squaret square1, squaret square2, squaret k2) {
    using namespace enumeration_detail;
    constexpr squaret flip = FlipMask<fInvert, kind1, kind2>();
    k1 ^= flip, k2 ^= flip, square1 ^= flip, square2 ^= flip;
    const uint32_t *bases =
        fPawns ? rgprgulPairPawnPresent[kind1][kind2] : rgprgulPairPawnless[kind1][kind2];
    const ManSquares<kind1> first(k1, k2);
    uint32_t number;
    if constexpr (kind1 == kind2) {
      Order(square1, square2);
      number = first.Reduced(square1) + Choose2(first.Reduced(square2));
    } else {
      const ManSquares<kind2> second(k1, k2);
      number = first.Reduced(square1) * second.Open(k2) + second.Reduced(square2);
    }
    return bases[KingClass<fPawns>(k1, k2)] + number;
  }
};

template <int kind1, int kind2, int kind3, bool fPawns, bool fInvert>
struct TEnumerate3 {
  static uint32_t Index(squaret k1, squaret square1, squaret square2, squaret square3, squaret k2) {
    using namespace enumeration_detail;
    constexpr squaret flip = FlipMask<fInvert, kind1, kind2, kind3>();
    k1 ^= flip, k2 ^= flip, square1 ^= flip, square2 ^= flip, square3 ^= flip;
    const uint32_t *bases = fPawns ? rgprgulTriplePawnPresent[kind1][kind2][kind3]
                                   : rgprgulTriplePawnless[kind1][kind2][kind3];
    uint32_t number;
    if constexpr (kind1 == kind2 && kind2 == kind3) {
      const ManSquares<kind1> men(k1, k2);
      Order(square1, square2), Order(square2, square3), Order(square1, square2);
      number = men.Reduced(square1) + Choose2(men.Reduced(square2)) + Choose3(men.Reduced(square3));
    } else if constexpr (kind1 == kind2) {
      const ManSquares<kind1> pair(k1, k2);
      const ManSquares<kind3> single(k1, k2);
      Order(square1, square2);
      number = (pair.Reduced(square1) + Choose2(pair.Reduced(square2))) * single.Open(k2) +
               single.Reduced(square3);
    } else if constexpr (kind2 == kind3) {
      const ManSquares<kind1> single(k1, k2);
      const ManSquares<kind2> pair(k1, k2);
      Order(square2, square3);
      number = (pair.Reduced(square2) + Choose2(pair.Reduced(square3))) * single.Open(k2) +
               single.Reduced(square1);
    } else {
      const ManSquares<kind1> first(k1, k2);
      const ManSquares<kind2> second(k1, k2);
      const ManSquares<kind3> third(k1, k2);
      number =
          (first.Reduced(square1) * second.Open(k2) + second.Reduced(square2)) * third.Open(k2) +
          third.Reduced(square3);
    }
    return bases[KingClass<fPawns>(k1, k2)] + number;
  }
};
