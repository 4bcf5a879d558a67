// Test support: the positions of a table's material, their legality, and scans
// of an index function over them.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "board/attacks.h"
#include "board/board.h"
#include "egtb/index_types.h"
#include "egtb_fixture.h"
#include "globals.h"

// The men of a table: the two kings first (white, black), then white's and
// black's other men in the order of the table's name.
struct Material {
  int count = 2;
  int kind[6] = {6, 6};
  bool white[6] = {true, false};

  explicit Material(const char *name) {
    bool isWhite = true;
    for (const char *c = name + 1; *c; c++) {
      if (*c == 'k') {
        isWhite = false;
        continue;
      }
      kind[count] = *c == 'p' ? 1 : *c == 'n' ? 2 : *c == 'b' ? 3 : *c == 'r' ? 4 : 5;
      white[count++] = isWhite;
    }
  }
  // Whether men i and j are interchangeable (the scan then takes them in order).
  bool Alike(int i, int j) const { return kind[i] == kind[j] && white[i] == white[j]; }
};

// One position of a table's material: squares in the order of Material.
struct TablePosition {
  squaret sq[6];
  squaret ep = XX;
};

inline void InitializeAttacks() {
  static const bool done = [] {
    InitializeBoardTables();
    return true;
  }();
  (void)done;
}

// Whether the side not to move is in check, kings adjacent included.
inline bool OtherKingAttacked(const Material &m, const squaret *sq, bool whiteToMove) {
  BITBOARD occupied = 0;
  for (int i = 0; i < m.count; i++) occupied |= uint64_t{1} << sq[i];
  const int king = sq[whiteToMove ? 1 : 0];
  for (int i = 0; i < m.count; i++) {
    if (m.white[i] != whiteToMove) continue;
    const int s = sq[i];
    BITBOARD reach = 0;
    switch (m.kind[i]) {
      case 1: reach = pawn_attacks[whiteToMove ? white : black][s]; break;
      case 2: reach = knight_attacks[s]; break;
      case 3: reach = BishopAttacks(s, occupied); break;
      case 4: reach = RookAttacks(s, occupied); break;
      case 5: reach = QueenAttacks(s, occupied); break;
      default: reach = king_attacks[s]; break;
    }
    if (reach & (uint64_t{1} << king)) return true;
  }
  return false;
}

inline Probe ProbeOf(const Material &m, const TablePosition &p) {
  Probe probe{SquareList(p.sq[0], {}), SquareList(p.sq[1], {})};
  int seen[2][6] = {};
  for (int i = 2; i < m.count; i++) {
    SquareList &list = m.white[i] ? probe.white : probe.black;
    list.sq[MenSlot(m.kind[i], seen[m.white[i]][m.kind[i]]++)] = p.sq[i];
  }
  probe.ep = p.ep;
  return probe;
}

// Calls take(target) for each en passant capture the side to move has: a pawn
// of the other side on its fourth rank, the two squares behind it empty, a
// pawn of the side to move beside it.
template <typename Take>
void ForEachEnPassant(const Material &m, const TablePosition &p, bool whiteToMove, uint64_t used,
                      Take take) {
  for (int i = 2; i < m.count; i++) {
    if (m.kind[i] != 1 || m.white[i] == whiteToMove) continue;
    const squaret s = p.sq[i];
    if ((s >> 3) != (whiteToMove ? 4u : 3u)) continue;
    const squaret ep = whiteToMove ? s + 8 : s - 8, origin = whiteToMove ? s + 16 : s - 16;
    if (used & ((uint64_t{1} << ep) | (uint64_t{1} << origin))) continue;
    bool capturer = false;
    for (int j = 2; j < m.count; j++)
      if (m.kind[j] == 1 && m.white[j] == whiteToMove && (p.sq[j] >> 3) == (s >> 3) &&
          (p.sq[j] + 1 == s || p.sq[j] == s + 1))
        capturer = true;
    if (capturer) take(ep);
  }
}

// Calls visit(position) for every legal position of the material with the given
// side to move, the kings on the given squares (or anywhere when king < 0), and
// once more for each en passant capture the side to move has.
// Men other than the kings stand only on the squares of allowed.
template <typename Visit>
void ForEachLegalPosition(const Material &m, bool whiteToMove, int whiteKing, int blackKing,
                          Visit visit, uint64_t allowed = ~uint64_t{0}) {
  InitializeAttacks();
  TablePosition p;
  uint64_t used = 0;
  auto enPassants = [&] {
    ForEachEnPassant(m, p, whiteToMove, used, [&](squaret ep) {
      p.ep = ep;
      visit(p);
      p.ep = XX;
    });
  };
  auto place = [&](auto &self, int i) -> void {
    if (i == m.count) {
      if (OtherKingAttacked(m, p.sq, whiteToMove)) return;
      visit(p);
      enPassants();
      return;
    }
    const int fixed = i == 0 ? whiteKing : i == 1 ? blackKing : -1;
    squaret first = m.kind[i] == 1 ? 8 : 0, last = m.kind[i] == 1 ? 55 : 63;
    if (fixed >= 0) first = last = (squaret)fixed;
    if (i > 2 && m.Alike(i, i - 1)) first = std::max(first, p.sq[i - 1] + 1);
    for (squaret s = first; s <= last; s++) {
      if (used & (uint64_t{1} << s)) continue;
      if (i >= 2 && !(allowed & (uint64_t{1} << s))) continue;
      p.sq[i] = s;
      used |= uint64_t{1} << s;
      self(self, i + 1);
      used &= ~(uint64_t{1} << s);
    }
  };
  place(place, 0);
}

// The lowest code among a position's symmetry images: the mirror in the line
// between the d- and e-files with pawns, all eight reflections without.
inline uint64_t CanonicalCode(const Material &m, const TablePosition &p, bool pawns) {
  uint64_t best = UINT64_MAX;
  for (int t = 0; t < (pawns ? 2 : 8); t++) {
    auto image = [&](squaret s) {
      if (t & 1) s ^= 7;
      if (t & 2) s ^= 56;
      if (t & 4) s = (s & 7) * 8 + (s >> 3);
      return s;
    };
    squaret sq[6];
    for (int i = 0; i < m.count; i++) sq[i] = image(p.sq[i]);
    for (int i = 3; i < m.count; i++)  // like men in ascending order
      for (int j = i; j > 2 && m.Alike(j, j - 1) && sq[j] < sq[j - 1]; j--)
        std::swap(sq[j], sq[j - 1]);
    uint64_t code = p.ep == XX ? 127 : image(p.ep);
    for (int i = 0; i < m.count; i++) code = code << 6 | sq[i];
    if (code < best) best = code;
  }
  return best;
}

inline bool HasPawns(const Material &m) {
  for (int i = 2; i < m.count; i++)
    if (m.kind[i] == 1) return true;
  return false;
}

// A random legal position of the material with the given side to move (the
// kings anywhere), with an en passant square when one is open and chance says so.
template <typename Random>
TablePosition RandomLegalPosition(const Material &m, bool whiteToMove, Random &random) {
  InitializeAttacks();
  for (;;) {
    TablePosition p;
    uint64_t used = 0;
    for (int i = 0; i < m.count; i++) {
      const bool pawn = m.kind[i] == 1;
      squaret s;
      do s = pawn ? 8 + random() % 48 : random() % 64;
      while (used & (uint64_t{1} << s));
      p.sq[i] = s;
      used |= uint64_t{1} << s;
    }
    if (OtherKingAttacked(m, p.sq, whiteToMove)) continue;
    std::vector<squaret> targets;
    ForEachEnPassant(m, p, whiteToMove, used, [&](squaret ep) { targets.push_back(ep); });
    if (!targets.empty() && random() % 2) p.ep = targets[random() % targets.size()];
    return p;
  }
}
