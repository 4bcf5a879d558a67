// EPD file tools: purge, repair, normalise and enumerate a file record by
// record, and score a file of analysis results.
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <initializer_list>

#include "epd/epdstate.h"

// ---- the file frame
siT EPDSameFile(const char *fn0, const char *fn1) {
  struct stat st0, st1;
  if (stat(fn0, &st0) || stat(fn1, &st1)) return 0;
  return st0.st_dev == st1.st_dev && st0.st_ino == st1.st_ino;
}

// Opens the output for writing, unless it names the input file itself: the
// replacing open would empty the input before a line of it was read.
FILE *EPDOpenOutput(const char *fn0, const char *fn1) {
  if (EPDSameFile(fn0, fn1)) return nullptr;
  return fopen(fn1, "w");
}

siT EPDProcessFile(const char *fn0, const char *fn1, EPDStepT step, void *context, siT *openfault) {
  if (openfault) *openfault = 0;
  FILE *fptr0 = fopen(fn0, "r");
  if (!fptr0) {
    if (openfault) *openfault = 1;
    return 0;
  }
  FILE *fptr1 = EPDOpenOutput(fn0, fn1);
  if (!fptr1) {
    if (openfault) *openfault = 2;
    fclose(fptr0);
    return 0;
  }
  siT flag = 1;
  char line[epdLineL];
  while (flag && fgets(line, sizeof(line), fptr0)) {
    epdT *epdptr = EPDDecode(line);
    if (!epdptr) {
      flag = 0;
      break;
    }
    if (step && !step(epdptr, context)) {
      flag = 0;
    } else {
      char *text = EPDEncode(epdptr);
      fprintf(fptr1, "%s\n", text);
      EPDMemoryFree(text);
    }
    EPDReleaseEPD(epdptr);
  }
  if (fclose(fptr1)) flag = 0;
  fclose(fptr0);
  return flag;
}

// ---- purge and normalise
static siT EPDPurgeStep(epdT *epdptr, void *context) {
  eopT *eopptr = EPDLocateEOP(epdptr, (const char *)context);
  if (!eopptr) return 1;
  EPDUnlinkEOP(epdptr, eopptr);
  EPDReleaseEOP(eopptr);
  return 1;
}

siT EPDPurgeOpFile(const char *opsym, const char *fn0, const char *fn1) {
  return EPDProcessFile(fn0, fn1, EPDPurgeStep, (void *)opsym, nullptr);
}

siT EPDNormalizeFile(const char *fn0, const char *fn1) {
  return EPDProcessFile(fn0, fn1, nullptr, nullptr, nullptr);
}

// ---- repair
// Where a repair tells of the operands it cannot read: the note (none when
// NULL) and the number of the record, counted from 1.
struct EPDRepairReport {
  EPDRepairNoteT note;
  liT record;
};

// The move an operand names, in any form the tolerant reader takes or in
// coordinates; NULL when it names none. The unread operand is reported.
static mT *EPDRepairDecode(const eovT *eovptr, const eopT *eopptr, EPDRepairReport *report) {
  mT *mptr = eovptr->eov_str ? EPDSANDecodeAux(eovptr->eov_str, 0) : nullptr;
  if (!mptr && eovptr->eov_str) mptr = EPDCoordinateDecode(eovptr->eov_str);
  if (!mptr && report && report->note)
    report->note(report->record, eopptr->eop_opsym, eovptr->eov_str ? eovptr->eov_str : "");
  return mptr;
}

// Replaces the operand by the canonical SAN of the move it names, if any;
// returns that move of the current list or NULL.
static mT *EPDRepairOperand(eovT *eovptr, const eopT *eopptr, EPDRepairReport *report) {
  mT *mptr = EPDRepairDecode(eovptr, eopptr, report);
  if (!mptr) return nullptr;
  sanT san;
  EPDSANEncode(mptr, san);
  if (strcmp(san, eovptr->eov_str)) EPDReplaceEOVStr(eovptr, san);
  return mptr;
}

static void EPDRepairMoveSet(eopT *eopptr, bool first_only, EPDRepairReport *report) {
  for (eovT *eovptr = eopptr->eop_headeov; eovptr; eovptr = eovptr->eov_next) {
    EPDRepairOperand(eovptr, eopptr, report);
    if (first_only) break;
  }
}

// Repairs the moves of a variation in turn, playing each; stops at the first
// operand that names no move, and before the move tree or history would run out.
static void EPDRepairVariation(eopT *eopptr, EPDRepairReport *report) {
  const siT start = EPDFetchPly();
  for (eovT *eovptr = eopptr->eop_headeov; eovptr; eovptr = eovptr->eov_next) {
    if (!EPDRoomForMove()) break;
    mT *mptr = EPDRepairOperand(eovptr, eopptr, report);
    if (!mptr) break;
    EPDExecuteUpdate(mptr);
    EPDGenMoves();
  }
  while (EPDFetchPly() > start) EPDRetractUpdate();
}

static siT EPDRepairRecord(epdT *epdptr, EPDRepairReport *report) {
  EPDCollapse();
  EPDRealize(epdptr);
  if (!EPDIsLegal()) return 0;
  EPDGenMoves();
  static const struct {
    epdsoT epdso;
    bool variation, first_only;
  } repairs[] = {{epdso_am, false, false}, {epdso_bm, false, false}, {epdso_pm, false, true},
                 {epdso_pv, true, false},  {epdso_sm, false, true},  {epdso_sv, true, false}};
  for (const auto &repair : repairs) {
    eopT *eopptr = EPDLocateEOPCode(epdptr, repair.epdso);
    if (!eopptr) continue;
    if (repair.variation)
      EPDRepairVariation(eopptr, report);
    else
      EPDRepairMoveSet(eopptr, repair.first_only, report);
  }
  return 1;
}

siT EPDRepairEPD(epdT *epdptr) { return EPDRepairRecord(epdptr, nullptr); }

static siT EPDRepairStep(epdT *epdptr, void *context) {
  EPDRepairReport *report = (EPDRepairReport *)context;
  report->record++;
  return EPDRepairRecord(epdptr, report);
}

siT EPDRepairFile(const char *fn0, const char *fn1, EPDRepairNoteT note) {
  EPDRepairReport report = {note, 0};
  return EPDProcessFile(fn0, fn1, EPDRepairStep, &report, nullptr);
}

// ---- enumeration
struct EPDEnumContext {
  siT depth;
  lliT total;
};

static siT EPDEnumerateStep(epdT *epdptr, void *context) {
  EPDEnumContext *enumeration = (EPDEnumContext *)context;
  EPDCollapse();
  EPDRealize(epdptr);
  if (!EPDIsLegal()) return 0;
  time_t start = time(nullptr);
  lliT count = EPDEnumerate(enumeration->depth);
  time_t elapsed = time(nullptr) - start;
  enumeration->total += count;
  EPDAddOpInt(epdptr, epdso_acd, enumeration->depth);
  EPDAddOpInt(epdptr, epdso_acn, count);
  EPDAddOpInt(epdptr, epdso_acs, (lliT)elapsed);
  EPDNormalize(epdptr);
  return 1;
}

siT EPDEnumerateFile(siT depth, const char *fn0, const char *fn1, lliT *totalptr) {
  EPDEnumContext enumeration = {depth, 0};
  *totalptr = 0;
  if (depth < 0 || depth > enumDepthMax) return 0;
  siT flag = EPDProcessFile(fn0, fn1, EPDEnumerateStep, &enumeration, nullptr);
  *totalptr = enumeration.total;
  return flag;
}

// ---- scoring
static eovT *EPDFirstOperand(eopT *eopptr) { return eopptr ? eopptr->eop_headeov : nullptr; }

// The move an analysis found: the first operand of pv, pm, sv or sm.
static const char *EPDResultMove(epdT *epdptr) {
  for (epdsoT epdso : {epdso_pv, epdso_pm, epdso_sv, epdso_sm}) {
    eovT *eovptr = EPDFirstOperand(EPDLocateEOPCode(epdptr, epdso));
    if (eovptr && eovptr->eov_str) return eovptr->eov_str;
  }
  return nullptr;
}

static void EPDScoreSum(epdT *epdptr, epdsoT epdso, siT &flag, lliT &total, lliT &part) {
  eovT *eovptr = EPDFirstOperand(EPDLocateEOPCode(epdptr, epdso));
  if (!eovptr || !eovptr->eov_str) flag = 0;
  if (!flag) return;
  lliT value = strtoll(eovptr->eov_str, nullptr, 10);
  total += value;
  part += value;
}

static void EPDScoreRecord(epdT *epdptr, bmsT *bmsptr) {
  eopT *am = EPDLocateEOPCode(epdptr, epdso_am), *bm = EPDLocateEOPCode(epdptr, epdso_bm);
  if (!am && !bm) return;
  const char *result = EPDResultMove(epdptr);
  if (!result) return;
  const bool solved = (!am || !EPDLocateEOV(am, result)) && (!bm || EPDLocateEOV(bm, result));
  bmsptr->bms_total++;
  (solved ? bmsptr->bms_solve : bmsptr->bms_unsol)++;
  EPDScoreSum(epdptr, epdso_acd, bmsptr->bms_acdflag, bmsptr->bms_total_acd,
              solved ? bmsptr->bms_solve_acd : bmsptr->bms_unsol_acd);
  EPDScoreSum(epdptr, epdso_acn, bmsptr->bms_acnflag, bmsptr->bms_total_acn,
              solved ? bmsptr->bms_solve_acn : bmsptr->bms_unsol_acn);
  EPDScoreSum(epdptr, epdso_acs, bmsptr->bms_acsflag, bmsptr->bms_total_acs,
              solved ? bmsptr->bms_solve_acs : bmsptr->bms_unsol_acs);
}

siT EPDScoreFile(const char *fn, bmsT *bmsptr) {
  *bmsptr = {};
  bmsptr->bms_acdflag = bmsptr->bms_acnflag = bmsptr->bms_acsflag = 1;
  FILE *fptr = fopen(fn, "r");
  if (!fptr) return 0;
  siT flag = 1;
  char line[epdLineL];
  while (fgets(line, sizeof(line), fptr)) {
    epdT *epdptr = EPDDecode(line);
    if (!epdptr) {
      flag = 0;
      break;
    }
    EPDScoreRecord(epdptr, bmsptr);
    EPDReleaseEPD(epdptr);
  }
  fclose(fptr);
  return flag;
}
