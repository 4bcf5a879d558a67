// Pawn structure: the per-side pawn terms and the pawn facts (files with
// pawns, passed and candidate files, open files, king-shield defects) that
// the other terms read, cached per pawn structure.
#include "eval/evaltables.h"
#include "eval/evaluate.h"
#include "eval/pawnhash.h"

// Indexed by the defending side and the absolute rank of the enemy pawn. Against White's king a
// pawn on the third rank (index 2) costs 3, on the fifth 1, farther away 0.
static int pawn_defects[2][8] = {{0, 0, 0, 1, 2, 3, 0, 0}, {0, 0, 3, 2, 1, 0, 0, 0}};
// Indexed by phase, side and absolute rank, so Black's rows are White's reversed: a white
// candidate on its sixth rank gets 36 in the middlegame and 48 in the endgame.
static int passed_pawn_candidate[2][2][8] = {
    {{0, 0, 36, 16, 8, 4, 4, 0}, {0, 4, 4, 8, 16, 36, 0, 0}},
    {{0, 0, 48, 32, 16, 9, 9, 0}, {0, 9, 9, 16, 32, 48, 0, 0}},
};

namespace {

// Every square an own pawn stands on or can reach by safe single steps,
// seventh-rank squares excluded.
BITBOARD SafeAdvances(const TREE *tree, int side, BITBOARD own, BITBOARD enemy_pawns) {
  int enemy = !side;
  BITBOARD p_moves = 0;
  for (BITBOARD b = own; b; b &= b - 1) {
    int s = LowestBit(b);
    while (rankflip(side, Rank(s)) < RANK7) {
      p_moves |= set_mask[s];
      int t = s + direction[side];
      if (tree->all_pawns & set_mask[t]) break;
      // Looking up the enemy's pawn attacks from t gives the squares from which an own pawn would
      // defend t; the next line does the reverse for attackers. Equal numbers still let the pawn
      // pass.
      int defenders = CountBits(pawn_attacks[enemy][t] & own);
      int attackers = CountBits(pawn_attacks[side][t] & enemy_pawns);
      if (attackers > defenders) break;
      s = t;
    }
  }
  return p_moves;
}

// A pawn that can never be defended by a pawn nor advance to a square where
// it is defended at least as often as attacked.
bool IsWeak(int side, int sq, BITBOARD own, BITBOARD enemy_pawns, BITBOARD p_moves) {
  int enemy = !side;
  // The squares ahead may have been reached by any own pawn of this file, since p_moves is one set
  // for the whole side.
  BITBOARD ahead = (side ? plus8dir[sq] : minus8dir[sq]) & p_moves;
  for (; ahead; ahead &= ahead - 1) {
    int s2 = LowestBit(ahead);
    int defenders = CountBits(pawn_attacks[enemy][s2] & own);
    int attackers = CountBits(pawn_attacks[side][s2] & enemy_pawns);
    // An unattacked square without a defender does not count: at least one defending pawn is
    // required.
    if (defenders > 0 && defenders >= attackers) return false;
  }
  // Weak only if no own pawn stands on, or can reach, a square that defends this one.
  return !(pawn_attacks[enemy][sq] & p_moves);
}

// A pawn that is not passed but can advance, supported, until no enemy pawn
// stands in front of it or beside its path.
bool IsCandidate(const TREE *tree, int side, int sq, BITBOARD own, BITBOARD enemy_pawns,
                 BITBOARD p_moves) {
  int enemy = !side;
  if (file_mask[File(sq)] & enemy_pawns) return false;
  if (!(mask_pawn_isolated[sq] & own)) return false;
  if (pawn_attacks[side][sq] & enemy_pawns) return false;
  // These starting values make a pawn that is blocked at once fail the final test, since 1 <= 0 is
  // false.
  int helpers = 0, attackers = 1;
  int s = sq;
  while (rankflip(side, Rank(s)) < RANK7 && !(tree->all_pawns & set_mask[s + direction[side]])) {
    // Helpers are counted on p_moves, so a neighbour that can still come up counts as support,
    // while attackers are counted where they stand now.
    helpers = CountBits(pawn_attacks[enemy][s] & p_moves);
    attackers = CountBits(pawn_attacks[side][s] & enemy_pawns);
    if (attackers > 0) break;
    s += direction[side];
  }
  int next = s + direction[side];
  if (next < 0 || next > 63) return false;
  // The walk ended at a blocked, attacked or seventh-rank square. The pawn needs enough helpers
  // there and no enemy pawn able to stop it from the next square on.
  return attackers <= helpers && !(mask_pawn_passed[side][next] & enemy_pawns);
}

// A pawn on the sixth rank, blocked, that a neighbour can turn into a passer
// by a sacrifice.
bool IsHidden(const TREE *tree, int side, int sq, BITBOARD own, BITBOARD enemy_pawns) {
  if (rankflip(side, Rank(sq)) != RANK6) return false;
  // Example for White: pawns on a6 and b5 against a black pawn on a7, where pushing the b-pawn can
  // draw the a7 pawn off the file.
  if (!(enemy_pawns & set_mask[sq + direction[side]])) return false;
  int file = File(sq);
  int behind = sq - direction[side];
  // The file tests here and below stop behind + 1 and behind - 1 from wrapping round to the other
  // edge of the board.
  if (file != FILEH && (own & set_mask[behind + 1]) &&
      !(mask_hidden_right[side][file] & enemy_pawns))
    return true;
  if (file != FILEA && (own & set_mask[behind - 1]) &&
      !(mask_hidden_left[side][file] & enemy_pawns))
    return true;
  (void)tree;
  return false;
}

}  // namespace

// Must run for both sides on a freshly reset entry, because open_files and the scores accumulate.
// It may use pawns only: the result is cached under the pawn key, so a term that looked at a king
// or piece would be reused in positions where it is wrong.
void EvaluatePawns(TREE *tree, int side) {
  int enemy = !side;
  PAWN_HASH_ENTRY &ps = tree->pawn_score;
  BITBOARD own = Pawns(tree, side), enemy_pawns = Pawns(tree, enemy);
  ps.candidates[side] = ps.all[side] = ps.passed[side] = 0;
  for (BITBOARD b = own; b; b &= b - 1) ps.all[side] |= 1 << File(LowestBit(b));
  BITBOARD p_moves = SafeAdvances(tree, side, own, enemy_pawns);
  int mg = 0, eg = 0;
  for (BITBOARD b = own; b; b &= b - 1) {
    int sq = LowestBit(b), file = File(sq), rank = Rank(sq);
    // Each side clears the files it has pawns on, so after both runs only pawnless files remain
    // set.
    ps.open_files &= ~(1 << file);
    mg += pval[MG][side][sq];
    eg += pval[EG][side][sq];
    bool no_enemy_on_file = !(file_mask[file] & enemy_pawns);
    if (!(mask_pawn_isolated[sq] & own)) {
      mg -= pawn_isolated[MG];
      eg -= pawn_isolated[EG];
      // With no enemy pawn on the file the weakness is open to attack along it, which costs half
      // as much again.
      if (no_enemy_on_file) {
        mg -= pawn_isolated[MG] / 2;
        eg -= pawn_isolated[EG] / 2;
      }
    } else {
      // Weak, doubled and duo terms apply only to pawns that are not isolated, so an isolated pawn
      // is not charged twice.
      if (IsWeak(side, sq, own, enemy_pawns, p_moves)) {
        mg -= pawn_weak[MG];
        eg -= pawn_weak[EG];
        if (no_enemy_on_file) mg -= pawn_weak[MG] / 2;
      }
      // Charged per pawn, so a doubled pair pays twice.
      if (CountBits(file_mask[file] & own) > 1) {
        mg -= doubled_pawn_value[MG];
        eg -= doubled_pawn_value[EG];
      }
      if (mask_pawn_duo[sq] & own) {
        mg += pawn_duo[MG];
        eg += pawn_duo[EG];
      }
    }
    // Two pawns on one file set the same bit, so passed and candidates count files, not pawns.
    if (!(mask_pawn_passed[side][sq] & enemy_pawns)) {
      ps.passed[side] |= 1 << file;
    } else if (IsCandidate(tree, side, sq, own, enemy_pawns, p_moves)) {
      ps.candidates[side] |= 1 << file;
      mg += passed_pawn_candidate[MG][side][rank];
      eg += passed_pawn_candidate[EG][side][rank];
    }
    if (IsHidden(tree, side, sq, own, enemy_pawns)) {
      mg += passed_pawn_hidden[MG];
      eg += passed_pawn_hidden[EG];
    }
  }
  int n = islands[ps.all[side]];
  mg -= pawn_islands[MG][n];
  eg -= pawn_islands[EG][n];
  // A king shelter covers three files centred on the one given: FILEB rates a to c, FILEG rates f
  // to h. EvaluateKings later picks among the four by where the king is or may castle.
  ps.defects_q[side] = (unsigned char)EvaluateKingsFile(tree, FILEB, side);
  ps.defects_d[side] = (unsigned char)EvaluateKingsFile(tree, FILED, side);
  ps.defects_e[side] = (unsigned char)EvaluateKingsFile(tree, FILEE, side);
  ps.defects_k[side] = (unsigned char)EvaluateKingsFile(tree, FILEG, side);
  ps.score_mg += sign[side] * mg;
  ps.score_eg += sign[side] * eg;
}

// Rates the pawn shield on three neighbouring files; a higher count is worse. whichfile must lie
// between FILEB and FILEG so that both neighbours exist.
int EvaluateKingsFile(TREE *tree, int whichfile, int side) {
  int enemy = !side;
  BITBOARD own = Pawns(tree, side), enemy_pawns = Pawns(tree, enemy);
  int defects = 0;
  for (int f = whichfile - 1; f <= whichfile + 1; f++) {
    // A file without pawns is charged once as open, without the separate charges for each side's
    // missing pawn.
    if (!(file_mask[f] & tree->all_pawns)) {
      defects += open_file[f];
      continue;
    }
    // Takes the enemy pawn closest to this side's back rank. For White, a black pawn on g4 costs
    // 2, and an own pawn on g3 adds 1, so the file counts 3.
    BITBOARD theirs = file_mask[f] & enemy_pawns;
    if (theirs)
      defects += pawn_defects[side][Rank(side ? LowestBit(theirs) : HighestBit(theirs))];
    else
      defects += half_open_file[f] / 2;
    BITBOARD mine = file_mask[f] & own;
    if (!mine)
      defects += half_open_file[f];
    else if (!(mine & rank_mask[rankflip(side, RANK2)]))
      defects += (mine & rank_mask[rankflip(side, RANK3)]) ? 1 : 2;
  }
  return defects;
}

void EvaluatePawnStructure(TREE *tree) {
  PAWN_HASH_ENTRY &ps = tree->pawn_score;
  uint64_t key = tree->pos.pawn_hash_key;
  // The thread's own entry is tried first, then the shared table, and only then is the structure
  // computed. A successful probe overwrites ps.
  if (ps.key != key && !PawnHashProbe(key, &ps)) {
    // The reset matters: EvaluatePawns adds to the scores and clears bits in open_files, so old
    // contents would leak into the new entry.
    ps = PAWN_HASH_ENTRY{};
    ps.key = key;
    ps.open_files = 0xFF;
    EvaluatePawns(tree, black);
    EvaluatePawns(tree, white);
    PawnHashStore(&ps);
  }
  // Needed on hits as well, since the caller's totals do not yet hold these scores.
  tree->score_mg += ps.score_mg;
  tree->score_eg += ps.score_eg;
}
