// The evaluation driver: material with its material-dependent adjustments,
// the can-win tests, the pawnless mating term, the lazy cutoff, the phase
// blend, the drawish-ending scaling, the fifty-move blend and the skill noise.
#include "eval/evaluate.h"

#include <atomic>

#include "eval/evaltables.h"

// Base margin of the lazy cutoff in Evaluate, which adds 4 per piece to it.
static int lazy_eval_cutoff = 125;

namespace {

// The losing king's square in pawnless mating endings: corners score most.
constexpr int MateValue(int sq) {
  // Distances to the nearest edge, 0 to 3 each. A corner scores 200 and b2 160, while e4 would get
  // 80 and is raised to the floor of 100.
  int fd = File(sq) < 7 - File(sq) ? File(sq) : 7 - File(sq);
  int rd = Rank(sq) < 7 - Rank(sq) ? Rank(sq) : 7 - Rank(sq);
  int v = 200 - 20 * (fd + rd);
  return v > 100 ? v : 100;
}
// King, bishop and knight against king: the corners of the bishop's colour.
constexpr int BNMateLight(int sq) {
  // Distance from the a1-h8 diagonal, so the score grows towards the light corners a8 and h1: 30
  // on the diagonal, 99 in the corner.
  int d = File(sq) - Rank(sq);
  int v = 30 + 10 * (d < 0 ? -d : d);
  return v == 100 ? 99 : v;
}
constexpr int BNMateDark(int sq) {
  // The mirror case, measured from the a8-h1 diagonal and growing towards a1 and h8.
  int d = File(sq) + Rank(sq) - 7;
  int v = 30 + 10 * (d < 0 ? -d : d);
  return v == 100 ? 99 : v;
}

struct MateTables {
  int mate[64];
  int b_n_mate_dark_squares[64];
  int b_n_mate_light_squares[64];
  constexpr MateTables() : mate(), b_n_mate_dark_squares(), b_n_mate_light_squares() {
    for (int sq = 0; sq < 64; sq++) {
      mate[sq] = MateValue(sq);
      b_n_mate_dark_squares[sq] = BNMateDark(sq);
      b_n_mate_light_squares[sq] = BNMateLight(sq);
    }
  }
};
constexpr MateTables mate_tables;

// White's majors less Black's, a queen counting as two rooks.
inline int Majors(const TREE *tree) {
  return Count(tree, white, rook) + 2 * Count(tree, white, queen) - Count(tree, black, rook) -
         2 * Count(tree, black, queen);
}
inline int Minors(const TREE *tree, int side) {
  return Count(tree, side, knight) + Count(tree, side, bishop);
}

// Bit 1: white can still win, bit 2: black can.
int CanWin(TREE *tree, int wtm) {
  int can_win = 3;
  int pw = PieceMaterial(tree, white), pb = PieceMaterial(tree, black);
  // With more than 12 units on either side no drawish test applies.
  if (pw > 12 || pb > 12) return can_win;
  if (pw == 0 && pb == 0 && (Pawns(tree, white) & not_rook_pawns) &&
      (Pawns(tree, black) & not_rook_pawns))
    return can_win;
  int majors = Majors(tree);
  // One side is a rook ahead and the other a minor ahead, as in rook against knight or queen
  // against rook and bishop. Whoever has no pawns then cannot win, and with no pawns at all
  // neither can.
  if ((majors == 1 || majors == -1) && Minors(tree, black) - Minors(tree, white) == majors) {
    if (!Pawns(tree, black)) can_win &= ~2;
    if (!Pawns(tree, white)) can_win &= ~1;
    if (can_win == 0) return can_win;
  }
  if (!EvaluateWinningChances(tree, white, wtm)) can_win &= ~1;
  if (!EvaluateWinningChances(tree, black, wtm)) can_win &= ~2;
  return can_win;
}

// Phase 62 gives the middlegame score alone and phase 0 the endgame score alone. Halfway, at 31,
// 40 and 20 blend to 30.
inline int Blend(int phase, int mg, int eg) { return (phase * mg + (62 - phase) * eg) / 62; }

}  // namespace

// A full set is 31 per side, so 62 in all. The cap holds the blend weights in range when
// promotions add more.
int EvaluatePhase(const TREE *tree) {
  int phase = PieceMaterial(tree, white) + PieceMaterial(tree, black);
  return phase < 62 ? phase : 62;
}

// Terms add to score_mg and score_eg from White's view; the sign is turned only on return, for the
// side to move. Pawn structure must precede the passed pawn terms, which are chosen by the
// pawn_score it leaves.
int Evaluate(TREE *tree, int ply, int wtm, int alpha, int beta) {
  for (int side = black; side <= white; side++)
    tree->dangerous[side] = (Count(tree, side, queen) && PieceMaterial(tree, side) > 13) ||
                            (Count(tree, side, rook) > 1 && PieceMaterial(tree, side) > 15);
  int phase = EvaluatePhase(tree);
  tree->evaluations++;
  tree->score_mg = 0;
  tree->score_eg = 0;
  EvaluateMaterial(tree, wtm);
  int can_win = CanWin(tree, wtm);

  tree->all_pawns = Pawns(tree, white) | Pawns(tree, black);
  if (tree->all_pawns) {
    EvaluatePawnStructure(tree);
    const PAWN_HASH_ENTRY &ps = tree->pawn_score;
    if (ps.passed[black] || ps.passed[white]) {
      if (ps.passed[black]) EvaluatePassedPawns(tree, black);
      if (ps.passed[white]) EvaluatePassedPawns(tree, white);
      if ((PieceMaterial(tree, white) == 0 && ps.passed[black]) ||
          (PieceMaterial(tree, black) == 0 && ps.passed[white]))
        EvaluatePassedPawnRaces(tree, wtm);
    }
  } else if (PieceMaterial(tree, white) > 3 || PieceMaterial(tree, black) > 3) {
    // Pawnless ending with mating material: the mating term decides alone.
    if (tree->pos.material_evaluation > 0)
      EvaluateMate(tree, white);
    else if (tree->pos.material_evaluation < 0)
      EvaluateMate(tree, black);
    // A lead held by a side that cannot win shrinks to a quarter. This branch returns the endgame
    // score directly, without the phase blend, EvaluateDraws or the skill noise.
    if (tree->score_eg > draw_score[white] && !(can_win & 1)) tree->score_eg /= 4;
    if (tree->score_eg < draw_score[white] && !(can_win & 2)) tree->score_eg /= 4;
    return wtm ? tree->score_eg : -tree->score_eg;
  }

  for (int side = black; side <= white; side++)
    if (tree->position[1].castle[side]) EvaluateDevelopment(tree, ply, side);

  // Lazy cutoff: the piece and king terms run only when they can still bring
  // the score back inside the window.
  tree->tropism[black] = tree->tropism[white] = 0;
  // The window is given for the side to move, so the provisional score is turned to that side
  // before the comparison.
  int s = Blend(phase, tree->score_mg, tree->score_eg);
  if (!wtm) s = -s;
  int count = 0;
  for (int side = black; side <= white; side++)
    count += Count(tree, side, knight) + Count(tree, side, bishop) + Count(tree, side, rook) +
             2 * Count(tree, side, queen);
  // With all pieces on the board count is 16 and the margin 189. For a window of 0 to 1, a score
  // of 150 still gets the piece terms, while 250 is too far above and skips them.
  int margin = lazy_eval_cutoff + 4 * count;
  if (s - margin < beta && s + margin > alpha) {
    for (int side = black; side <= white; side++) {
      EvaluateKnights(tree, side);
      EvaluateBishops(tree, side);
      EvaluateRooks(tree, side);
      EvaluateQueens(tree, side);
    }
    EvaluateKings(tree, ply, black);
    EvaluateKings(tree, ply, white);
  }

  // Blended afresh, because the piece and king terms may have changed both scores since the
  // provisional one.
  int score = Blend(phase, tree->score_mg, tree->score_eg);
  score = EvaluateDraws(tree, ply, can_win, score);
  if (skill < 100) {
    uint64_t r = EvalRandom32();
    // The product is formed in 64 bits and comes to 0 up to 99 - skill. At skill 70 a score of 200
    // becomes 140 plus 0 to 29.
    int noise = (int)(((uint64_t)(100 - skill) * 100 * r) / (100ull << 32));
    score = skill * score / 100 + noise;
  }
  return wtm ? score : -score;
}

void EvaluateMaterial(TREE *tree, int wtm) {
  int mg = tree->pos.material_evaluation + (wtm ? wtm_bonus[MG] : -wtm_bonus[MG]);
  int eg = tree->pos.material_evaluation + (wtm ? wtm_bonus[EG] : -wtm_bonus[EG]);
  EvaluateMaterialDynamic(tree, black);
  EvaluateMaterialDynamic(tree, white);
  int majors = Majors(tree);
  int minors = Minors(tree, white) - Minors(tree, black);
  int d = PieceMaterial(tree, white) - PieceMaterial(tree, black);
  // A difference of 2 is the exchange, rook for minor, and earns no bonus. Queen against two rooks
  // balances in majors and minors and is passed over as well, although the units differ by 1.
  if ((majors || minors) && d != 2 && d != -2) {
    if (d > 0) {
      mg += bad_trade;
      eg += bad_trade;
    } else if (d < 0) {
      mg -= bad_trade;
      eg -= bad_trade;
    }
  }
  tree->score_mg += mg;
  tree->score_eg += eg;
}

// Adjusts piece values by the pawns of both sides together. Knights lose value as pawns go: a
// single one is worth +16 with 16 pawns and -16 with none. Rooks gain, from 0 each at 16 pawns to
// 32 each at none.
void EvaluateMaterialDynamic(TREE *tree, int side) {
  int P = Count(tree, white, pawn) + Count(tree, black, pawn);
  int t = 0;
  int knights = Count(tree, side, knight);
  if (knights == 1)
    t = 2 * P - 16;
  else if (knights > 1)
    t = 2 * P - 27;
  if (Count(tree, side, bishop) > 1) t += 13;
  if (Count(tree, side, queen)) t += P + Minors(tree, white) + Minors(tree, black);
  t += Count(tree, side, rook) * (32 - 2 * P);
  tree->score_mg += sign[side] * t;
  tree->score_eg += sign[side] * t;
}

// Here side is the stronger one. Six units with exactly one bishop leave a knight as the other
// piece, and that mate needs a corner of the bishop's colour. Otherwise any edge or corner helps,
// and so does a king nearer than distance 3.
void EvaluateMate(TREE *tree, int side) {
  int enemy = !side;
  int eks = tree->pos.kingsq[enemy] & 63;
  int v;
  if (PieceMaterial(tree, enemy) == 0 && PieceMaterial(tree, side) == 6 &&
      Count(tree, side, bishop) == 1) {
    int bsq = LowestBit(Men(tree, side, bishop));
    v = SquareColor(bsq) ? mate_tables.b_n_mate_dark_squares[eks]
                         : mate_tables.b_n_mate_light_squares[eks];
  } else {
    v = mate_tables.mate[eks] - king_king_tropism * (Distance(tree->pos.kingsq[side], eks) - 3);
  }
  tree->score_mg += sign[side] * v;
  tree->score_eg += sign[side] * v;
}

// Takes and returns White's view. The steps build on each other: opposite bishops shrink the
// score, can_win then limits it, and the fifty-move blend works on the result.
int EvaluateDraws(TREE *tree, int ply, int can_win, int score) {
  int pw = PieceMaterial(tree, white), pb = PieceMaterial(tree, black);
  if (pw <= 8 && pb <= 8 && Count(tree, white, bishop) == 1 && Count(tree, black, bishop) == 1 &&
      SquareColor(LowestBit(Men(tree, white, bishop))) !=
          SquareColor(LowestBit(Men(tree, black, bishop)))) {
    int nw = Count(tree, white, pawn), nb = Count(tree, black, pawn);
    // Bare opposite bishops halve the score if both sides have at most three pawns or the counts
    // differ by at most one. Five pawns against three fail both tests and keep three quarters.
    if (pw == 3 && pb == 3 && ((nw <= 3 && nb <= 3) || (nw - nb <= 1 && nb - nw <= 1)))
      score /= 2;
    else if (pw == pb)
      score = score * 3 / 4;
  }
  int ds = draw_score[white];
  if (can_win != 3) {
    // Within this block 1 means only White can win and 2 only Black; with 0 both limits apply and
    // the score becomes the draw score.
    if (can_win != 1 && score > ds)
      score = ds;
    else if (can_win != 2 && score < ds)
      score = ds;
  }
  // Past 100 plies the counter is held at 100, so the blend never turns the sign.
  int r = tree->position[ply].rule_50_moves;
  if (r > 100) r = 100;
  // The weight falls from 20/20 at 81 plies to 1/20 at 100. At 90, a score of 200 counts as 110 on
  // top of the draw score.
  if (r > 80) score = ds + (101 - r) * score / 20;
  return score;
}

// Returns 1 while side still has winning chances. The tests run from pawnless material through
// rook pawns alone to minor piece endings, and later ones rely on the earlier returns.
int EvaluateWinningChances(TREE *tree, int side, int wtm) {
  int enemy = !side;
  BITBOARD pawns = Pawns(tree, side);
  int own = PieceMaterial(tree, side), their = PieceMaterial(tree, enemy);
  if (!pawns && own <= 3) return 0;
  if (!pawns && own - their <= 3 && !(set_mask[tree->pos.kingsq[enemy]] & ~mask_not_edge)) return 0;
  // Rook pawns only, with at most a bishop to help, since three units without a knight can be
  // nothing else.
  if (pawns && !(pawns & not_rook_pawns) && own <= 3 && !Count(tree, side, knight)) {
    int a_pawns = (pawns & file_mask[FILEA]) != 0, h_pawns = (pawns & file_mask[FILEH]) != 0;
    if (own == 0 && a_pawns && h_pawns) return 1;
    if (Count(tree, side, bishop)) {
      if (their) return 1;
      int dark = SquareColor(LowestBit(Men(tree, side, bishop)));
      // The bishop wins if it controls the promotion corner of one of the pawns: for White the
      // dark corner is h8, for Black a1.
      if (dark && (pawns & file_mask[dark_corner[side]])) return 1;
      if (!dark && (pawns & file_mask[light_corner[side]])) return 1;
    }
    if (a_pawns && h_pawns) return 1;
    int file = a_pawns ? FILEA : FILEH;
    int psq = sqflip(side, Square(RANK8, file));
    // Distances to the promotion square, less one for the side to move. A defending king that gets
    // within one step holds the draw.
    int ekd = Distance(tree->pos.kingsq[enemy], psq) - (wtm == enemy);
    if (ekd <= 1) return 0;
    int fkd = Distance(tree->pos.kingsq[side], psq) - (wtm == side);
    int pd = Distance(MostAdvanced(side, pawns & file_mask[file]), psq) - (wtm == side);
    // Neither king nor pawn is ahead of the defender. With White's king f5 and pawn h5 against a
    // king on e7, Black to move, the distances are 3, 3 and 2: a draw.
    if (fkd >= ekd - 1 && pd >= ekd - 1) return 0;
    return 1;
  }
  if (pawns) return 1;
  // Two minors against one. Only the bishop pair against a knight escapes this return, and just
  // with the enemy king on the edge, as the earlier test has caught the rest.
  if (own == 6 && their == 3 && (Count(tree, side, knight) || !Count(tree, enemy, knight)))
    return 0;
  // Two knights cannot force mate on a bare king. An enemy pawn lifts the rule, since its moves
  // can spare the defender the stalemate.
  if (own == 6 && !Count(tree, side, bishop) && their == 0 && !Pawns(tree, enemy)) return 0;
  return 1;
}

// A xorshift generator per thread; each thread's seed comes from one shared counter.
uint32_t EvalRandom32() {
  static std::atomic<uint64_t> seeds{0x9E3779B97F4A7C15ull};
  // Set once per thread, so later calls need no locking. The low bit keeps the state from being
  // zero, which the shifts could never leave. Which thread gets which seed depends on who calls
  // first.
  thread_local uint64_t state =
      seeds.fetch_add(0x9E3779B97F4A7C15ull, std::memory_order_relaxed) | 1;
  state ^= state >> 12;
  state ^= state << 25;
  state ^= state >> 27;
  return (uint32_t)((state * 0x2545F4914F6CDD1Dull) >> 32);
}
