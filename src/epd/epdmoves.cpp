// The kit's move machinery: the pseudo-legal generator on the move tree,
// execution and retraction with their stacks, the clean-up that keeps the
// legal moves and marks what SAN needs, and the mate scan.
#include <cstdint>
#include <initializer_list>

#include "epd/epdstate.h"

// ---- generation
static mT *genptr;  // next free entry of the list being generated

static void EPDAppendMove(sqT frsq, sqT tosq, scmvT scmv) {
  mT *mptr = genptr++;
  mptr->m_flag = 0;
  mptr->m_frsq = frsq;
  mptr->m_tosq = tosq;
  mptr->m_frcp = EPDboard.rbv[frsq];
  mptr->m_tocp = scmv == scmv_epc ? (cpT)cp_v0 : EPDboard.rbv[tosq];
  mptr->m_scmv = scmv;
}

static void EPDAppendPawnMove(sqT frsq, sqT tosq, bool promotes) {
  if (!promotes) return EPDAppendMove(frsq, tosq, scmv_reg);
  for (scmvT scmv = scmv_ppn; scmv <= scmv_ppq; scmv++) EPDAppendMove(frsq, tosq, scmv);
}

static void EPDGenPawn(sqT sq, int x, cT c) {
  const int ahead = c == c_w ? 1 : 3;  // north or south
  const int left = c == c_w ? 5 : 6, right = c == c_w ? 4 : 7;
  const rankT rank = sq >> 3;
  const bool promotes = rank == (c == c_w ? 6 : 1);
  const cT enemy = inv_cv[c];
  const sqT one = sq + dvv[ahead];
  if (EPDboard.rbv[one] == cp_v0) {
    EPDAppendPawnMove(sq, one, promotes);
    const sqT two = one + dvv[ahead];
    if (rank == (c == c_w ? 1 : 6) && EPDboard.rbv[two] == cp_v0) EPDAppendMove(sq, two, scmv_reg);
  }
  for (int d : {left, right}) {
    if (xb.xbv[x + xdvv[d]] != cp_v0) continue;
    const sqT to = sq + dvv[d];
    if (EPDColorOf(EPDboard.rbv[to]) == enemy) EPDAppendPawnMove(sq, to, promotes);
  }
  if (ese.ese_epsq != sq_nil && rank == (c == c_w ? 4 : 3)) {
    for (int d : {left, right})
      if (xb.xbv[x + xdvv[d]] == cp_v0 && sq + dvv[d] == ese.ese_epsq)
        EPDAppendMove(sq, ese.ese_epsq, scmv_epc);
  }
}

static void EPDGenSteps(sqT sq, int x, cT c, int d0, int d1) {
  for (int d = d0; d < d1; d++) {
    if (xb.xbv[x + xdvv[d]] != cp_v0) continue;
    const sqT to = sq + dvv[d];
    if (EPDColorOf(EPDboard.rbv[to]) != c) EPDAppendMove(sq, to, scmv_reg);
  }
}

static void EPDGenSlides(sqT sq, int x, cT c, int d0, int d1) {
  for (int d = d0; d < d1; d++) {
    sqT to = sq;
    for (int tx = x + xdvv[d]; xb.xbv[tx] == cp_v0; tx += xdvv[d]) {
      to += dvv[d];
      const cpT cp = EPDboard.rbv[to];
      if (cp == cp_v0) {
        EPDAppendMove(sq, to, scmv_reg);
        continue;
      }
      if (EPDColorOf(cp) != c) EPDAppendMove(sq, to, scmv_reg);
      break;
    }
  }
}

// Castling of colour c: the king and rook at home, the squares between vacant,
// and neither the king's square nor those it passes attacked.
static void EPDGenCastling(sqT sq, cT c) {
  const sqT home = c == c_w ? 4 : 60;
  const castT kside = c == c_w ? cf_wk : cf_bk, qside = c == c_w ? cf_wq : cf_bq;
  const cT enemy = inv_cv[c];
  const cpT rook = cv_cp_c_pv[c][p_r];
  const cpT *b = EPDboard.rbv;
  if (sq != home || !(ese.ese_cast & (kside | qside)) || EPDAttack(enemy, home)) return;
  if ((ese.ese_cast & kside) && b[home + 3] == rook && b[home + 1] == cp_v0 &&
      b[home + 2] == cp_v0 && !EPDAttack(enemy, home + 1) && !EPDAttack(enemy, home + 2))
    EPDAppendMove(sq, home + 2, scmv_cks);
  if ((ese.ese_cast & qside) && b[home - 4] == rook && b[home - 1] == cp_v0 &&
      b[home - 2] == cp_v0 && b[home - 3] == cp_v0 && !EPDAttack(enemy, home - 1) &&
      !EPDAttack(enemy, home - 2))
    EPDAppendMove(sq, home - 2, scmv_cqs);
}

void EPDGeneratePL() {
  mT *base = ply ? (tseptr - 1)->tse_base + (tseptr - 1)->tse_count : treebaseptr;
  if (base - treebaseptr > treeSafeBase)
    EPDFatal("EPDGeneratePL: move tree size safety limit exceeded");
  genptr = base;
  const cT c = ese.ese_actc;
  for (sqT sq = 0; sq < 64; sq++) {
    const cpT cp = EPDboard.rbv[sq];
    if (EPDColorOf(cp) != c) continue;
    const int x = EPDXSquare(sq);
    switch (cv_p_cpv[cp]) {
      case p_p: EPDGenPawn(sq, x, c); break;
      case p_n: EPDGenSteps(sq, x, c, 8, 16); break;
      case p_b: EPDGenSlides(sq, x, c, 4, 8); break;
      case p_r: EPDGenSlides(sq, x, c, 0, 4); break;
      case p_q: EPDGenSlides(sq, x, c, 0, 8); break;
      case p_k:
        EPDGenSteps(sq, x, c, 0, 8);
        EPDGenCastling(sq, c);
        break;
    }
  }
  tse.tse_base = base;
  tse.tse_count = genptr - base;
  tse.tse_curr = base;
  treeptr = genptr;
}

siT EPDFetchMoveCount() { return tse.tse_count; }

mT *EPDFetchMove(siT index) {
  ret_m = tse.tse_base[index];
  return &ret_m;
}

static mT *EPDFindInList(const mT *mptr) {
  for (siT i = 0; i < tse.tse_count; i++)
    if (EPDSameMove(&tse.tse_base[i], mptr)) return &tse.tse_base[i];
  return nullptr;
}

void EPDSetMoveFlags(mT *mptr) {
  mT *found = EPDFindInList(mptr);
  if (found) mptr->m_flag = found->m_flag;
}

// ---- execution and retraction
// Board change of a move; `undo` reverses it.
static void EPDMoveOnBoard(const mT *m, bool undo) {
  cpT *b = EPDboard.rbv;
  const cT c = EPDColorOf(m->m_frcp);
  const sqT home = c == c_w ? 4 : 60;
  switch (m->m_scmv) {
    case scmv_cks:
    case scmv_cqs: {
      const bool kside = m->m_scmv == scmv_cks;
      const sqT rook_from = kside ? home + 3 : home - 4, rook_to = kside ? home + 1 : home - 1;
      const sqT king_to = kside ? home + 2 : home - 2;
      const cpT king = cv_cp_c_pv[c][p_k], rook = cv_cp_c_pv[c][p_r];
      b[home] = undo ? king : cp_v0;
      b[rook_from] = undo ? rook : cp_v0;
      b[king_to] = undo ? cp_v0 : king;
      b[rook_to] = undo ? cp_v0 : rook;
      return;
    }
    case scmv_epc: {
      const sqT victim = c == c_w ? m->m_tosq - 8 : m->m_tosq + 8;
      b[victim] = undo ? cv_cp_c_pv[inv_cv[c]][p_p] : cp_v0;
      break;
    }
    default: break;
  }
  if (undo) {
    b[m->m_tosq] = m->m_tocp;
    b[m->m_frsq] = m->m_frcp;
  } else {
    b[m->m_frsq] = cp_v0;
    b[m->m_tosq] = m->m_scmv >= scmv_ppn ? cv_cp_c_pv[c][cv_p_scmvv[m->m_scmv]] : m->m_frcp;
  }
}

// Castling kept after a move: leaving a king's home square ends both of its
// castlings, leaving or arriving on a rook's corner ends that castling.
static castT EPDCastlingKept(castT cast, sqT frsq, sqT tosq) {
  if (frsq == 4) cast &= ~(cf_wk | cf_wq);
  if (frsq == 60) cast &= ~(cf_bk | cf_bq);
  for (sqT sq : {frsq, tosq}) {
    if (sq == 7) cast &= ~cf_wk;
    if (sq == 0) cast &= ~cf_wq;
    if (sq == 63) cast &= ~cf_bk;
    if (sq == 56) cast &= ~cf_bq;
  }
  return cast;
}

static void EPDUpdateEnvironment(const mT *m) {
  const cT c = ese.ese_actc;
  const pT piece = cv_p_cpv[m->m_frcp];
  ese.ese_actc = inv_cv[c];
  ese.ese_cast = EPDCastlingKept(ese.ese_cast, m->m_frsq, m->m_tosq);
  ese.ese_epsq = sq_nil;
  if (piece == p_p && (m->m_tosq - m->m_frsq == 16 || m->m_frsq - m->m_tosq == 16))
    ese.ese_epsq = (m->m_frsq + m->m_tosq) / 2;
  ese.ese_hmvc = (m->m_tocp == cp_v0 && piece != p_p) ? ese.ese_hmvc + 1 : 0;
  if (c == c_b) ese.ese_fmvn++;
  if (piece == p_k) ese.ese_ksqv[c] = m->m_tosq;
}

void EPDExecute(mT *mptr) {
  if (ply >= plyMax) EPDFatal("EPDExecute: played move history overflow");
  *eseptr++ = ese;
  tse.tse_curr = mptr;
  *tseptr++ = tse;
  const cT c = ese.ese_actc;
  EPDMoveOnBoard(mptr, false);
  EPDUpdateEnvironment(mptr);
  if (EPDAttack(c, ese.ese_ksqv[inv_cv[c]])) mptr->m_flag |= mf_chec;
  if (EPDAttack(inv_cv[c], ese.ese_ksqv[c])) mptr->m_flag |= mf_bust;
  ply++;
}

void EPDExecuteUpdate(mT *mptr) {
  mT *found = EPDFindInList(mptr);
  if (!found) EPDFatal("EPDExecuteUpdate: can't find move");
  EPDExecute(found);
}

void EPDRetractUpdate() {
  if (!ply) return;
  ply--;
  ese = *--eseptr;
  tse = *--tseptr;
  EPDMoveOnBoard(tse.tse_curr, true);
  treeptr = tse.tse_base + tse.tse_count;
}

void EPDRetractAll() {
  while (ply) EPDRetractUpdate();
}

// True when one more move can be executed and its position's legal moves
// generated without reaching the tree or history limits.
siT EPDRoomForMove() {
  const long used = (tse.tse_base - treebaseptr) + tse.tse_count;
  return ply + 2 < plyMax && used + 2 * moveListMax <= treeSafeBase;
}

// ---- the legal list
static void EPDMarkBusts() {
  for (siT i = 0; i < tse.tse_count; i++) {
    mT *mptr = &tse.tse_base[i];
    EPDExecute(mptr);
    EPDRetractUpdate();
  }
}

static void EPDRemoveBusts() {
  mT *list = tse.tse_base;
  siT i = 0, removed = 0;
  while (i < tse.tse_count - removed) {
    if (list[i].m_flag & mf_bust) {
      mT swap = list[i];
      list[i] = list[tse.tse_count - removed - 1];
      list[tse.tse_count - removed - 1] = swap;
      removed++;
    } else {
      i++;
    }
  }
  tse.tse_count -= removed;
  treeptr = tse.tse_base + tse.tse_count;
}

// Disambiguation bits: a from-file when it tells the rivals apart, a
// from-rank when only the file fails, both when neither alone does.
static void EPDMarkDisambiguation() {
  mT *list = tse.tse_base;
  for (siT i = 0; i < tse.tse_count; i++) {
    mT *m = &list[i];
    const pT piece = cv_p_cpv[m->m_frcp];
    if (piece == p_p || piece == p_k) continue;
    int rivals = 0, same_rank = 0, same_file = 0;
    for (siT j = 0; j < tse.tse_count; j++) {
      const mT *r = &list[j];
      if (j == i || r->m_frcp != m->m_frcp || r->m_tosq != m->m_tosq) continue;
      rivals++;
      same_rank += (r->m_frsq >> 3) == (m->m_frsq >> 3);
      same_file += (r->m_frsq & 7) == (m->m_frsq & 7);
    }
    if (!rivals) continue;
    if (same_rank || !same_file) m->m_flag |= mf_sanf;
    if (same_file) m->m_flag |= mf_sanr;
  }
}

static void EPDGenClean() {
  EPDGeneratePL();
  EPDMarkBusts();
  EPDRemoveBusts();
  EPDMarkDisambiguation();
}

// True when the side to move has a legal reply (its list generated above the current one).
static bool EPDHasLegalReply() {
  EPDGeneratePL();
  for (siT i = 0; i < tse.tse_count; i++) {
    mT *reply = &tse.tse_base[i];
    EPDExecute(reply);
    const bool bust = reply->m_flag & mf_bust;
    EPDRetractUpdate();
    if (!bust) return true;
  }
  return false;
}

static void EPDMLScanMate() {
  for (siT i = 0; i < tse.tse_count; i++) {
    mT *mptr = &tse.tse_base[i];
    EPDExecute(mptr);
    const bool has_reply = EPDHasLegalReply();
    if (!has_reply) {
      const cT mover = inv_cv[ese.ese_actc];
      mptr->m_flag |= EPDAttack(mover, ese.ese_ksqv[ese.ese_actc]) ? mf_chmt : mf_stmt;
    }
    EPDRetractUpdate();
  }
}

void EPDGenMoves() {
  EPDGenClean();
  EPDMLScanMate();
}

// ---- enumeration
// Squares of the side to move's men pinned to its king by an enemy slider.
static uint64_t EPDPinnedMen(cT c, sqT ksq) {
  const cT enemy = inv_cv[c];
  const cpT queen = cv_cp_c_pv[enemy][p_q];
  uint64_t pinned = 0;
  for (int d = 0; d < 8; d++) {
    const cpT slider = cv_cp_c_pv[enemy][d < 4 ? p_r : p_b];
    sqT sq = ksq, own = sq_nil;
    for (int x = EPDXSquare(ksq) + xdvv[d]; xb.xbv[x] == cp_v0; x += xdvv[d]) {
      sq += dvv[d];
      const cpT cp = EPDboard.rbv[sq];
      if (cp == cp_v0) continue;
      if (EPDColorOf(cp) == c && own == sq_nil) {
        own = sq;
        continue;
      }
      if (own != sq_nil && (cp == slider || cp == queen)) pinned |= 1ULL << own;
      break;
    }
  }
  return pinned;
}

// True when the move leaves the mover's king attacked, tried on the board.
static bool EPDLeavesKingAttacked(const mT *m, cT c) {
  EPDMoveOnBoard(m, false);
  const sqT ksq = cv_p_cpv[m->m_frcp] == p_k ? m->m_tosq : ese.ese_ksqv[c];
  const bool attacked = EPDAttack(inv_cv[c], ksq);
  EPDMoveOnBoard(m, true);
  return attacked;
}

// The number of legal moves of the current list. Out of check, a move of a
// man that is not pinned, other than the king and en passant, is legal as it
// stands; the others are tried on the board.
static lliT EPDCountLegalInList(bool in_check) {
  const cT c = ese.ese_actc;
  const sqT ksq = ese.ese_ksqv[c];
  const uint64_t pinned = in_check ? ~0ULL : EPDPinnedMen(c, ksq);
  lliT count = 0;
  for (siT i = 0; i < tse.tse_count; i++) {
    const mT *m = &tse.tse_base[i];
    const bool simple = !((pinned >> m->m_frsq) & 1) && m->m_frsq != ksq && m->m_scmv != scmv_epc;
    count += simple || !EPDLeavesKingAttacked(m, c);
  }
  return count;
}

// Counts from a position whose check status is known: the check flag of the
// move that led to it tells it without another attack test.
static lliT EPDEnumerateFrom(siT depth, bool in_check) {
  EPDGeneratePL();
  if (depth == 1) return EPDCountLegalInList(in_check);
  lliT total = 0;
  for (siT i = 0; i < tse.tse_count; i++) {
    mT *mptr = &tse.tse_base[i];
    EPDExecute(mptr);
    if (!(mptr->m_flag & mf_bust)) total += EPDEnumerateFrom(depth - 1, mptr->m_flag & mf_chec);
    EPDRetractUpdate();
  }
  return total;
}

lliT EPDEnumerate(siT depth) {
  if (depth <= 0) return 1;
  const cT c = ese.ese_actc;
  return EPDEnumerateFrom(depth, EPDAttack(inv_cv[c], ese.ese_ksqv[c]));
}
