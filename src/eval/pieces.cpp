// Piece terms (piece/square values, outposts, mobility, trapped pieces, rook
// files), king safety through the king-safety table, and development.
#include "eval/evaltables.h"
#include "eval/evaluate.h"

static int undeveloped_piece = 12;
// Indexed by the queen's distance to her own king and subtracted from the enemy's tropism: at
// distance 1 or 2 the attack loses 2, at 6 or 7 it gains 1.
static int friendly_queen[8] = {2, 2, 2, 1, 0, 0, -1, -1};
// Baselines taken off each piece's mobility, so a knight whose squares add up to less than 12
// scores below zero.
static int lower_n = 12, lower_b = 16, lower_r = 16;
// Four disjoint rings from the board's edge to its centre, so each square reached is counted once.
static BITBOARD mobility_mask_n[4] = {0xFF818181818181FFull, 0x007E424242427E00ull,
                                      0x00003C24243C0000ull, 0x0000001818000000ull};
static BITBOARD mobility_mask_b[4] = {0xFF818181818181FFull, 0x007E424242427E00ull,
                                      0x00003C24243C0000ull, 0x0000001818000000ull};
// Rook mobility is weighted by file pairs instead of rings: a/h, b/g, c/f and d/e.
static BITBOARD mobility_mask_r[4] = {0x8181818181818181ull, 0x4242424242424242ull,
                                      0x2424242424242424ull, 0x1818181818181818ull};
// clang-format off
static int bishop_outpost[2][64] = {{ // black, white
     0,    0,    0,    0,    0,    0,    0,    0,
     0,    0,    0,    0,    0,    0,    0,    0,
     0,    0,    1,    1,    1,    1,    0,    0,
     0,    1,    3,    3,    3,    3,    1,    0,
     0,    3,    5,    5,    5,    5,    3,    0,
     0,    1,    2,    2,    2,    2,    1,    0,
     0,    0,    0,    0,    0,    0,    0,    0,
     0,    0,    0,    0,    0,    0,    0,    0,
}, {
     0,    0,    0,    0,    0,    0,    0,    0,
     0,    0,    0,    0,    0,    0,    0,    0,
     0,    1,    2,    2,    2,    2,    1,    0,
     0,    3,    5,    5,    5,    5,    3,    0,
     0,    1,    3,    3,    3,    3,    1,    0,
     0,    0,    1,    1,    1,    1,    0,    0,
     0,    0,    0,    0,    0,    0,    0,    0,
     0,    0,    0,    0,    0,    0,    0,    0,
}};
// clang-format on

namespace {

// Mobility over four rings (or file pairs): squares reached times ring weight.
inline int Mobility(BITBOARD moves, const BITBOARD masks[4], const int scores[4]) {
  return CountBits(moves & masks[0]) * scores[0] + CountBits(moves & masks[1]) * scores[1] +
         CountBits(moves & masks[2]) * scores[2] + CountBits(moves & masks[3]) * scores[3];
}

// Outpost bonus for a minor on sq: no enemy pawn can ever attack it; more when
// a pawn defends it, and more again when no enemy minor can trade it off.
int Outpost(const TREE *tree, int side, int sq, int o) {
  int enemy = !side;
  // A table value of 0 means the square is no outpost, whatever the pawns do.
  if (!o || (mask_no_pattacks[enemy][sq] & Pawns(tree, enemy))) return 0;
  int v = o;
  // With o = 5 the plain outpost is worth 5, a pawn-defended one 5 + 2 = 7, and one with no enemy
  // minor on the selected square colour 12.
  if (pawn_attacks[enemy][sq] & Pawns(tree, side)) {
    v += o / 2;
    BITBOARD colour = SquareColor(sq) ? dark_squares : ~dark_squares;
    if (!((Men(tree, enemy, knight) | Men(tree, enemy, bishop)) & colour)) v += o;
  }
  return v;
}

inline BITBOARD AllMen(const TREE *tree) { return Occupied(tree, white) | Occupied(tree, black); }

// A bishop on a7/b8/h7/g8 (seen from its side) shut in by the enemy pawn.
bool BishopTrapped(const TREE *tree, int side, int sq) {
  // Squares are given as White sees them and flipped for Black, so the first pair also covers a
  // black bishop on a2 with a white pawn on b3.
  static constexpr int trap[4][2] = {{A7, B6}, {B8, C7}, {H7, G6}, {G8, F7}};
  BITBOARD enemy_pawns = Pawns(tree, !side);
  for (const auto &t : trap)
    if (sq == sqflip(side, t[0]) && (enemy_pawns & set_mask[sqflip(side, t[1])])) return true;
  return false;
}

}  // namespace

void EvaluateKnights(TREE *tree, int side) {
  int eks = tree->pos.kingsq[!side];
  BITBOARD own = Occupied(tree, side);
  int mg = 0, eg = 0;
  for (BITBOARD b = Men(tree, side, knight); b; b &= b - 1) {
    int sq = LowestBit(b);
    mg += nval[MG][side][sq];
    eg += nval[EG][side][sq];
    int o = Outpost(tree, side, sq, knight_outpost[side][sq]);
    // The knight's own square counts too. On an otherwise empty board a knight on a1 has one
    // square in the outer ring (a1) and two in the second (b3, c2).
    BITBOARD moves = (knight_attacks[sq] & ~own) | set_mask[sq];
    int m = Mobility(moves, mobility_mask_n, mobility_score_n) - lower_n;
    mg += o + m;
    eg += o + m;
    // tropism[side] gathers this side's pressure on the enemy king. EvaluateKings for the enemy
    // turns it into a penalty, so the piece terms have to run before it.
    if (tree->dangerous[side]) tree->tropism[side] += king_tropism_n[Distance(sq, eks)];
  }
  tree->score_mg += sign[side] * mg;
  tree->score_eg += sign[side] * eg;
}

void EvaluateBishops(TREE *tree, int side) {
  int eks = tree->pos.kingsq[!side];
  BITBOARD own = Occupied(tree, side), all = AllMen(tree);
  // Having two or more bishops selects the second row of mobility weights, for each of them.
  int pair = Count(tree, side, bishop) > 1;
  // The bonus needs pawns of either colour on both wings, where a long-range piece can serve both.
  bool wings = (tree->all_pawns & mask_abc) && (tree->all_pawns & mask_fgh);
  int mg = 0, eg = 0;
  for (BITBOARD b = Men(tree, side, bishop); b; b &= b - 1) {
    int sq = LowestBit(b);
    mg += bval[MG][side][sq];
    eg += bval[EG][side][sq];
    int v = Outpost(tree, side, sq, bishop_outpost[side][sq]);
    if (BishopTrapped(tree, side, sq)) v -= bishop_trapped;
    BITBOARD moves = (BishopAttacks(sq, all) & ~own) | set_mask[sq];
    v += Mobility(moves, mobility_mask_b, mobility_score_b[pair]) - lower_b;
    mg += v;
    eg += v;
    if (wings) {
      mg += bishop_with_wing_pawns[MG];
      eg += bishop_with_wing_pawns[EG];
    }
    if (tree->dangerous[side]) {
      // The own queen is removed from the blockers so that a bishop behind her on a diagonal still
      // counts as bearing on the king. Hitting any square beside the king rates as distance 1.
      BITBOARD attacks = BishopAttacks(sq, all & ~Men(tree, side, queen));
      int d = (attacks & king_attacks[eks]) ? 1 : Distance(sq, eks);
      tree->tropism[side] += king_tropism_b[d];
    }
  }
  tree->score_mg += sign[side] * mg;
  tree->score_eg += sign[side] * eg;
}

// Uses open_files and passed from tree->pawn_score, so the pawn structure has to be evaluated
// first.
void EvaluateRooks(TREE *tree, int side) {
  int enemy = !side;
  int ks = tree->pos.kingsq[side], eks = tree->pos.kingsq[enemy];
  const PAWN_HASH_ENTRY &ps = tree->pawn_score;
  BITBOARD own = Occupied(tree, side), all = AllMen(tree);
  // The value of an open file depends on how many there are, so the count serves as a table index.
  int n_open = pop_cnt_8bit[ps.open_files];
  int fks = sqflip(side, ks & 63);
  int mg = 0, eg = 0, t = 0;
  for (BITBOARD b = Men(tree, side, rook); b; b &= b - 1) {
    int sq = LowestBit(b), f = File(sq);
    if (!(file_mask[f] & Pawns(tree, side))) {
      if (file_mask[f] & Pawns(tree, enemy)) {
        mg += rook_half_open_file[MG];
        eg += rook_half_open_file[EG];
      } else {
        mg += rook_open_file[MG][n_open][f];
        eg += rook_open_file[EG][n_open][f];
      }
    }
    if (rankflip(side, Rank(sq)) == RANK7) {
      mg += rook_on_7th[MG];
      eg += rook_on_7th[EG];
    }
    BITBOARD attacks = RookAttacks(sq, all);
    // Both colours are checked: a rook behind a passed pawn earns the bonus whether it supports
    // its own or holds back the enemy's.
    for (int c = black; c <= white; c++) {
      if (!(ps.passed[c] & (1 << f))) continue;
      BITBOARD pawns_on_file = Pawns(tree, c) & file_mask[f];
      BITBOARD reach = attacks & (c ? plus8dir[sq] : minus8dir[sq]);
      // The ray runs in the pawn's direction and ends at the first man. A rook on e1 sees a white
      // passer on e5 if e2 to e4 are empty; a man on e3 ends the ray there and the squares differ.
      if (reach && pawns_on_file && MostAdvanced(c, reach) == MostAdvanced(c, pawns_on_file)) {
        mg += rook_behind_passed_pawn[MG];
        eg += rook_behind_passed_pawn[EG];
      }
    }
    if (Rank(fks) == RANK1) {
      // Seen from White's side, the rook is shut in when it stands between its king and the near
      // corner, such as Kg1 with a rook on h1 or Kc1 with one on b1.
      int flipped = sqflip(side, sq);
      if ((File(ks) <= FILEC && flipped < fks) ||
          (File(ks) >= FILEF && flipped > fks && flipped <= H1)) {
        mg -= rook_trapped;
        eg -= rook_trapped;
      }
    }
    BITBOARD moves = (attacks & ~own) | set_mask[sq];
    t += Mobility(moves, mobility_mask_r, mobility_score_r) - lower_r;
    if (tree->dangerous[side]) {
      // Own rooks and queens are seen through, so doubled heavy pieces each count as bearing on
      // the king.
      BITBOARD xray = RookAttacks(sq, all & ~(Men(tree, side, rook) | Men(tree, side, queen)));
      int d = (xray & king_attacks[eks]) ? 1 : Distance(sq, eks);
      tree->tropism[side] += king_tropism_r[d];
    }
  }
  // Mobility is scaled to about 0.6 once, after summing over the rooks, so rounding happens a
  // single time: t = 40 adds 24.
  mg += t * 154 / 256;
  eg += t * 154 / 256;
  tree->score_mg += sign[side] * mg;
  tree->score_eg += sign[side] * eg;
}

void EvaluateQueens(TREE *tree, int side) {
  int enemy = !side;
  int ks = tree->pos.kingsq[side], eks = tree->pos.kingsq[enemy];
  int mg = 0, eg = 0;
  for (BITBOARD b = Men(tree, side, queen); b; b &= b - 1) {
    int sq = LowestBit(b);
    mg += qval[MG][side][sq];
    eg += qval[EG][side][sq];
    if (tree->dangerous[side]) tree->tropism[side] += king_tropism_q[Distance(sq, eks)];
    // A queen near her own king lowers the enemy's attack count. This may push it below zero;
    // EvaluateKings clamps it.
    tree->tropism[enemy] -= friendly_queen[Distance(sq, ks)];
  }
  tree->score_mg += sign[side] * mg;
  tree->score_eg += sign[side] * eg;
}

// Must follow the piece terms of both sides: tropism[enemy] comes from the enemy's pieces and from
// this side's queens.
void EvaluateKings(TREE *tree, int ply, int side) {
  int enemy = !side;
  int ksq = tree->pos.kingsq[side] & 63;
  const PAWN_HASH_ENTRY &ps = tree->pawn_score;
  int mg = 0, eg = 0;
  if (tree->all_pawns) {
    bool kside = tree->all_pawns & mask_efgh, qside = tree->all_pawns & mask_abcd;
    // The endgame table follows the pawns: both wings, king side only, or queen side only. Without
    // pawns the king gets no square value.
    eg = kside && qside ? kval_n[side][ksq] : kside ? kval_k[side][ksq] : kval_q[side][ksq];
  }
  if (tree->dangerous[enemy]) {
    // Applies only to the side to move at the root, once PreEvaluate has set trojan_check, and
    // when the h-file has no pawns while the enemy still has a rook and queen to use it.
    if (trojan_check && root_wtm == side && File(ksq) >= FILEE &&
        !(tree->all_pawns & file_mask[FILEH]) && Count(tree, enemy, rook) &&
        Count(tree, enemy, queen))
      mg -= king_safety_mate_threat;
    int d;
    int c = tree->position[ply].castle[side];
    // Bit 1 is king-side and bit 2 queen-side castling. A king that may still castle is rated by
    // the best shelter it can choose, but never better than 3: centre 5 and king side 1 give 1,
    // raised to 3.
    if (c == 3 || c == 1 || c == 2) {
      d = ps.defects_e[side];
      if (c & 1) d = ps.defects_k[side] < d ? ps.defects_k[side] : d;
      if (c & 2) d = ps.defects_q[side] < d ? ps.defects_q[side] : d;
      if (d < 3) d = 3;
    } else {
      int f = File(ksq);
      d = f <= FILEC   ? ps.defects_q[side]
          : f == FILED ? ps.defects_d[side]
          : f == FILEE ? ps.defects_e[side]
                       : ps.defects_k[side];
    }
    // An enemy pawn next to the king, or next to the square in front of it, adds to the attack.
    // The rank test also keeps that square on the board.
    if (rankflip(side, Rank(ksq)) <= RANK2 &&
        ((king_attacks[ksq] | king_attacks[ksq + direction[side]]) & Pawns(tree, enemy)))
      tree->tropism[enemy] += 3;
    int &tropism = tree->tropism[enemy];
    // king_safety is a 16 by 16 table, so both indexes are limited to 0..15.
    tropism = tropism < 0 ? 0 : tropism > 15 ? 15 : tropism;
    mg -= king_safety[d < 15 ? d : 15][tropism];
  }
  tree->score_mg += sign[side] * mg;
  tree->score_eg += sign[side] * eg;
}

void EvaluateDevelopment(TREE *tree, int ply, int side) {
  int enemy = !side;
  BITBOARD pawns = Pawns(tree, side);
  BITBOARD minors = Men(tree, side, knight) | Men(tree, side, bishop);
  // Squares below are named from White's side; the flip makes the same tests serve Black.
  auto at = [side](int sq) { return set_mask[sqflip(side, sq)]; };
  int g = 0;
  // For White: a d4 pawn without an e4 pawn, and a minor on c3 standing in the way of the c2 pawn.
  if (!(pawns & at(E4)) && (pawns & at(D4)) && (pawns & at(C2)) && (minors & at(C3)))
    g = -development_thematic;
  // Compares castling rights at ply 1 with those at this node. Unchanged rights cost the
  // not-castled penalty, losing all of them the full penalty, losing one of two half; a negative
  // value costs nothing. The loss weighs three times as much while the enemy has a queen.
  int h = tree->position[1].castle[side];
  if (h > 0) {
    int c = tree->position[ply].castle[side];
    int m = Count(tree, enemy, queen) ? 3 : 1;
    if (c == h)
      g -= development_not_castled;
    else if (c == 0)
      g -= m * development_losing_castle;
    else if (c > 0)
      g -= (m * development_losing_castle) / 2;
  }
  BITBOARD knights = Men(tree, side, knight), rooks = Men(tree, side, rook);
  // A knight still at home counts only while the rook in its corner is also unmoved from its
  // square.
  if ((knights & at(B1)) && (rooks & at(A1))) g -= undeveloped_piece;
  if ((knights & at(G1)) && (rooks & at(H1))) g -= undeveloped_piece;
  tree->score_mg += sign[side] * g;
}

// Fills the table EvaluateKings reads, so it must run before the first evaluation. Shelter and
// attack multiply instead of adding: vector values 50 and 20 give 150 * 120 / 100 = 180, then (180
// * 180 - 18000) / 100 = 144, while two zeros give 0.
void InitializeKingSafety() {
  for (int i = 0; i < 16; i++)
    for (int j = 0; j < 16; j++)
      king_safety[i][j] =
          (((safety_vector[i] + 100) * (tropism_vector[j] + 100) / 100) * 180 - 18000) / 100;
}
