// Passed pawns (scored outside the pawn hash: their value depends on pieces
// and kings) and the pawn races of endings where one side has no pieces.
#include "eval/evaltables.h"
#include "eval/evaluate.h"

namespace {

// 0 on the side's second and third ranks, then 2, 6, 12, 20.
inline int RankBonus(int side, int rank) {
  // Ranks count from 0: a fourth-rank pawn has r = 3 and gets 2 * 1 = 2, one on the seventh gets 5
  // * 4 = 20. The guard matters for r = 0, where the product would be 2.
  int r = rankflip(side, rank);
  return r > 2 ? (r - 1) * (r - 2) : 0;
}

// One move sooner is worth 10: distance 2 gives pawn_can_promote + 30, distance 6 gives
// pawn_can_promote - 10.
inline int RaceBonus(int queen_distance) { return pawn_can_promote + (5 - queen_distance) * 10; }

// The king escort rule: the own king ahead of its pawn wins the race.
bool KingEscortWins(TREE *tree, int side, int wtm) {
  int enemy = !side, s = sign[side];
  int ks = tree->pos.kingsq[side], eks = tree->pos.kingsq[enemy];
  int kr = Rank(ks), kf = File(ks);
  for (BITBOARD b = Pawns(tree, side); b; b &= b - 1) {
    int sq = LowestBit(b), pr = Rank(sq), pf = File(sq);
    // Multiplying by s turns "king ahead of pawn" into one comparison for both colours.
    if (!(s * pr < s * kr)) continue;
    // A rook pawn needs its king on the neighbouring file and strictly closer to the queening
    // square than the enemy king.
    if (pf == FILEA || pf == FILEH) {
      if (kf != (pf == FILEA ? FILEB : FILEG)) continue;
      int psq = sqflip(side, Square(RANK8, pf));
      if (Distance(ks, psq) < Distance(eks, psq)) return true;
      continue;
    }
    // Two ranks ahead, or a king on its sixth rank, is enough if the king is also nearer the pawn.
    // One rank ahead, such as Ke4 with a pawn on e3, needs the opposition.
    int ahead = s * (kr - pr);
    if (Distance(ks, sq) < Distance(eks, sq) && (ahead >= 2 || kr == rankflip(side, RANK6)))
      return true;
    if (ahead == 1 && EvaluateHasOpposition(wtm == side, ks, eks)) return true;
  }
  return false;
}

}  // namespace

// Reads the file masks in tree->pawn_score, so EvaluatePawnStructure has to run first. Terms add
// up from the side's own view and get their sign at the end.
void EvaluatePassedPawns(TREE *tree, int side) {
  int enemy = !side;
  const PAWN_HASH_ENTRY &ps = tree->pawn_score;
  BITBOARD own = Pawns(tree, side);
  int ks = tree->pos.kingsq[side], eks = tree->pos.kingsq[enemy];
  int mg = 0, eg = 0;
  for (int files = ps.passed[side]; files; files &= files - 1) {
    BITBOARD on_file = own & file_mask[lsb_8bit[files]];
    if (!on_file) continue;
    // Only the front pawn of a file scores; a doubled pawn behind it adds nothing.
    int sq = MostAdvanced(side, on_file), rank = Rank(sq);
    // Keeps the square ahead, used below, on the board.
    if (rankflip(side, rank) == RANK8) continue;
    int rank_bonus = RankBonus(side, rank);
    mg += passed_pawn_value[MG][side][rank];
    eg += passed_pawn_value[EG][side][rank];
    if (mask_pawn_connected[sq] & own) {
      mg += connected_passed_pawn_value[MG] * rank_bonus;
      eg += connected_passed_pawn_value[EG] * rank_bonus;
    }
    int u = sq + direction[side];
    // Enemy men carry the opposite sign, so an own man in front is no blockade.
    if (tree->pos.board[u] * sign[side] < 0) {
      mg -= blockading_passed_pawn_value[MG][side][rank];
      eg -= blockading_passed_pawn_value[EG][side][rank];
    }
    // With a bonus of 6, the own king 2 away from the square ahead and the enemy king 4 away, eg
    // gains 12.
    eg -= (Distance(u, ks) - Distance(u, eks)) * rank_bonus;
  }
  if (PieceMaterial(tree, enemy) == 0) {
    int n = file_spread[ps.passed[side]];
    if (n > 0) {
      mg += (n - 1) * split_passed[MG];
      eg += (n - 1) * split_passed[EG];
    }
  }
  if (is_outside[ps.passed[side]][ps.all[enemy]]) {
    mg += outside_passed[MG];
    eg += outside_passed[EG];
  }
  tree->score_mg += sign[side] * mg;
  tree->score_eg += sign[side] * eg;
}

void EvaluatePassedPawnRaces(TREE *tree, int wtm) {
  // 8 means no runner; a distance replaces it only when smaller.
  int queener[2] = {8, 8};
  int forced_km[2] = {0, 0};
  bool no_pieces = PieceMaterial(tree, white) == 0 && PieceMaterial(tree, black) == 0;
  for (int side = black; side <= white; side++) {
    int enemy = !side;
    if (no_pieces && Pawns(tree, side) && !Pawns(tree, enemy) && KingEscortWins(tree, side, wtm)) {
      tree->score_eg += sign[side] * pawn_can_promote;
      return;
    }
    if (PieceMaterial(tree, enemy) != 0) continue;
    int ks = tree->pos.kingsq[side];
    BITBOARD eking = set_mask[tree->pos.kingsq[enemy]];
    for (int files = tree->pawn_score.passed[side]; files; files &= files - 1) {
      int file = lsb_8bit[files];
      BITBOARD on_file = Pawns(tree, side) & file_mask[file];
      if (!on_file) continue;
      int pawnsq = MostAdvanced(side, on_file);
      // The race table is asked for both sides to move: if the answers differ, the enemy king's
      // chance to catch the pawn hangs on the tempo.
      bool catches = pawn_race[side][wtm][pawnsq] & eking;
      bool catches_other = pawn_race[side][!wtm][pawnsq] & eking;
      forced_km[enemy] = catches != catches_other;
      if (catches) continue;
      int queen_distance = rankflip(side, RANK8) - Rank(pawnsq);
      if (queen_distance < 0) queen_distance = -queen_distance;
      BITBOARD ahead = side ? plus8dir[pawnsq] : minus8dir[pawnsq];
      // The own king blocks the path: stepping aside costs one move, while 100 rules a rook pawn
      // out as a runner.
      if (ahead & set_mask[ks])
        queen_distance = (file == FILEA || file == FILEH) ? 100 : queen_distance + 1;
      // The double step saves a move, so a second-rank pawn needs 5 moves, not 6.
      if (rankflip(side, Rank(pawnsq)) == RANK2) queen_distance--;
      if (queen_distance < queener[side]) queener[side] = queen_distance;
    }
  }
  if (queener[white] == 8 && queener[black] == 8) return;
  if (forced_km[white] && forced_km[black]) return;
  if (queener[white] < 8 && queener[black] == 8)
    tree->score_eg += RaceBonus(queener[white]);
  else if (queener[black] < 8 && queener[white] == 8)
    tree->score_eg -= RaceBonus(queener[black]);
  else if (queener[white] < queener[black] && forced_km[white] && !forced_km[black])
    tree->score_eg += RaceBonus(queener[white]);
  else if (queener[black] < queener[white] && forced_km[black] && !forced_km[white])
    tree->score_eg -= RaceBonus(queener[black]);
}

int EvaluateHasOpposition(int on_move, int king, int enemy_king) {
  int fd = File(king) - File(enemy_king), rd = Rank(king) - Rank(enemy_king);
  fd = fd < 0 ? -fd : fd;
  rd = rd < 0 ? -rd : rd;
  if (rd <= 1) return 1;
  // The side to move can step an odd distance down to an even one. Kings on e4 and e7 are 3 ranks
  // apart: 1 for the mover, 0 otherwise.
  if (on_move) {
    if (rd & 1) rd--;
    if (fd & 1) fd--;
  }
  return !(fd & 1) && !(rd & 1);
}
