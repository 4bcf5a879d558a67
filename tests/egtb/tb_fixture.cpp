/*
 * Builds positions by hand for the tablebase probe and prepares table directories, each filled
 * once per test program. PositionTree and LegalWithMan share one static tree, so a later call to
 * either replaces the position an earlier caller still points at; a test that needs two positions
 * at once calls PlaceMen on its own tree. UseTables selects the directory that later ProbeScore
 * calls read.
 */
#include "tb_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "board/attacks.h"
#include "egtb/descriptors.h"
#include "egtb/probe.h"
#include "support/emd_writer.h"
#include "support/program.h"
#include "support/three_man_solver.h"

TREE *PositionTree(int wk, int bk, std::initializer_list<std::pair<int, int>> men, int ep) {
  static TREE *tree = new TREE();
  PlaceMen(tree, wk, bk, men, ep);
  return tree;
}

void PlaceMen(TREE *tree, int wk, int bk, std::initializer_list<std::pair<int, int>> men, int ep) {
  memset(&tree->pos, 0, sizeof(tree->pos));
  tree->pos.kingsq[white] = wk, tree->pos.kingsq[black] = bk;
  tree->pos.color[white].pieces[king] = BITBOARD{1} << wk;
  tree->pos.color[black].pieces[king] = BITBOARD{1} << bk;
  // The two kings are counted here, so men must not list them again, and each man needs a square
  // of its own: two on one square would count twice.
  tree->pos.total_all_pieces = 2;
  for (auto [piece, square] : men) {
    tree->pos.color[piece > 0 ? white : black].pieces[abs(piece)] |= BITBOARD{1} << square;
    tree->pos.total_all_pieces++;
  }
  POSITION &p = tree->pos;
  for (int c = 0; c < 2; c++) {
    p.color[c].pieces[occupied] = 0;
    for (int k = pawn; k <= king; k++) p.color[c].pieces[occupied] |= p.color[c].pieces[k];
  }
  p.rooks_queens = p.color[white].pieces[rook] | p.color[white].pieces[queen] |
                   p.color[black].pieces[rook] | p.color[black].pieces[queen];
  p.bishops_queens = p.color[white].pieces[bishop] | p.color[white].pieces[queen] |
                     p.color[black].pieces[bishop] | p.color[black].pieces[queen];
  // The tree may be reused, so a target left by an earlier call has to go. Ply 1 is the ply
  // ProbeScore probes.
  for (int ply = 0; ply < MAXPLY; ply++) tree->position[ply].enpassant_target = 0;
  tree->position[1].enpassant_target = (unsigned char)ep;
}

bool LegalWithMan(int wtm, int wk, int bk, int piece, int square) {
  if (wk == bk || wk == square || bk == square || (king_attacks[wk] & (BITBOARD{1} << bk)))
    return false;
  if (abs(piece) == pawn && (square < 8 || square > 55)) return false;
  TREE *tree = PositionTree(wk, bk, {{piece, square}});
  // The side that has just moved may not be in check: with wtm 1, Black's king is tested for
  // attack by White.
  return !Attacked(tree, tree->pos.kingsq[wtm ? black : white], wtm);
}

namespace {

// A directory that Write fills once per test program.
template <void (*Write)(const std::string &)>
const std::string &WrittenOnce() {
  static TempDir dir;
  // The initialiser of a static runs once, so later calls skip Write. Each Write function gets its
  // own instantiation, and with it its own directory.
  static const bool written = (Write(dir.path()), true);
  (void)written;
  return dir.path();
}

}  // namespace

const std::string &RawThreeManDir() { return WrittenOnce<WriteThreeManFiles>(); }

const std::string &CompressedThreeManDir() { return WrittenOnce<WriteCompressedThreeManFiles>(); }

int UseTables(const std::string &dir, size_t bytes) {
  static std::vector<unsigned char> cache;
  const int men = IInitializeTb(dir.c_str());
  // At least one byte is allocated, so data() is a real address even when bytes is 0; the size
  // passed on stays 0.
  cache.assign(std::max<size_t>(bytes, 1), 0);
  FTbSetCacheSize(cache.data(), bytes);
  return men;
}

int ProbeScore(TREE *tree, int wtm) {
  int score = NO_SCORE;
  return EGTBProbe(tree, 1, wtm, &score) ? score : NO_SCORE;
}

void SparseFile(const std::string &path, uint64_t size,
                std::initializer_list<std::pair<uint64_t, int>> bytes) {
  FILE *f = fopen(path.c_str(), "wb");
  ASSERT_TRUE(f) << path;
  // The length is set first; bytes never written then read as zero.
  ASSERT_EQ(ftruncate(fileno(f), (off_t)size), 0) << path;
  for (auto [offset, byte] : bytes) {
    const unsigned char b = (unsigned char)byte;
    ASSERT_EQ(pwrite(fileno(f), &b, 1, (off_t)offset), 1) << path;
  }
  fclose(f);
}
