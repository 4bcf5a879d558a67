// The EPD kit: a self-contained toolkit for EPD position records and games,
// with its own mailbox board, move generator and SAN. It shares nothing with
// the engine's board; the host glue (epdglue.h) moves positions across.
// All state is global and single-threaded; only the main thread calls it.
#pragma once

#include <cstdint>
#include <cstdio>

// ---- scalar types: codes, counts and squares are 16-bit signed
typedef int16_t siT;
typedef int32_t liT;
typedef int64_t lliT;  // move counts, node counts and their sums
typedef uint8_t byteT;

typedef siT cT;      // colour
typedef siT pT;      // piece
typedef siT cpT;     // coloured piece
typedef siT sqT;     // square, -1 for none
typedef siT rankT;   // rank 0..7
typedef siT fileT;   // file 0..7
typedef siT castT;   // castling bit set
typedef siT scmvT;   // special-case move code
typedef siT epdsoT;  // opcode index

// ---- codes
constexpr cT c_w = 0, c_b = 1, c_v = 2, c_x = 3;  // white, black, vacant, border
constexpr pT p_p = 0, p_n = 1, p_b = 2, p_r = 3, p_q = 4, p_k = 5, p_v = 6, p_x = 7;
constexpr cpT cp_wp = 0, cp_wn = 1, cp_wb = 2, cp_wr = 3, cp_wq = 4, cp_wk = 5;
constexpr cpT cp_bp = 6, cp_bn = 7, cp_bb = 8, cp_br = 9, cp_bq = 10, cp_bk = 11;
constexpr cpT cp_v0 = 12;  // vacant square
constexpr cpT cp_x0 = 13;  // off the board
constexpr castT cf_wk = 1, cf_wq = 2, cf_bk = 4, cf_bq = 8, cf_all = 15;
constexpr scmvT scmv_reg = 0;                                            // ordinary move
constexpr scmvT scmv_epc = 1;                                            // en passant capture
constexpr scmvT scmv_cks = 2;                                            // castles king side
constexpr scmvT scmv_cqs = 3;                                            // castles queen side
constexpr scmvT scmv_ppn = 4, scmv_ppb = 5, scmv_ppr = 6, scmv_ppq = 7;  // promotions
constexpr sqT sq_nil = -1;

// Bits of m_flag.
constexpr siT mf_bust = 0x0001;  // the mover's own king is attacked afterwards
constexpr siT mf_chec = 0x0002;  // gives check
constexpr siT mf_chmt = 0x0004;  // checkmates
constexpr siT mf_stmt = 0x0008;  // stalemates
constexpr siT mf_sanf = 0x0040;  // SAN must show the from-file
constexpr siT mf_sanr = 0x0080;  // SAN must show the from-rank

// ---- limits of the move machinery
constexpr int treeL = 16384;                       // moves in the move tree
constexpr int treeSafeBase = 16127;                // a new list may not start beyond this entry
constexpr int plyL = 512;                          // entries of the tse and ese stacks
constexpr int plyMax = plyL - 1;                   // moves that can be executed at once
constexpr int moveListMax = treeL - treeSafeBase;  // bound of one pseudo-legal list (257)
constexpr int epdsoL = 51;                         // standard opcodes
constexpr int pgnstrL = 7;                         // tags of the Seven Tag Roster
constexpr int gtimL = 4;                           // game termination codes
constexpr int refcomL = 7;
constexpr int refreqL = 4;
constexpr int sanL = 16;        // SAN text with its NUL padding
constexpr int ssavL = 12;       // codes of a SAN style
constexpr int epdLineL = 4096;  // one EPD line read from a file, NUL included

// ---- boards
struct rbT {
  cpT rbv[64];
};
struct nbvT {
  byteT nbv[32];  // square s in byte s / 2, low nybble when s is even
};
struct xbT {
  cpT xbv[256];  // 16 by 16; square (r, f) is entry 68 + 16 * r + f
};

// ---- records
struct tknT {
  char *tkn_str;
  tknT *tkn_prev, *tkn_next;
};

struct eovT {
  siT eov_eob;  // 0 string, 1 symbol, -1 no kind yet
  char *eov_str;
  eovT *eov_prev, *eov_next;
};
constexpr siT eob_nil = -1, eob_string = 0, eob_symbol = 1;

struct eopT {
  char *eop_opsym;
  eovT *eop_headeov, *eop_taileov;
  eopT *eop_prev, *eop_next;
};

struct epdT {
  nbvT epd_nbv;
  cT epd_actc;
  castT epd_cast;
  sqT epd_epsq;
  eopT *epd_headeop, *epd_taileop;
};

struct mT {
  siT m_flag;
  sqT m_frsq, m_tosq;
  cpT m_frcp, m_tocp;
  scmvT m_scmv;
};

struct eseT {
  cT ese_actc;
  castT ese_cast;
  sqT ese_epsq;
  siT ese_hmvc;
  siT ese_fmvn;
  sqT ese_ksqv[2];
};

struct tseT {
  siT tse_count;
  mT *tse_base;
  mT *tse_curr;
};

typedef char sanT[sanL];
typedef siT ssavT[ssavL];

struct gpmT {
  mT gpm_m;
  eseT gpm_ese;
  nbvT gpm_nbv;
  gpmT *gpm_prev, *gpm_next;
};

struct gamT {
  char *gam_strv[pgnstrL];
  siT gam_gtim;
  gpmT *gam_headgpm, *gam_tailgpm;
  gamT *gam_prev, *gam_next;
};
constexpr siT gtim_w = 0, gtim_b = 1, gtim_d = 2, gtim_u = 3;

// Referee commands (refcomstrv) and requests (refreqstrv) by index.
constexpr siT refcom_conclude = 0, refcom_disconnect = 1, refcom_execute = 2, refcom_fault = 3;
constexpr siT refcom_inform = 4, refcom_respond = 5, refcom_reset = 6;
constexpr siT refreq_fault = 0, refreq_reply = 1, refreq_sign_on = 2, refreq_sign_off = 3;

// Statistics of a scored file; sums are 64-bit, node counts of long searches overflow 32.
struct bmsT {
  siT bms_acdflag, bms_acnflag, bms_acsflag;
  lliT bms_total, bms_solve, bms_unsol;
  lliT bms_total_acd, bms_solve_acd, bms_unsol_acd;
  lliT bms_total_acn, bms_solve_acn, bms_unsol_acn;
  lliT bms_total_acs, bms_solve_acs, bms_unsol_acs;
};

// Opcode indexes the kit itself uses (the full table is epdsostrv).
constexpr epdsoT epdso_acd = 0;
constexpr epdsoT epdso_acn = 1;
constexpr epdsoT epdso_acs = 2;
constexpr epdsoT epdso_am = 3;
constexpr epdsoT epdso_bm = 4;
constexpr epdsoT epdso_ce = 16;
constexpr epdsoT epdso_fmvn = 23;
constexpr epdsoT epdso_hmvc = 24;
constexpr epdsoT epdso_id = 25;
constexpr epdsoT epdso_pm = 28;
constexpr epdsoT epdso_ptp = 29;
constexpr epdsoT epdso_pv = 30;
constexpr epdsoT epdso_refcom = 32;
constexpr epdsoT epdso_refreq = 33;
constexpr epdsoT epdso_sm = 35;
constexpr epdsoT epdso_sv = 36;

// ---- the kit's data: tables filled by EPDInit (the kit's own state is in
// epdstate.h); a namespace of its own keeps names such as ply and xb apart
// from the engine's.
namespace epdkit {
extern const char *asccv[2], *ascpv[6], *ascrv[8], *ascfv[8];
extern const char *epdsostrv[epdsoL];
extern const char *refcomstrv[refcomL], *refreqstrv[refreqL];
extern const char *pgnstrstrv[pgnstrL], *gtimstrv[gtimL];
extern pT cv_p_scmvv[8];
extern cpT cv_cp_c_pv[2][6];
extern cT cv_c_cpv[16];
extern pT cv_p_cpv[16];
extern cT inv_cv[2];
extern siT dvv[16], xdvv[16];
extern xbT xb;
}  // namespace epdkit

// ---- foundations
[[noreturn]] void EPDFatal(const char *s);
[[noreturn]] void EPDSwitchFault(const char *s);
void *EPDMemoryGrab(size_t n);
void EPDMemoryFree(void *ptr);
char *EPDStringGrab(const char *s);
char *EPDStringAppendChar(char *s, char c);
char *EPDStringAppendStr(char *s0, const char *s1);

void EPDTokenize(const char *s);
siT EPDTokenCount();
const char *EPDTokenFetch(siT n);

siT EPDCICharEqual(char ch0, char ch1);
pT EPDPieceFromCP(cpT cp);
siT EPDCheckPiece(char ch);
pT EPDEvaluatePiece(char ch);
siT EPDCheckColor(char ch);
cT EPDEvaluateColor(char ch);
siT EPDCheckRank(char ch);
rankT EPDEvaluateRank(char ch);
siT EPDCheckFile(char ch);
fileT EPDEvaluateFile(char ch);

eovT *EPDNewEOV();
eovT *EPDCreateEOVSym(const char *sym);
eovT *EPDCreateEOVInt(lliT lval);
void EPDAppendEOV(eopT *eopptr, eovT *eovptr);
eovT *EPDLocateEOV(eopT *eopptr, const char *strval);
void EPDReplaceEOVStr(eovT *eovptr, const char *str);
void EPDReleaseEOV(eovT *eovptr);
eovT *EPDCloneEOV(eovT *eovptr);

eopT *EPDNewEOP();
eopT *EPDCreateEOP(const char *opsym);
void EPDAppendEOP(epdT *epdptr, eopT *eopptr);
eopT *EPDLocateEOP(epdT *epdptr, const char *opsym);
void EPDReleaseEOP(eopT *eopptr);
eopT *EPDCloneEOP(eopT *eopptr);
// Unlinks an operation from its record (it is not released).
void EPDUnlinkEOP(epdT *epdptr, eopT *eopptr);

epdT *EPDNewEPD();
void EPDReleaseOperations(epdT *epdptr);
void EPDReleaseEPD(epdT *epdptr);
epdT *EPDCloneEPDBase(epdT *epdptr);
siT EPDGetGTIM(gamT *gamptr);
void EPDPutGTIM(gamT *gamptr, siT gtim);

void EPDInit();
void EPDTerm();

// ---- EPD record text
const char *EPDFetchOpsym(epdsoT epdso);
eopT *EPDCreateEOPCode(epdsoT epdso);
eopT *EPDLocateEOPCode(epdT *epdptr, epdsoT epdso);
void EPDDropIfLocEOPCode(epdT *epdptr, epdsoT epdso);
void EPDAddOpInt(epdT *epdptr, epdsoT epdso, lliT val);
void EPDAddOpSym(epdT *epdptr, epdsoT epdso, const char *s);
void EPDNormalize(epdT *epdptr);
char *EPDEncode(epdT *epdptr);
epdT *EPDDecode(const char *s);
epdT *EPDSet(const rbT *rbptr, cT actc, castT cast, sqT epsq);
char *EPDGenBasic(const rbT *rbptr, cT actc, castT cast, sqT epsq);
char *EPDGenBasicCurrent();
cpT EPDGetPackedCP(const nbvT *nbvptr, sqT sq);
void EPDPutPackedCP(nbvT *nbvptr, sqT sq, cpT cp);

// ---- board and moves
void EPDSetCurrentPosition(const rbT *rbptr, cT actc, castT cast, sqT epsq, siT hmvc, siT fmvn);
epdT *EPDGetCurrentPosition();
void EPDRealize(epdT *epdptr);
void EPDInitArray();
void EPDReset();
cT EPDFetchACTC();
castT EPDFetchCAST();
sqT EPDFetchEPSQ();
siT EPDFetchHMVC();
siT EPDFetchFMVN();
rbT *EPDFetchBoard();
cpT EPDFetchCP(sqT sq);
siT EPDFetchPly();

siT EPDAttack(cT c, sqT sq);
siT EPDIsLegal();

void EPDGeneratePL();
void EPDGenMoves();
siT EPDFetchMoveCount();
mT *EPDFetchMove(siT index);
void EPDSetMoveFlags(mT *mptr);
void EPDExecute(mT *mptr);
void EPDExecuteUpdate(mT *mptr);
void EPDRetractUpdate();
void EPDRetractAll();
void EPDCollapse();
siT EPDRoomForMove();

// True when two moves are the same move (flags aside).
inline bool EPDSameMove(const mT *a, const mT *b) {
  return a->m_frsq == b->m_frsq && a->m_tosq == b->m_tosq && a->m_frcp == b->m_frcp &&
         a->m_tocp == b->m_tocp && a->m_scmv == b->m_scmv;
}
lliT EPDEnumerate(siT depth);

// ---- SAN
void EPDSANEncode(const mT *mptr, sanT san);
void EPDSANEncodeAux(const mT *mptr, sanT san, const ssavT ssav);
mT *EPDSANDecodeAux(const char *san, siT strict);
mT *EPDSANDecodeFlex(const char *san);
// The move of the current list written as its two squares, with a hyphen or
// capture mark between them and a promotion letter after, as in d5f6, e1g1,
// e7e8q and e7xd8=N; NULL for none. It reads what the tolerant reader does
// not: piece moves and castling in coordinates.
mT *EPDCoordinateDecode(const char *text);
void EPDSortSAN();

// ---- game records and PGN
gamT *EPDGameOpen();
void EPDGameClose(gamT *gamptr);
void EPDGameAppendMove(gamT *gamptr, const mT *mptr);
char *EPDMoveList(gamT *gamptr);
const char *EPDPGNFetchTagName(siT pgnstr);
siT EPDPGNFetchTagIndex(const char *s);
const char *EPDPGNGetSTR(gamT *gamptr, siT pgnstr);
void EPDPGNPutSTR(gamT *gamptr, siT pgnstr, const char *s);
char *EPDPGNGenSTR(gamT *gamptr);
char *EPDPGNHistory(gamT *gamptr);
void EPDCopyOutPTP(gamT *gamptr, epdT *epdptr);
void EPDGameCloseAll();

// ---- file tools
constexpr siT enumDepthMax = 63;  // deeper counts could outgrow the move tree
siT EPDPurgeOpFile(const char *opsym, const char *fn0, const char *fn1);
siT EPDRepairEPD(epdT *epdptr);
// Told of each move operand that a file repair leaves as it stands because
// it names no move: the record's number (from 1), the opcode and the operand.
typedef void (*EPDRepairNoteT)(liT record, const char *opsym, const char *operand);
siT EPDRepairFile(const char *fn0, const char *fn1, EPDRepairNoteT note = nullptr);
siT EPDNormalizeFile(const char *fn0, const char *fn1);
siT EPDScoreFile(const char *fn, bmsT *bmsptr);
siT EPDEnumerateFile(siT depth, const char *fn0, const char *fn1, lliT *totalptr);
siT EPDSameFile(const char *fn0, const char *fn1);

// Opening of the file frame's output: refuses an output that names the input.
FILE *EPDOpenOutput(const char *fn0, const char *fn1);

// The file frame: reads fn0 a record a line, applies step to each (NULL for
// none) and writes it normalised to fn1; 1 when both files opened and every
// line succeeded. *openfault (when given) tells 1 for an input and 2 for an
// output that could not be opened.
typedef siT (*EPDStepT)(epdT *epdptr, void *context);
siT EPDProcessFile(const char *fn0, const char *fn1, EPDStepT step, void *context, siT *openfault);

// ---- referee link
// The handler of one referee command: the reply record or NULL; it sets
// *flagptr to 0 to end the slave run.
typedef epdT *(*refintptrT)(epdT *epdptr, siT *flagptr);
const char *EPDFetchRefcomStr(siT refcom);
const char *EPDFetchRefreqStr(siT refreq);
siT EPDFetchRefcomIndex(const char *s);
siT EPDExtractRefcomIndex(epdT *epdptr);
// One slave run over pipebase.pc0 (written) and pipebase.pc1 (read); 1 when
// it ended by a disconnect.
siT EPDComm(refintptrT refintptr, const char *pipebase);
