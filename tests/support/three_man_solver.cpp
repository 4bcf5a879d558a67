// A retrograde solver for king and one man against a bare king, by rounds of
// plies: a side to move mates in n when one move reaches a position lost in
// n - 1; it is mated in n when every move reaches a position won in at most
// n - 1 and one in exactly n - 1.
#include "support/three_man_solver.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "board/attacks.h"
#include "board/board.h"
#include "egtb/descriptors.h"
#include "egtb/enumerate.h"
#include "egtb/index.h"
#include "globals.h"
#include "support/emd_writer.h"

namespace {

// Fills distance tables for the five men by exhaustive rounds, then turns them into files in the
// project's own index order. ThreeManTables solves on first use and keeps the result;
// StoredSideBytes maps each legal position through the descriptor's index function to one byte,
// and the two writers save those bytes raw or compressed. Only White has a man, so White to move
// wins or draws and Black to move loses or draws. The pieces must be solved before the pawn, whose
// promotions read their finished tables.
constexpr int POSITIONS = 64 * 64 * 64;
// Packs three 6-bit squares: wk 4, bk 60, man 0 gives (4 * 64 + 60) * 64 = 20224. The layout must
// match ThreeManTable::At and the shifts in Solve.
inline int Key(int wk, int bk, int man) { return (wk * 64 + bk) * 64 + man; }
inline BITBOARD Bit(int s) { return BITBOARD{1} << s; }

BITBOARD ManAttacks(int kind, int s, BITBOARD occupied) {
  switch (kind) {
    case pawn: return pawn_attacks[white][s];
    case knight: return knight_attacks[s];
    case bishop: return BishopAttacks(s, occupied);
    case rook: return RookAttacks(s, occupied);
    default: return QueenAttacks(s, occupied);
  }
}

bool Adjacent(int a, int b) { return king_attacks[a] & Bit(b); }

bool Legal(int kind, int wtm, int wk, int bk, int man) {
  if (wk == bk || wk == man || bk == man || Adjacent(wk, bk)) return false;
  // Barring both end ranks also keeps man + 8 on the board in WhiteMoves.
  if (kind == pawn && (man < 8 || man > 55)) return false;
  // White to move: the black king must not stand in check.
  return !wtm || !(ManAttacks(kind, man, Bit(wk) | Bit(man)) & Bit(bk));
}

// White's moves, as children with black to move: in this table, or a
// promotion into the table of the new piece.
template <typename Child>
void WhiteMoves(int kind, int wk, int bk, int man, Child child) {
  const BITBOARD occupied = Bit(wk) | Bit(bk) | Bit(man);
  for (BITBOARD t = king_attacks[wk] & ~occupied; t; t &= t - 1) {
    const int to = LowestBit(t);
    if (!Adjacent(to, bk)) child(kind, to, bk, man);
  }
  if (kind != pawn) {
    for (BITBOARD t = ManAttacks(kind, man, occupied) & ~occupied; t; t &= t - 1)
      child(kind, wk, bk, LowestBit(t));
    return;
  }
  // Black has nothing but a king, so a pawn has no captures to generate.
  const int push = man + 8;
  if (occupied & Bit(push)) return;
  if (push >= 56) {
    for (int piece = knight; piece <= queen; piece++) child(piece, wk, bk, push);
    return;
  }
  child(pawn, wk, bk, push);
  // The square in between was found empty above, so only the far one is tested.
  if (man < 16 && !(occupied & Bit(man + 16))) child(pawn, wk, bk, man + 16);
}

// Black's king moves; capturing the man (a bare-king draw) gives man -1.
template <typename Child>
void BlackMoves(int kind, int wk, int bk, int man, Child child) {
  for (BITBOARD t = king_attacks[bk]; t; t &= t - 1) {
    const int to = LowestBit(t);
    // Tested before the capture, so a man guarded by its king cannot be taken.
    if (to == wk || Adjacent(to, wk)) continue;
    if (to == man) {
      child(to, -1);
      continue;
    }
    // The occupancy leaves out bk, so a line piece sees through the square the king leaves: with a
    // rook on e1 and the king on e4, e5 stays forbidden.
    if (!(ManAttacks(kind, man, Bit(wk) | Bit(man)) & Bit(to))) child(to, man);
  }
}

bool BlackInCheck(int kind, int wk, int bk, int man) {
  return ManAttacks(kind, man, Bit(wk) | Bit(man) | Bit(bk)) & Bit(bk);
}

void Solve(ThreeManTable &t, const std::vector<ThreeManTable> &solved) {
  const int kind = t.kind;
  // Whatever no round settles keeps this value, stalemates included.
  for (int wtm = 0; wtm < 2; wtm++) t.plies[wtm].assign(POSITIONS, DRAW);
  for (int wk = 0; wk < 64; wk++)
    for (int bk = 0; bk < 64; bk++)
      for (int man = 0; man < 64; man++)
        for (int wtm = 0; wtm < 2; wtm++)
          if (!Legal(kind, wtm, wk, bk, man)) t.plies[wtm][Key(wk, bk, man)] = ILLEGAL;
  // The distance after a white move: from the table being filled, or, after a promotion, from the
  // finished table of the new piece.
  auto blackValue = [&](int k, int wk, int bk, int man) {
    return k == kind ? t.plies[0][Key(wk, bk, man)] : solved[k].At(0, wk, bk, man);
  };
  // Odd rounds fill White to move from Black's table and even rounds the reverse, so one quiet
  // round proves nothing; two in a row mean neither side can add more.
  for (int n = 0, quiet = 0; quiet < 2; n++) {
    bool changed = false;
    for (int key = 0; key < POSITIONS; key++) {
      const int wk = key >> 12, bk = (key >> 6) & 63, man = key & 63;
      if (n % 2 == 1) {
        int8_t &v = t.plies[1][key];
        // Skips illegal positions and those settled in an earlier, shorter round, so the first
        // distance found stands.
        if (v != DRAW) continue;
        bool mates = false;
        WhiteMoves(kind, wk, bk, man,
                   [&](int k, int w, int b, int m) { mates |= blackValue(k, w, b, m) == n - 1; });
        if (mates) v = (int8_t)n, changed = true;
      } else {
        int8_t &v = t.plies[0][key];
        if (v != DRAW) continue;
        int moves = 0, longest = -1;
        bool escapes = false;
        BlackMoves(kind, wk, bk, man, [&](int to, int m) {
          moves++;
          const int w = m < 0 ? DRAW : t.plies[1][Key(wk, to, m)];
          // A capture or a reply not yet known to lose saves Black for this round; the position is
          // tried again two rounds later.
          if (w == DRAW || w > n - 1) escapes = true;
          longest = std::max(longest, w);
        });
        // Having no move is mate only in check, and that is settled in round 0. Otherwise the
        // longest defence decides: replies losing in 1 and 3 plies give 4.
        const bool mated =
            moves == 0 ? BlackInCheck(kind, wk, bk, man) && n == 0 : !escapes && longest == n - 1;
        if (mated) v = (int8_t)n, changed = true;
      }
    }
    quiet = changed ? 0 : quiet + 1;
  }
}

// The square list of the man's kind with the man in its first slot.
struct Lists {
  squaret w[SQUARE_LIST_SIZE] = {}, b[SQUARE_LIST_SIZE] = {};
  Lists(int kind, int wk, int bk, int man) {
    w[KING_SLOT] = wk, b[KING_SLOT] = bk, w[MenSlot(kind, 0)] = man;
  }
};

// The compressed names of a side, in the order discovery tries them.
std::string CompressedName(const std::string &table, int side, int form) {
  const std::string letters = side ? "nbb" : "nbw";
  switch (form) {
    case 0: return table + "." + letters + ".emd";
    case 1: return table + "_" + letters + ".emd";
    case 2: return table + "_" + letters + "_emd";
    default: return table + letters + ".emd";
  }
}

}  // namespace

const std::vector<ThreeManTable> &ThreeManTables() {
  static const std::vector<ThreeManTable> tables = [] {
    InitializeBoardTables();
    std::vector<ThreeManTable> t(6);
    // Both arguments of Solve refer to the same vector, which is never resized here, so the
    // references hold.
    for (int kind : {queen, rook, bishop, knight, pawn}) {
      t[kind].kind = kind;
      Solve(t[kind], t);
    }
    return t;
  }();
  return tables;
}

// Wins count down from 127 and losses up from -126, in whole moves: mate in 1 ply gives 126, in 3
// plies 125; mated now gives -126, in 2 plies -125. ILLEGAL must be filtered out by the caller.
int8_t StoredByte(int plies, bool toMoveWins) {
  if (plies == DRAW) return 0;
  return toMoveWins ? (int8_t)(127 - (plies + 1) / 2) : (int8_t)(plies / 2 - 126);
}

std::vector<int8_t> StoredSideBytes(int kind, int side) {
  VInitEnumerations();
  VInitDescriptors();
  const ThreeManTable &t = ThreeManTables()[kind];
  const CTbDesc &d = rgtbdDesc[kind];  // ids 1 to 5 are kpk to kqk
  // Indexes that no legal position reaches keep 0, the same byte as a draw.
  std::vector<int8_t> bytes(d.length[side], 0);
  // Several positions may share an index; seen lets the loop check that they all agree on the
  // byte.
  std::vector<bool> seen(d.length[side], false);
  const int wtm = side == 0;
  for (int wk = 0; wk < 64; wk++)
    for (int bk = 0; bk < 64; bk++)
      for (int man = 0; man < 64; man++) {
        const int plies = t.At(wtm, wk, bk, man);
        if (plies == ILLEGAL) continue;
        const Lists l(kind, wk, bk, man);
        const INDEX index = d.index_fn[side](l.w, l.b, XX, 0);
        const int8_t byte = StoredByte(plies, wtm);
        EXPECT_LT(index, bytes.size()) << d.name;
        // EXPECT_LT records a failure but goes on, so this keeps a bad index from writing outside
        // the vector.
        if (index >= bytes.size()) continue;
        EXPECT_TRUE(!seen[index] || bytes[index] == byte) << d.name << " index " << index;
        bytes[index] = byte;
        seen[index] = true;
      }
  return bytes;
}

void WriteThreeManFiles(const std::string &dir) {
  for (int kind = pawn; kind <= queen; kind++)
    for (int side = 0; side < 2; side++) {
      const std::vector<int8_t> bytes = StoredSideBytes(kind, side);
      const std::string path = dir + "/" + rgtbdDesc[kind].name + (side ? ".nbb" : ".nbw");
      FILE *f = fopen(path.c_str(), "wb");
      ASSERT_TRUE(f) << path;
      fwrite(bytes.data(), 1, bytes.size(), f);
      fclose(f);
    }
}

void WriteCompressedThreeManFiles(const std::string &dir) {
  int form = 0;
  for (int kind = pawn; kind <= queen; kind++)
    for (int side = 0; side < 2; side++) {
      const std::vector<int8_t> bytes = StoredSideBytes(kind, side);
      // The counter runs on across tables, so White's sides get forms 0 and 2 and Black's 1 and 3:
      // kpk.nbw.emd is followed by kpk_nbb.emd.
      WriteBytes(dir + "/" + CompressedName(rgtbdDesc[kind].name, side, form++ % 4),
                 EncodeEmd(std::vector<uint8_t>(bytes.begin(), bytes.end())));
    }
}
