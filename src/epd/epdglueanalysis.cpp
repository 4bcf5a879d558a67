// The engine's search for the glue: engine moves as kit moves, the search of
// the game position that keeps the kit's position, and epdpfga, which
// analyses every record of an EPD file and writes the results.
#include <initializer_list>
#include <string>

#include "epd/epdglue.h"
#include "globals.h"
#include "interface/console/console.h"
#include "search/search.h"
#include "search/start.h"

mT EGKitMove(int move) {
  mT m;
  m.m_flag = 0;
  m.m_frsq = (sqT)From(move);
  m.m_tosq = (sqT)To(move);
  m.m_frcp = EPDFetchCP(m.m_frsq);
  m.m_tocp = EPDFetchCP(m.m_tosq);
  const bool white_castles = m.m_frcp == cp_wk && m.m_frsq == E1;
  const bool black_castles = m.m_frcp == cp_bk && m.m_frsq == E8;
  static const scmvT promotion[8] = {scmv_reg, scmv_reg, scmv_ppn, scmv_ppb,
                                     scmv_ppr, scmv_ppq, scmv_reg, scmv_reg};
  if ((white_castles && m.m_tosq == G1) || (black_castles && m.m_tosq == G8))
    m.m_scmv = scmv_cks;
  else if ((white_castles && m.m_tosq == C1) || (black_castles && m.m_tosq == C8))
    m.m_scmv = scmv_cqs;
  else if ((m.m_frcp == cp_wp || m.m_frcp == cp_bp) && m.m_tosq == EPDFetchEPSQ())
    m.m_scmv = scmv_epc;
  else
    m.m_scmv = promotion[Promote(move)];
  return m;
}

// The kit's current position as a record that also keeps its two counters.
static epdT *EGSaveKitPosition() {
  epdT *epdptr = EPDGetCurrentPosition();
  EPDAddOpInt(epdptr, epdso_hmvc, EPDFetchHMVC());
  EPDAddOpInt(epdptr, epdso_fmvn, EPDFetchFMVN());
  return epdptr;
}

int EGSearchHost() {
  TREE *tree = block[0];
  ponder_move = 0;
  epdT *saved = EGSaveKitPosition();
  const int value = SearchGamePosition({.wtm = wtm});
  EPDRealize(saved);
  EPDReleaseEPD(saved);
  EPDGenMoves();
  last_pv = tree->pv[0];
  last_value = value;
  return value;
}

const mT *EGFindKitMove(int move) {
  const mT m = EGKitMove(move);
  for (siT i = 0; i < EPDFetchMoveCount(); i++) {
    const mT *mptr = EPDFetchMove(i);
    if (EPDSameMove(mptr, &m)) return mptr;
  }
  return nullptr;
}

eopT *EGVariationEOP(const int *path, int length) {
  eopT *eopptr = EPDCreateEOPCode(epdso_pv);
  const siT start = EPDFetchPly();
  for (int i = 0; i < length && EPDRoomForMove(); i++) {
    EPDGenMoves();
    const mT *found = EGFindKitMove(path[i]);
    // A move the kit finds illegal ends the variation there.
    if (!found) break;
    mT m = *found;
    sanT san;
    EPDSANEncode(&m, san);
    EPDAppendEOV(eopptr, EPDCreateEOVSym(san));
    EPDExecuteUpdate(&m);
  }
  while (EPDFetchPly() > start) EPDRetractUpdate();
  return eopptr;
}

// The engine's value as an EPD centipawn evaluation: mate values by the
// number of moves to mate. Values beyond the bound are mates within 33 moves.
static lliT EGCentipawnEvaluation(int v) {
  constexpr int mate_bound = MATE - 66;
  if (v > mate_bound) return (siT)(MATE - 2 * ((MATE - v) / 2));
  if (v < -mate_bound) return 2 * ((v + MATE) / 2) - (MATE - 1);
  return v;
}

// The progress line of a record, also copied into the log file.
static void EGReportRecord(long line_number, epdT *epdptr) {
  eopT *id = EPDLocateEOPCode(epdptr, epdso_id);
  const char *text = (id && id->eop_headeov) ? id->eop_headeov->eov_str : nullptr;
  for (FILE *fptr : {stdout, log_file}) {
    if (!fptr) continue;
    fprintf(fptr, "PFGA: EPD record: %ld", line_number);
    if (text) fprintf(fptr, "   ID: %s", text);
    fprintf(fptr, "\n");
    fflush(fptr);
  }
}

// Searches the record's position and puts the results into the record.
static void EGAnalyseRecord(epdT *epdptr) {
  TREE *tree = block[0];
  EGPutHostPosition();
  iteration_depth = 0;
  ponder = 0;
  const unsigned int start = ReadClock();
  EPDGenMoves();
  const int value = EGSearchHost();
  const lliT seconds = (ReadClock() - start) / 100;
  EGGetHostPosition();
  EPDAddOpInt(epdptr, epdso_acd, iteration_depth ? iteration_depth : 1);
  EPDAddOpInt(epdptr, epdso_acn, tree->nodes_searched ? (lliT)tree->nodes_searched : 1);
  EPDAddOpInt(epdptr, epdso_acs, seconds ? seconds : 1);
  EPDAddOpInt(epdptr, epdso_ce, EGCentipawnEvaluation(value));
  EPDDropIfLocEOPCode(epdptr, epdso_pm);
  EPDDropIfLocEOPCode(epdptr, epdso_pv);
  EPDAppendEOP(epdptr, EGVariationEOP(tree->pv[0].path + 1, tree->pv[0].pathl));
}

// One input line analysed and written; false when it is no legal record.
static bool EGAnalyseLine(const char *line, long line_number, FILE *out) {
  epdT *epdptr = EPDDecode(line);
  if (!epdptr) return false;
  EPDCollapse();
  EPDRealize(epdptr);
  if (!EPDIsLegal()) {
    EPDReleaseEPD(epdptr);
    return false;
  }
  EGReportRecord(line_number, epdptr);
  EGAnalyseRecord(epdptr);
  char *text = EPDEncode(epdptr);
  fprintf(out, "%s\n", text);
  fflush(out);
  EPDMemoryFree(text);
  EPDReleaseEPD(epdptr);
  return true;
}

int EGProcessPFGA() {
  if (!EGCheckWordCount(2)) return 0;
  const std::string fn0 = EPDTokenFetch(1), fn1 = EPDTokenFetch(2);
  if (!EGFilesUsable(fn0.c_str(), fn1.c_str())) return 0;
  FILE *in = fopen(fn0.c_str(), "r");
  if (!in) {
    EGPrintf("Can't open %s for reading\n", fn0.c_str());
    return 0;
  }
  FILE *out = EPDOpenOutput(fn0.c_str(), fn1.c_str());
  if (!out) {
    EGPrintf("Can't open %s for writing\n", fn1.c_str());
    fclose(in);
    return 0;
  }
  int flag = 1;
  char line[epdLineL];
  for (long line_number = 1; flag && fgets(line, sizeof(line), in); line_number++)
    flag = EGAnalyseLine(line, line_number, out);
  if (fclose(out)) flag = 0;
  fclose(in);
  return flag;
}
