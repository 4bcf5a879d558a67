// Kit foundations: fatal exit, memory and strings, the tokenizer, the
// character tables, the lists of operands, operations and records, and the
// set-up and tear-down of the whole kit.
#include <cstdlib>
#include <cstring>

#include "epd/epdstate.h"

namespace epdkit {
// ---- tables
const char *asccv[2] = {"w", "b"};
// The position in this table is the piece code, as in the colour, rank and file tables:
// EPDEvaluatePiece('n') returns 1. Reordering the entries changes the codes.
const char *ascpv[6] = {"P", "N", "B", "R", "Q", "K"};
const char *ascrv[8] = {"1", "2", "3", "4", "5", "6", "7", "8"};
const char *ascfv[8] = {"a", "b", "c", "d", "e", "f", "g", "h"};
const char *refcomstrv[refcomL] = {"conclude", "disconnect", "execute", "fault",
                                   "inform",   "respond",    "reset"};
const char *refreqstrv[refreqL] = {"fault", "reply", "sign_on", "sign_off"};
const char *pgnstrstrv[pgnstrL] = {"Event", "Site", "Date", "Round", "White", "Black", "Result"};
const char *gtimstrv[gtimL] = {"1-0", "0-1", "1/2-1/2", "*"};
pT cv_p_scmvv[8];
cpT cv_cp_c_pv[2][6];
cT cv_c_cpv[16];
pT cv_p_cpv[16];
cT inv_cv[2];
siT dvv[16], xdvv[16];
xbT xb;

// ---- state
rbT EPDboard;
eseT ese;
tseT tse;
siT ply;
// The base pointers keep the start of each grabbed block for EPDTerm to free, so only the second
// pointer of each pair may move.
mT *treebaseptr, *treeptr;
tseT *tsebaseptr, *tseptr;
eseT *esebaseptr, *eseptr;
rbT ret_rb;
mT ret_m;
gamT *head_gamptr, *tail_gamptr;
}  // namespace epdkit

// The words of the last EPDTokenize call, owned by this list.
static tknT *head_tknptr, *tail_tknptr;

// ---- fatal exit, memory, strings
void EPDFatal(const char *s) {
  // Does not return, so callers such as EPDMemoryGrab need no failure path after it.
  fprintf(stderr, "EPD Fatal error: %s.\n", s);
  exit(1);
}

void EPDSwitchFault(const char *s) {
  fprintf(stderr, "Switch fault detected.\n");
  EPDFatal(s);
}

void *EPDMemoryGrab(size_t n) {
  // malloc(0) may return null, which would be mistaken for exhausted memory, so at least one byte
  // is requested.
  void *ptr = malloc(n ? n : 1);
  if (!ptr) EPDFatal("EPDMemoryGrab");
  return ptr;
}

void EPDMemoryFree(void *ptr) { free(ptr); }

char *EPDStringGrab(const char *s) {
  size_t length = strlen(s);
  char *copy = (char *)EPDMemoryGrab(length + 1);
  memcpy(copy, s, length + 1);
  return copy;
}

char *EPDStringAppendChar(char *s, char c) {
  char text[2] = {c, 0};
  return EPDStringAppendStr(s, text);
}

// Takes ownership of s0 and frees it, so the caller must go on with the returned string. Both
// texts are copied before the free, and s1 may therefore point into s0.
char *EPDStringAppendStr(char *s0, const char *s1) {
  size_t length0 = strlen(s0), length1 = strlen(s1);
  char *text = (char *)EPDMemoryGrab(length0 + length1 + 1);
  memcpy(text, s0, length0);
  memcpy(text + length0, s1, length1 + 1);
  EPDMemoryFree(s0);
  return text;
}

// ---- tokenizer
static bool EPDIsBlank(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

// Walks from the tail and saves each predecessor before its node is freed. The tail ends up null
// by itself; the head has to be cleared separately.
static void EPDReleaseTokens() {
  while (tail_tknptr) {
    tknT *tknptr = tail_tknptr;
    tail_tknptr = tknptr->tkn_prev;
    EPDMemoryFree(tknptr->tkn_str);
    EPDMemoryFree(tknptr);
  }
  head_tknptr = nullptr;
}

// The word is a slice of the input without its own terminator, so the length decides where it
// ends.
static void EPDAppendToken(const char *word, size_t length) {
  tknT *tknptr = (tknT *)EPDMemoryGrab(sizeof(tknT));
  tknptr->tkn_str = (char *)EPDMemoryGrab(length + 1);
  memcpy(tknptr->tkn_str, word, length);
  tknptr->tkn_str[length] = 0;
  EPDLinkAtTail(head_tknptr, tail_tknptr, tknptr, &tknT::tkn_prev, &tknT::tkn_next);
}

// Earlier tokens are released first: pointers from EPDTokenFetch become invalid here, and s must
// not be one of them.
void EPDTokenize(const char *s) {
  EPDReleaseTokens();
  while (*s) {
    while (EPDIsBlank(*s)) s++;
    // Blanks at the end of the text would otherwise add an empty token.
    if (!*s) break;
    const char *word = s;
    while (*s && !EPDIsBlank(*s)) s++;
    EPDAppendToken(word, s - word);
  }
}

siT EPDTokenCount() {
  siT count = 0;
  for (tknT *tknptr = head_tknptr; tknptr; tknptr = tknptr->tkn_next) count++;
  return count;
}

// Counts from zero; a negative n or one past the last token gives null. The string stays the
// property of the token list.
const char *EPDTokenFetch(siT n) {
  if (n < 0) return nullptr;
  tknT *tknptr = head_tknptr;
  while (tknptr && n-- > 0) tknptr = tknptr->tkn_next;
  return tknptr ? tknptr->tkn_str : nullptr;
}

// ---- character classes
static char EPDFoldLower(char ch) { return (ch >= 'A' && ch <= 'Z') ? ch - 'A' + 'a' : ch; }

siT EPDCICharEqual(char ch0, char ch1) { return EPDFoldLower(ch0) == EPDFoldLower(ch1); }

pT EPDPieceFromCP(cpT cp) { return cv_p_cpv[cp]; }

// Index of the first one-letter text of table that equals ch ignoring case, else -1.
static siT EPDFindChar(const char *const *table, int count, char ch) {
  for (int i = 0; i < count; i++)
    if (EPDCICharEqual(table[i][0], ch)) return i;
  return -1;
}

// The check functions tell whether EPDFindChar finds a match, and the evaluate functions return
// its index, which is -1 without one, so check first. Case is ignored, so 'b' passes as a piece, a
// colour and a file; the caller must know which is expected.
siT EPDCheckPiece(char ch) { return EPDFindChar(ascpv, 6, ch) >= 0; }
pT EPDEvaluatePiece(char ch) { return EPDFindChar(ascpv, 6, ch); }
siT EPDCheckColor(char ch) { return EPDFindChar(asccv, 2, ch) >= 0; }
cT EPDEvaluateColor(char ch) { return EPDFindChar(asccv, 2, ch); }
siT EPDCheckRank(char ch) { return EPDFindChar(ascrv, 8, ch) >= 0; }
rankT EPDEvaluateRank(char ch) { return EPDFindChar(ascrv, 8, ch); }
siT EPDCheckFile(char ch) { return EPDFindChar(ascfv, 8, ch) >= 0; }
fileT EPDEvaluateFile(char ch) { return EPDFindChar(ascfv, 8, ch); }

// ---- operands
eovT *EPDNewEOV() {
  eovT *eovptr = (eovT *)EPDMemoryGrab(sizeof(eovT));
  *eovptr = {eob_nil, nullptr, nullptr, nullptr};
  return eovptr;
}

eovT *EPDCreateEOVSym(const char *sym) {
  eovT *eovptr = EPDNewEOV();
  eovptr->eov_eob = eob_symbol;
  eovptr->eov_str = EPDStringGrab(sym);
  return eovptr;
}

// Integers are stored as symbol text. The longest 64-bit value, with its sign, takes 20 characters
// and a terminator, which fits in 32.
eovT *EPDCreateEOVInt(lliT lval) {
  char text[32];
  snprintf(text, sizeof(text), "%lld", (long long)lval);
  return EPDCreateEOVSym(text);
}

// The operation owns the operand from here on, and EPDReleaseEOP frees it.
void EPDAppendEOV(eopT *eopptr, eovT *eovptr) {
  EPDLinkAtTail(eopptr->eop_headeov, eopptr->eop_taileov, eovptr, &eovT::eov_prev, &eovT::eov_next);
}

eovT *EPDLocateEOV(eopT *eopptr, const char *strval) {
  for (eovT *eovptr = eopptr->eop_headeov; eovptr; eovptr = eovptr->eov_next)
    if (eovptr->eov_str && !strcmp(eovptr->eov_str, strval)) return eovptr;
  return nullptr;
}

// The old string is freed before the new one is copied, so str must not point into it. A null str
// leaves the operand without text.
void EPDReplaceEOVStr(eovT *eovptr, const char *str) {
  EPDMemoryFree(eovptr->eov_str);
  eovptr->eov_str = str ? EPDStringGrab(str) : nullptr;
}

// Does not unlink the operand, so it must already be off its list or, as in EPDReleaseEOP, the
// whole list must be going away.
void EPDReleaseEOV(eovT *eovptr) {
  if (!eovptr) return;
  EPDMemoryFree(eovptr->eov_str);
  EPDMemoryFree(eovptr);
}

// The copy has its own string and null links, so it can be appended to another operation.
eovT *EPDCloneEOV(eovT *eovptr) {
  eovT *clone = EPDNewEOV();
  clone->eov_eob = eovptr->eov_eob;
  clone->eov_str = eovptr->eov_str ? EPDStringGrab(eovptr->eov_str) : nullptr;
  return clone;
}

// ---- operations
eopT *EPDNewEOP() {
  eopT *eopptr = (eopT *)EPDMemoryGrab(sizeof(eopT));
  *eopptr = {nullptr, nullptr, nullptr, nullptr, nullptr};
  return eopptr;
}

eopT *EPDCreateEOP(const char *opsym) {
  eopT *eopptr = EPDNewEOP();
  eopptr->eop_opsym = EPDStringGrab(opsym);
  return eopptr;
}

void EPDAppendEOP(epdT *epdptr, eopT *eopptr) {
  EPDLinkAtTail(epdptr->epd_headeop, epdptr->epd_taileop, eopptr, &eopT::eop_prev, &eopT::eop_next);
}

eopT *EPDLocateEOP(epdT *epdptr, const char *opsym) {
  for (eopT *eopptr = epdptr->epd_headeop; eopptr; eopptr = eopptr->eop_next)
    if (eopptr->eop_opsym && !strcmp(eopptr->eop_opsym, opsym)) return eopptr;
  return nullptr;
}

void EPDReleaseEOP(eopT *eopptr) {
  if (!eopptr) return;
  EPDMemoryFree(eopptr->eop_opsym);
  eovT *eovptr = eopptr->eop_headeov;
  while (eovptr) {
    // The successor is read before the release, which frees the node holding the link.
    eovT *next = eovptr->eov_next;
    EPDReleaseEOV(eovptr);
    eovptr = next;
  }
  EPDMemoryFree(eopptr);
}

eopT *EPDCloneEOP(eopT *eopptr) {
  eopT *clone = EPDNewEOP();
  clone->eop_opsym = eopptr->eop_opsym ? EPDStringGrab(eopptr->eop_opsym) : nullptr;
  // Appending at the tail keeps the operands in their original order.
  for (eovT *eovptr = eopptr->eop_headeov; eovptr; eovptr = eovptr->eov_next)
    EPDAppendEOV(clone, EPDCloneEOV(eovptr));
  return clone;
}

// ---- records
epdT *EPDNewEPD() {
  // The grabbed memory is uninitialised, so the fields are set explicitly; null list ends let the
  // record be appended to or released at once.
  epdT *epdptr = (epdT *)EPDMemoryGrab(sizeof(epdT));
  memset(epdptr->epd_nbv.nbv, 0xCC, sizeof(epdptr->epd_nbv.nbv));
  epdptr->epd_actc = c_v;
  epdptr->epd_cast = 0;
  epdptr->epd_epsq = sq_nil;
  epdptr->epd_headeop = epdptr->epd_taileop = nullptr;
  return epdptr;
}

void EPDReleaseOperations(epdT *epdptr) {
  if (!epdptr) return;
  eopT *eopptr = epdptr->epd_headeop;
  while (eopptr) {
    eopT *next = eopptr->eop_next;
    EPDReleaseEOP(eopptr);
    eopptr = next;
  }
  // With both ends null the record stays usable and can take new operations.
  epdptr->epd_headeop = epdptr->epd_taileop = nullptr;
}

void EPDReleaseEPD(epdT *epdptr) {
  if (!epdptr) return;
  EPDReleaseOperations(epdptr);
  EPDMemoryFree(epdptr);
}

// Copies the position fields only; the clone starts with an empty operation list.
epdT *EPDCloneEPDBase(epdT *epdptr) {
  epdT *clone = EPDNewEPD();
  clone->epd_nbv = epdptr->epd_nbv;
  clone->epd_actc = epdptr->epd_actc;
  clone->epd_cast = epdptr->epd_cast;
  clone->epd_epsq = epdptr->epd_epsq;
  return clone;
}

siT EPDGetGTIM(gamT *gamptr) { return gamptr->gam_gtim; }

void EPDPutGTIM(gamT *gamptr, siT gtim) { gamptr->gam_gtim = gtim; }

// ---- set-up and tear-down
static void EPDInitCodeTables() {
  // clang-format off
  static const pT promoted[8] = {-1, -1, -1, -1, p_n, p_b, p_r, p_q};
  // Both tables list the same 16 directions in the same order, the last eight being knight jumps.
  // A rank is 8 here and 16 in xoffsets, so two files and one rank are 10 here and 18 there.
  // Change them together.
  static const siT offsets[16] = {1, 8, -1, -8, 9, 7, -9, -7, 10, 17, 15, 6, -10, -17, -15, -6};
  static const siT xoffsets[16] = {1, 16, -1, -16, 17, 15, -17, -15,
                                   18, 33, 31, 14, -18, -33, -31, -14};
  // clang-format on
  for (int i = 0; i < 8; i++) cv_p_scmvv[i] = promoted[i];
  // Codes 0 to 5 are white and 6 to 11 black: colour 1 with piece 4 gives 10. The next loop
  // reverses this, as 10 % 6 = 4 and 10 falls in the black range.
  for (int c = 0; c < 2; c++)
    for (int p = 0; p < 6; p++) cv_cp_c_pv[c][p] = c * 6 + p;
  for (int cp = 0; cp < 16; cp++) {
    cv_c_cpv[cp] = cp < 6 ? c_w : cp < 12 ? c_b : cp == cp_v0 ? c_v : c_x;
    cv_p_cpv[cp] = cp < 12 ? cp % 6 : cp == cp_v0 ? p_v : p_x;
  }
  inv_cv[c_w] = c_b;
  inv_cv[c_b] = c_w;
  for (int d = 0; d < 16; d++) {
    dvv[d] = offsets[d];
    xdvv[d] = xoffsets[d];
  }
  // The whole array is marked cp_x0 first and the 64 real squares are then overwritten; in the
  // opposite order the board itself would be lost. What remains is a border that a step off the
  // board can recognise.
  for (int i = 0; i < 256; i++) xb.xbv[i] = cp_x0;
  for (sqT sq = 0; sq < 64; sq++) xb.xbv[EPDXSquare(sq)] = cp_v0;
}

// Overwrites the list heads and block pointers without freeing anything, so EPDTerm must come
// between two calls. The tables and blocks are set up before EPDInitArray and EPDGenMoves run.
void EPDInit() {
  EPDInitCodeTables();
  head_gamptr = tail_gamptr = nullptr;
  head_tknptr = tail_tknptr = nullptr;
  ply = 0;
  treebaseptr = treeptr = (mT *)EPDMemoryGrab(sizeof(mT) * treeL);
  tsebaseptr = tseptr = (tseT *)EPDMemoryGrab(sizeof(tseT) * plyL);
  esebaseptr = eseptr = (eseT *)EPDMemoryGrab(sizeof(eseT) * plyL);
  // Has to follow the tree grab, since it stores the start of that block twice.
  tse = {0, treebaseptr, treebaseptr};
  EPDInitArray();
  EPDGenMoves();
}

// Games are closed while the working blocks still exist. The pointers are cleared afterwards, so
// none refers to freed memory before the next EPDInit.
void EPDTerm() {
  EPDGameCloseAll();
  EPDReleaseTokens();
  EPDMemoryFree(esebaseptr);
  EPDMemoryFree(tsebaseptr);
  EPDMemoryFree(treebaseptr);
  esebaseptr = eseptr = nullptr;
  tsebaseptr = tseptr = nullptr;
  treebaseptr = treeptr = nullptr;
}
