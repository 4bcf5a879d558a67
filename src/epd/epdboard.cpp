// The kit's current position: setting and reading it, the attack test and
// the plausibility test of a position.
#include <cstdlib>

#include "epd/epdstate.h"

// ---- setting the current position
static void EPDFindKings() {
  // Cleared first so that a board without a king does not keep the square of the position before.
  // The scan goes upward, so with two kings of one colour the higher square stays.
  ese.ese_ksqv[c_w] = ese.ese_ksqv[c_b] = sq_nil;
  for (sqT sq = 0; sq < 64; sq++) {
    if (EPDboard.rbv[sq] == cp_wk) ese.ese_ksqv[c_w] = sq;
    if (EPDboard.rbv[sq] == cp_bk) ese.ese_ksqv[c_b] = sq;
  }
}

// Stores the position as given, without checks; EPDIsLegal judges it afterwards. The king squares
// come from EPDboard, so the copy must precede EPDFindKings. Neither ply nor the generated move
// list is touched here.
void EPDSetCurrentPosition(const rbT *rbptr, cT actc, castT cast, sqT epsq, siT hmvc, siT fmvn) {
  EPDboard = *rbptr;
  ese.ese_actc = actc;
  ese.ese_cast = cast;
  ese.ese_epsq = epsq;
  ese.ese_hmvc = hmvc;
  ese.ese_fmvn = fmvn;
  EPDFindKings();
}

epdT *EPDGetCurrentPosition() {
  // The two counters are not handed over. A caller that needs them adds hmvc and fmvn operations,
  // which EPDRealize reads back.
  return EPDSet(&EPDboard, ese.ese_actc, ese.ese_cast, ese.ese_epsq);
}

// The first operand of an operation read as a decimal number, or fallback.
static siT EPDOperandNumber(epdT *epdptr, epdsoT epdso, siT fallback) {
  eopT *eopptr = EPDLocateEOPCode(epdptr, epdso);
  if (!eopptr || !eopptr->eop_headeov || !eopptr->eop_headeov->eov_str) return fallback;
  // The fallback serves only for a missing operation or operand; text that does not start with a
  // number gives 0 from atol.
  return (siT)atol(eopptr->eop_headeov->eov_str);
}

void EPDRealize(epdT *epdptr) {
  rbT rb;
  for (sqT sq = 0; sq < 64; sq++) {
    cpT cp = EPDGetPackedCP(&epdptr->epd_nbv, sq);
    // A packed code above cp_v0 becomes an empty square, so the board holds only pieces and cp_v0.
    rb.rbv[sq] = cp > cp_v0 ? cp_v0 : cp;
  }
  siT hmvc = EPDOperandNumber(epdptr, epdso_hmvc, 0);
  siT fmvn = EPDOperandNumber(epdptr, epdso_fmvn, 1);
  EPDSetCurrentPosition(&rb, epdptr->epd_actc, epdptr->epd_cast, epdptr->epd_epsq, hmvc, fmvn);
}

void EPDInitArray() {
  static const pT back_rank[8] = {p_r, p_n, p_b, p_q, p_k, p_b, p_n, p_r};
  rbT rb;
  for (sqT sq = 0; sq < 64; sq++) rb.rbv[sq] = cp_v0;
  for (int file = 0; file < 8; file++) {
    // Squares count from a1 = 0 along each rank, so 8 to 15 is the second rank and 48 to 55 the
    // seventh; the kings land on 4 and 60.
    rb.rbv[file] = cv_cp_c_pv[c_w][back_rank[file]];
    rb.rbv[8 + file] = cp_wp;
    rb.rbv[48 + file] = cp_bp;
    rb.rbv[56 + file] = cv_cp_c_pv[c_b][back_rank[file]];
  }
  EPDSetCurrentPosition(&rb, c_w, cf_all, sq_nil, 0, 1);
}

// Forgets the moves played without taking them back: EPDboard and ese keep the position reached,
// which becomes the new root at ply 0. The generated list is emptied, so EPDGenMoves must run
// before moves are looked up.
void EPDCollapse() {
  if (!ply) return;
  ply = 0;
  treeptr = treebaseptr;
  tseptr = tsebaseptr;
  eseptr = esebaseptr;
  tse = {0, treebaseptr, treebaseptr};
}

void EPDReset() {
  EPDCollapse();
  EPDInitArray();
}

cT EPDFetchACTC() { return ese.ese_actc; }
castT EPDFetchCAST() { return ese.ese_cast; }
sqT EPDFetchEPSQ() { return ese.ese_epsq; }
siT EPDFetchHMVC() { return ese.ese_hmvc; }
siT EPDFetchFMVN() { return ese.ese_fmvn; }
siT EPDFetchPly() { return ply; }

rbT *EPDFetchBoard() {
  // The caller gets a shared copy: changing it leaves the position alone, and the next call
  // overwrites it.
  ret_rb = EPDboard;
  return &ret_rb;
}

cpT EPDFetchCP(sqT sq) { return EPDboard.rbv[sq]; }

// ---- attacks
// The piece met first stepping from sq along direction d, or cp_x0 at the edge.
static cpT EPDFirstAlong(sqT sq, int x, int d) {
  for (;;) {
    sq += dvv[d];
    x += xdvv[d];
    // The bordered board is tested before EPDboard is read, because sq alone cannot show the edge:
    // one step east of h1 (7) is 8, which is a2.
    if (xb.xbv[x] != cp_v0) return cp_x0;
    if (EPDboard.rbv[sq] != cp_v0) return EPDboard.rbv[sq];
  }
}

// The piece one step from sq along direction d, or cp_x0 off the board.
static cpT EPDStepPiece(sqT sq, int x, int d) {
  return xb.xbv[x + xdvv[d]] == cp_v0 ? EPDboard.rbv[sq + dvv[d]] : cp_x0;
}

// Looks outward from sq for pieces of colour c that could reach it, whoever is to move. Pins are
// ignored, as a pinned piece still gives check.
siT EPDAttack(cT c, sqT sq) {
  if (sq < 0 || sq > 63) return 0;  // a missing king is never attacked
  const int x = EPDXSquare(sq);
  const cpT pawn = cv_cp_c_pv[c][p_p], knight = cv_cp_c_pv[c][p_n];
  const cpT bishop = cv_cp_c_pv[c][p_b], rook = cv_cp_c_pv[c][p_r];
  const cpT queen = cv_cp_c_pv[c][p_q], king = cv_cp_c_pv[c][p_k];
  // A white pawn attacks from the south-west and south-east, a black one from the north.
  const int d0 = c == c_w ? 6 : 4, d1 = c == c_w ? 7 : 5;
  if (EPDStepPiece(sq, x, d0) == pawn || EPDStepPiece(sq, x, d1) == pawn) return 1;
  for (int d = 8; d < 16; d++)
    if (EPDStepPiece(sq, x, d) == knight) return 1;
  for (int d = 0; d < 8; d++)
    if (EPDStepPiece(sq, x, d) == king) return 1;
  // Directions 0 to 3 run along ranks and files, 4 to 7 along diagonals. Only the first piece met
  // counts, since it shields sq from those behind it.
  for (int d = 0; d < 4; d++) {
    cpT cp = EPDFirstAlong(sq, x, d);
    if (cp == rook || cp == queen) return 1;
  }
  for (int d = 4; d < 8; d++) {
    cpT cp = EPDFirstAlong(sq, x, d);
    if (cp == bishop || cp == queen) return 1;
  }
  return 0;
}

// ---- plausibility
static bool EPDMaterialPlausible(const siT count[2][6]) {
  for (int c = 0; c < 2; c++) {
    if (count[c][p_p] > 8) return false;
    // Each piece beyond the initial set must be a promoted pawn. With 6 pawns the budget is 2:
    // three queens use it up and pass, but a third knight as well makes it -1 and fails.
    int budget = 8 - count[c][p_p];
    static const int initial[4] = {2, 2, 2, 1};  // knights, bishops, rooks, queens
    for (int p = p_n; p <= p_q; p++)
      if (count[c][p] > initial[p - p_n]) budget -= count[c][p] - initial[p - p_n];
    if (budget < 0) return false;
  }
  return count[c_w][p_k] == 1 && count[c_b][p_k] == 1;
}

static bool EPDCastlingPlausible() {
  const cpT *b = EPDboard.rbv;
  const castT cast = ese.ese_cast;
  if ((cast & (cf_wk | cf_wq)) && b[4] != cp_wk) return false;
  if ((cast & (cf_bk | cf_bq)) && b[60] != cp_bk) return false;
  if ((cast & cf_wk) && b[7] != cp_wr) return false;
  if ((cast & cf_wq) && b[0] != cp_wr) return false;
  if ((cast & cf_bk) && b[63] != cp_br) return false;
  if ((cast & cf_bq) && b[56] != cp_br) return false;
  return true;
}

static bool EPDEnPassantPlausible() {
  const sqT epsq = ese.ese_epsq;
  if (epsq == sq_nil) return true;
  // Checked before epsq serves as an index; the rank tests below then keep epsq - 8 and epsq + 8
  // on the board.
  if (epsq < 0 || epsq > 63) return false;
  const cpT *b = EPDboard.rbv;
  if (ese.ese_actc == c_w)
    return (epsq >> 3) == 5 && b[epsq - 8] == cp_bp && b[epsq] == cp_v0 && b[epsq + 8] == cp_v0;
  // After e2-e4 the target is e3 = 20: 20 >> 3 is 2, the white pawn stands on 28, and 20 and 12
  // are empty. No black pawn need be able to capture.
  return (epsq >> 3) == 2 && b[epsq + 8] == cp_wp && b[epsq] == cp_v0 && b[epsq - 8] == cp_v0;
}

siT EPDIsLegal() {
  siT count[2][6] = {};
  for (sqT sq = 0; sq < 64; sq++) {
    cpT cp = EPDboard.rbv[sq];
    if (cp <= cp_bk) count[cv_c_cpv[cp]][cv_p_cpv[cp]]++;
  }
  if (!EPDMaterialPlausible(count)) return 0;
  for (int file = 0; file < 8; file++) {
    cpT first = EPDboard.rbv[file], last = EPDboard.rbv[56 + file];
    if (first == cp_wp || first == cp_bp || last == cp_wp || last == cp_bp) return 0;
  }
  // The colour must be valid before it indexes inv_cv and the attack test's piece table.
  if (ese.ese_actc != c_w && ese.ese_actc != c_b) return 0;
  if (!EPDCastlingPlausible() || !EPDEnPassantPlausible()) return 0;
  const cT other = inv_cv[ese.ese_actc];
  // The side to move may be in check, but the other side may not, since its king could be captured
  // at once.
  return !EPDAttack(ese.ese_actc, ese.ese_ksqv[other]);
}
