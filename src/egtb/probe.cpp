// The engine's probe: the position's men into square lists, the table of its
// material, the index, the stored value and the search score.
#include "egtb/probe.h"

#include "egtb/cache.h"
#include "egtb/registry.h"
#include "globals.h"

namespace {

constexpr int MEN_OF_ONE_KIND = 3;  // slots per kind in a square list

// The colour's men into its square list and counters, highest square first;
// false when one kind has more men than the lists hold.
bool CollectMen(const POSITION &pos, int colour, squaret list[SQUARE_LIST_SIZE], int counters[5]) {
  for (int kind = pawn; kind <= queen; kind++) {
    int n = 0;
    for (BITBOARD men = pos.color[colour].pieces[kind]; men; n++) {
      if (n == MEN_OF_ONE_KIND) return false;
      const int square = HighestBit(men);
      men &= ~(BITBOARD{1} << square);
      list[MenSlot(kind, n)] = square;
    }
    counters[kind - pawn] = n;
  }
  return true;
}

// A value on the tablebase scale as a score of the side to move.
int SearchScore(int tb_value, int wtm) {
  if (tb_value > 0) return 2 * tb_value - 32766;
  if (tb_value < 0) return 2 * tb_value + 32764;
  return draw_score[wtm];
}

}  // namespace

int EGTBProbe(TREE *tree, int ply, int wtm, int *score) {
  const POSITION &pos = tree->pos;
  // Kings side by side have no king class: no index to read.
  if (king_attacks[pos.kingsq[white]] & (BITBOARD{1} << pos.kingsq[black])) return 0;
  squaret white_men[SQUARE_LIST_SIZE] = {}, black_men[SQUARE_LIST_SIZE] = {};
  int counters[TB_COUNTERS];
  if (!CollectMen(pos, white, white_men, counters) ||
      !CollectMen(pos, black, black_men, counters + 5))
    return 0;
  int id = IDescFindFromCounters(counters);
  if (!id) return 0;
  white_men[KING_SLOT] = pos.kingsq[white];
  black_men[KING_SLOT] = pos.kingsq[black];
  const bool invert = id < 0;
  const squaret *psqW = invert ? black_men : white_men;
  const squaret *psqB = invert ? white_men : black_men;
  const int side = invert ? wtm : !wtm;
  if (invert) id = -id;
  if (!FRegisteredFun(id, side)) return 0;
  const int ep = tree->position[ply].enpassant_target;
  const INDEX index = PfnIndCalcFun(id, side)(psqW, psqB, ep ? (squaret)ep : XX, invert);
  const int tb_value = L_TbtProbeTable(id, side, index);
  if (tb_value == TB_NO_VALUE) return 0;
  *score = SearchScore(tb_value, wtm);
  return 1;
}
