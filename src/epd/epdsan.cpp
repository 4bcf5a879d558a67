// Kit SAN: writing a move in any of the styles of a style vector, strict and
// tolerant reading against the current move list, reading a move written as
// its squares, and sorting the list.
#include <cstring>
#include <initializer_list>

#include "epd/epdstate.h"

// Style codes, by index of the style vector.
enum : int {
  ssa_capt = 0,   // capture mark
  ssa_case = 1,   // letter case
  ssa_chec = 2,   // check mark
  ssa_cast = 3,   // castling
  ssa_prom = 4,   // promotion
  ssa_ptar = 5,   // target of pawn captures
  ssa_chmt = 6,   // mate mark
  ssa_epct = 7,   // en passant suffix
  ssa_draw = 8,   // stalemate mark
  ssa_move = 9,   // hyphen in non-captures
  ssa_edcf = 10,  // file shown
  ssa_edcr = 11   // rank shown
};

static char lsan[sanL];
static siT lsani;

static void EPDSANEncodeChar(char ch) {
  if ((ch && lsani >= sanL - 1) || lsani >= sanL) EPDFatal("EPDSANEncodeChar: overflow");
  lsan[lsani++] = ch;
}

static void EPDSANEncodeStr(const char *s) {
  while (*s) EPDSANEncodeChar(*s++);
}

static void EPDSANEncodeChoice(siT code, const char *const *choices, int count) {
  if (code >= 0 && code < count) EPDSANEncodeStr(choices[code]);
}

static void EPDSANEncodeFile(sqT sq) { EPDSANEncodeStr(ascfv[sq & 7]); }
static void EPDSANEncodeRank(sqT sq) { EPDSANEncodeStr(ascrv[sq >> 3]); }

static void EPDSANEncodeCaptureOrHyphen(bool capture, const siT *ssav) {
  static const char *const marks[5] = {"x", "", ":", "*", "-"};
  if (capture)
    EPDSANEncodeChoice(ssav[ssa_capt], marks, 5);
  else if (ssav[ssa_move] == 1)
    EPDSANEncodeChar('-');
}

static void EPDSANEncodePiece(const mT *m, bool capture, const siT *ssav) {
  const bool needf = m->m_flag & mf_sanf, needr = m->m_flag & mf_sanr;
  EPDSANEncodeStr(ascpv[cv_p_cpv[m->m_frcp]]);
  if (needf || ssav[ssa_edcf] == 1 || (needr && ssav[ssa_edcf] == 2)) EPDSANEncodeFile(m->m_frsq);
  if (needr || ssav[ssa_edcr] == 1 || (needf && ssav[ssa_edcr] == 2)) EPDSANEncodeRank(m->m_frsq);
  EPDSANEncodeCaptureOrHyphen(capture, ssav);
  EPDSANEncodeFile(m->m_tosq);
  EPDSANEncodeRank(m->m_tosq);
}

static void EPDSANEncodeKing(const mT *m, bool capture, const siT *ssav) {
  const bool castles = m->m_scmv == scmv_cks || m->m_scmv == scmv_cqs;
  if (castles && ssav[ssa_cast] != 4) {
    static const char *const kside[4] = {"O-O", "0-0", "OO", "00"};
    static const char *const qside[4] = {"O-O-O", "0-0-0", "OOO", "000"};
    EPDSANEncodeChoice(ssav[ssa_cast], m->m_scmv == scmv_cks ? kside : qside, 4);
    return;
  }
  EPDSANEncodeChar('K');
  if (ssav[ssa_edcf] == 1) EPDSANEncodeFile(m->m_frsq);
  if (ssav[ssa_edcr] == 1) EPDSANEncodeRank(m->m_frsq);
  EPDSANEncodeCaptureOrHyphen(capture, ssav);
  EPDSANEncodeFile(m->m_tosq);
  EPDSANEncodeRank(m->m_tosq);
}

static void EPDSANEncodePawn(const mT *m, bool capture, const siT *ssav) {
  EPDSANEncodeFile(m->m_frsq);
  if (ssav[ssa_edcr] == 1) EPDSANEncodeRank(m->m_frsq);
  if (capture) {
    EPDSANEncodeCaptureOrHyphen(true, ssav);
    EPDSANEncodeFile(m->m_tosq);
    if (ssav[ssa_ptar] != 1) EPDSANEncodeRank(m->m_tosq);
    if (m->m_scmv == scmv_epc && ssav[ssa_epct] == 1) EPDSANEncodeStr("ep");
  } else {
    if (ssav[ssa_move] == 1) EPDSANEncodeChar('-');
    if (ssav[ssa_edcf] == 1) EPDSANEncodeFile(m->m_tosq);
    EPDSANEncodeRank(m->m_tosq);
  }
  if (m->m_scmv >= scmv_ppn) {
    const char *letter = ascpv[cv_p_scmvv[m->m_scmv]];
    switch (ssav[ssa_prom]) {
      case 0:
        EPDSANEncodeChar('=');
        EPDSANEncodeStr(letter);
        break;
      case 1: EPDSANEncodeStr(letter); break;
      case 2:
        EPDSANEncodeChar('/');
        EPDSANEncodeStr(letter);
        break;
      case 3:
        EPDSANEncodeChar('(');
        EPDSANEncodeStr(letter);
        EPDSANEncodeChar(')');
        break;
      default: break;
    }
  }
}

static void EPDSANEncodeMarks(const mT *m, const siT *ssav) {
  static const char *const checks[3] = {"+", "", "ch"};
  static const char *const mates[4] = {"#", "", "+", "++"};
  if ((m->m_flag & mf_chec) && !(m->m_flag & mf_chmt))
    EPDSANEncodeChoice(ssav[ssa_chec], checks, 3);
  if (m->m_flag & mf_chmt) EPDSANEncodeChoice(ssav[ssa_chmt], mates, 4);
  if ((m->m_flag & mf_stmt) && ssav[ssa_draw] == 1) EPDSANEncodeChar('=');
}

void EPDSANEncodeAux(const mT *mptr, sanT san, const ssavT ssav) {
  lsani = 0;
  memset(lsan, 0, sizeof(lsan));
  if (mptr->m_flag & mf_bust) EPDSANEncodeChar('*');
  const bool capture = mptr->m_tocp != cp_v0 || mptr->m_scmv == scmv_epc;
  switch (cv_p_cpv[mptr->m_frcp]) {
    case p_p: EPDSANEncodePawn(mptr, capture, ssav); break;
    case p_k: EPDSANEncodeKing(mptr, capture, ssav); break;
    default: EPDSANEncodePiece(mptr, capture, ssav); break;
  }
  EPDSANEncodeMarks(mptr, ssav);
  if (ssav[ssa_case] == 1)
    for (int i = 0; i < lsani; i++)
      if (lsan[i] >= 'A' && lsan[i] <= 'Z') lsan[i] = lsan[i] - 'A' + 'a';
  memcpy(san, lsan, sanL);
}

void EPDSANEncode(const mT *mptr, sanT san) {
  static const ssavT standard = {};
  EPDSANEncodeAux(mptr, san, standard);
}

// ---- reading
// How many values of each style code the current list makes worth trying.
static void EPDSANStyleBounds(siT *bound) {
  for (int i = 0; i < ssavL; i++) bound[i] = 1;
  for (siT i = 0; i < tse.tse_count; i++) {
    const mT *m = &tse.tse_base[i];
    const bool capture = m->m_tocp != cp_v0 || m->m_scmv == scmv_epc;
    bound[ssa_case] = 2;
    if (capture) bound[ssa_capt] = 5;
    if (m->m_flag & mf_chec) bound[ssa_chec] = 3;
    if (m->m_scmv == scmv_cks || m->m_scmv == scmv_cqs) bound[ssa_cast] = 5;
    if (m->m_scmv >= scmv_ppn) bound[ssa_prom] = 4;
    if (cv_p_cpv[m->m_frcp] == p_p) bound[ssa_ptar] = 2;
    if (m->m_flag & mf_chmt) bound[ssa_chmt] = 4;
    if (m->m_scmv == scmv_epc) bound[ssa_epct] = 2;
    if (m->m_flag & mf_stmt) bound[ssa_draw] = 2;
    if (m->m_scmv != scmv_epc && m->m_tocp == cp_v0) bound[ssa_move] = 2;
    if (!(m->m_flag & mf_sanf)) bound[ssa_edcf] = 3;
    if (!(m->m_flag & mf_sanr)) bound[ssa_edcr] = 3;
  }
}

// The style codes that can change the text of a move; the others leave it as it is.
static int EPDSANRelevantCodes(const mT *m, int *codes) {
  int n = 0;
  auto add = [&](int code) { codes[n++] = code; };
  const bool capture = m->m_tocp != cp_v0 || m->m_scmv == scmv_epc;
  const bool castles = m->m_scmv == scmv_cks || m->m_scmv == scmv_cqs;
  switch (cv_p_cpv[m->m_frcp]) {
    case p_p:
      add(ssa_edcr);
      if (capture) {
        add(ssa_capt);
        add(ssa_ptar);
        if (m->m_scmv == scmv_epc) add(ssa_epct);
      } else {
        add(ssa_move);
        add(ssa_edcf);
      }
      if (m->m_scmv >= scmv_ppn) add(ssa_prom);
      break;
    case p_k:
      if (castles) add(ssa_cast);
      [[fallthrough]];
    default:
      add(ssa_edcf);
      add(ssa_edcr);
      add(capture ? ssa_capt : ssa_move);
      break;
  }
  if ((m->m_flag & mf_chec) && !(m->m_flag & mf_chmt)) add(ssa_chec);
  if (m->m_flag & mf_chmt) add(ssa_chmt);
  if (m->m_flag & mf_stmt) add(ssa_draw);
  add(ssa_case);
  return n;
}

// The first style, in counter order (code 0 the lowest digit), in which the
// move is written as text; -1 when none is. Codes that cannot change this
// move's text stay 0, which is where the counter meets such a style first.
static long EPDSANFirstStyle(const mT *m, const char *text, const char *folded, const siT *bound) {
  long weight[ssavL];
  weight[0] = 1;
  for (int i = 1; i < ssavL; i++) weight[i] = weight[i - 1] * bound[i - 1];
  int codes[ssavL];
  const int n = EPDSANRelevantCodes(m, codes);
  ssavT ssav = {};
  long best = -1;
  for (;;) {
    sanT san;
    EPDSANEncodeAux(m, san, ssav);
    if (!strcmp(san, ssav[ssa_case] ? folded : text)) {
      long index = 0;
      for (int i = 0; i < ssavL; i++) index += ssav[i] * weight[i];
      if (best < 0 || index < best) best = index;
    }
    int k = 0;
    while (k < n && ++ssav[codes[k]] >= bound[codes[k]]) ssav[codes[k++]] = 0;
    if (k == n) return best;
  }
}

// The result is the move of the first style, in counter order, whose text
// equals the input, and of those the first in list order. Each move is
// tried only in the styles that can change its text.
mT *EPDSANDecodeFlex(const char *san) {
  if (strlen(san) >= sanL) return nullptr;  // no style writes so long a text
  siT bound[ssavL];
  EPDSANStyleBounds(bound);
  char folded[sanL];
  size_t length = strlen(san);
  for (size_t i = 0; i <= length; i++)
    folded[i] = (san[i] >= 'A' && san[i] <= 'Z') ? san[i] - 'A' + 'a' : san[i];
  mT *found = nullptr;
  long best = -1;
  for (siT i = 0; i < tse.tse_count; i++) {
    long index = EPDSANFirstStyle(&tse.tse_base[i], san, folded, bound);
    if (index >= 0 && (best < 0 || index < best)) {
      best = index;
      found = &tse.tse_base[i];
    }
  }
  return found;
}

static mT *EPDSANMatchStandard(const char *text) {
  static const ssavT standard = {};
  sanT san;
  for (siT i = 0; i < tse.tse_count; i++) {
    EPDSANEncodeAux(&tse.tse_base[i], san, standard);
    if (!strcmp(san, text)) return &tse.tse_base[i];
  }
  return nullptr;
}

mT *EPDSANDecodeAux(const char *san, siT strict) {
  if (!strict) return EPDSANDecodeFlex(san);
  return strlen(san) < sanL ? EPDSANMatchStandard(san) : nullptr;
}

// ---- reading squares
// The square written at text ("e4"), or sq_nil.
static sqT EPDCoordSquare(const char *text) {
  if (text[0] < 'a' || text[0] > 'h' || text[1] < '1' || text[1] > '8') return sq_nil;
  return (sqT)((text[1] - '1') * 8 + (text[0] - 'a'));
}

// The promotion piece of a letter in either case, p_v for no letter, p_x for
// a letter that names no promotion piece.
static pT EPDCoordPromotion(char letter) {
  if (!letter) return p_v;
  const char upper = (letter >= 'a' && letter <= 'z') ? letter - 'a' + 'A' : letter;
  for (pT p : {p_n, p_b, p_r, p_q})
    if (ascpv[p][0] == upper) return p;
  return p_x;
}

mT *EPDCoordinateDecode(const char *text) {
  const sqT frsq = EPDCoordSquare(text);
  if (frsq == sq_nil) return nullptr;
  text += 2;
  if (*text == '-' || *text == 'x' || *text == ':') text++;
  const sqT tosq = EPDCoordSquare(text);
  if (tosq == sq_nil) return nullptr;
  text += 2;
  if (*text == '=') text++;
  const pT promotion = EPDCoordPromotion(*text);
  if (promotion == p_x || (*text && text[1])) return nullptr;
  for (siT i = 0; i < tse.tse_count; i++) {
    mT *m = &tse.tse_base[i];
    const pT promoted = m->m_scmv >= scmv_ppn ? cv_p_scmvv[m->m_scmv] : p_v;
    if (m->m_frsq == frsq && m->m_tosq == tosq && promoted == promotion) return m;
  }
  return nullptr;
}

void EPDSortSAN() {
  const siT count = tse.tse_count;
  char(*texts)[sanL] = (char(*)[sanL])EPDMemoryGrab((size_t)count * sanL);
  mT *list = tse.tse_base;
  for (siT i = 0; i < count; i++) EPDSANEncode(&list[i], texts[i]);
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (siT i = 0; i + 1 < count; i++) {
      if (strcmp(texts[i], texts[i + 1]) <= 0) continue;
      char text[sanL];
      memcpy(text, texts[i], sanL);
      memcpy(texts[i], texts[i + 1], sanL);
      memcpy(texts[i + 1], text, sanL);
      mT m = list[i];
      list[i] = list[i + 1];
      list[i + 1] = m;
      swapped = true;
    }
  }
  EPDMemoryFree(texts);
}
