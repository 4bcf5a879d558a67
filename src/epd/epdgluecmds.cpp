// The glue's file, display and tag commands, and the table that dispatches
// every glue command to its handler.
#include <climits>
#include <cstdlib>
#include <cstring>

#include "epd/epdglue.h"

// ---- commands that do nothing or are not implemented
static int EGProcessNOOP() { return 1; }

// The word count is checked first, so the message appears only for a well-formed command. The
// result is 0 either way, which keeps an unimplemented command from passing as one that ran.
static int EGNotImplemented(int words) {
  if (EGCheckWordCount(words)) EGPL("This command is not yet implemented.");
  return 0;
}

// The argument is the number of parameters the command takes, as its help text gives it: here a
// host name and a port number.
static int EGProcessCICS() { return EGNotImplemented(2); }
static int EGProcessLINK() { return EGNotImplemented(2); }
static int EGProcessLPGN() { return EGNotImplemented(1); }
static int EGProcessTEST() { return EGNotImplemented(0); }

// ---- file commands
// The end of a file command that ran: on failure, names its cause, an
// output that cannot be written or a record the command could not take.
static int EGFileRun(siT flag, const char *fn0, const char *fn1) {
  // A run that succeeded returns before the probe below, so its output file is not reopened.
  if (flag) return 1;
  // Append mode tests whether the output can be written without truncating what the run already
  // put there. If this open works, the output was not the obstacle and the blame goes to a record
  // of the input.
  FILE *fptr = fopen(fn1, "a");
  if (!fptr)
    EGPrintf("Can't open %s for writing\n", fn1);
  else
    EGPrintf("A record of %s could not be processed\n", fn0);
  if (fptr) fclose(fptr);
  return 0;
}

// Parameters count from token 1. The && keeps the kit from running at all when the two files are
// not usable together, and the kit's result becomes the flag that EGFileRun judges.
static int EGProcessPFDN() {
  if (!EGCheckWordCount(2)) return 0;
  const char *fn0 = EPDTokenFetch(1), *fn1 = EPDTokenFetch(2);
  return EGFilesUsable(fn0, fn1) && EGFileRun(EPDNormalizeFile(fn0, fn1), fn0, fn1);
}

// A move operand the repair could not read stays in the output as it was.
static void EGRepairNote(liT record, const char *opsym, const char *operand) {
  EGPrintf("Record %ld: %s operand %s names no legal move; left unchanged\n", (long)record, opsym,
           operand);
}

static int EGProcessPFDR() {
  if (!EGCheckWordCount(2)) return 0;
  const char *fn0 = EPDTokenFetch(1), *fn1 = EPDTokenFetch(2);
  return EGFilesUsable(fn0, fn1) && EGFileRun(EPDRepairFile(fn0, fn1, EGRepairNote), fn0, fn1);
}

// The operation name comes first here, so the files are tokens 2 and 3, not 1 and 2.
static int EGProcessPFOP() {
  if (!EGCheckWordCount(3)) return 0;
  const char *fn0 = EPDTokenFetch(2), *fn1 = EPDTokenFetch(3);
  return EGFilesUsable(fn0, fn1) && EGFileRun(EPDPurgeOpFile(EPDTokenFetch(1), fn0, fn1), fn0, fn1);
}

// Keeps the first ce and the first pv operation of a record and drops the rest.
static siT EGBookupStep(epdT *epdptr, void *) {
  // Both operations are looked up before anything is removed. Either may be NULL when the record
  // lacks it; no node equals NULL, so the loop then simply keeps one operation fewer.
  eopT *ce = EPDLocateEOPCode(epdptr, epdso_ce), *pv = EPDLocateEOPCode(epdptr, epdso_pv);
  for (eopT *eopptr = epdptr->epd_headeop; eopptr;) {
    // The successor is read now because eopptr may be released before the loop advances.
    eopT *next = eopptr->eop_next;
    if (eopptr != ce && eopptr != pv) {
      EPDUnlinkEOP(epdptr, eopptr);
      EPDReleaseEOP(eopptr);
    }
    eopptr = next;
  }
  return 1;
}

static int EGProcessBFIX() {
  if (!EGCheckWordCount(2)) return 0;
  const char *fn0 = EPDTokenFetch(1), *fn1 = EPDTokenFetch(2);
  return EGFilesUsable(fn0, fn1) &&
         EGFileRun(EPDProcessFile(fn0, fn1, EGBookupStep, nullptr, nullptr), fn0, fn1);
}

static int EGProcessENUM() {
  if (!EGCheckWordCount(3)) return 0;
  long depth;
  // The range check comes before the cast to siT below, so a large number is refused here and not
  // cut down to some other depth. Depth 0 is accepted.
  if (!EGParseNumber(EPDTokenFetch(1), 0, enumDepthMax, &depth)) {
    EGPrintf("The depth must be a number from 0 to %d.\n", (int)enumDepthMax);
    return 0;
  }
  const char *fn0 = EPDTokenFetch(2), *fn1 = EPDTokenFetch(3);
  if (!EGFilesUsable(fn0, fn1)) return 0;
  lliT total;
  // A failed run leaves here, so total is read only after a run that succeeded.
  if (!EGFileRun(EPDEnumerateFile((siT)depth, fn0, fn1, &total), fn0, fn1)) return 0;
  EGPrintf("Enumeration to depth %ld totals %lld\n", depth, (long long)total);
  return 1;
}

// "label: N   label percent: P" style lines of one group of scored records.
static void EGScoreLine(const char *group, const char *term, lliT sum, lliT count) {
  // The caller must pass a count other than zero. With group "solve", term "acn", sum 700 and
  // count 4 the line reads "solve acn: 700   mean solve acn: 175.00".
  EGPrintf("%s %s: %lld   mean %s %s: %.2f\n", group, term, (long long)sum, group, term,
           (double)sum / (double)count);
}

static void EGScoreGroup(const char *group, const bmsT &bms, lliT count, lliT acd, lliT acn,
                         lliT acs) {
  // An empty group, such as "unsol" when every record was solved, prints nothing; going on would
  // divide by zero in EGScoreLine.
  if (!count) return;
  if (bms.bms_acdflag) EGScoreLine(group, "acd", acd, count);
  if (bms.bms_acnflag) EGScoreLine(group, "acn", acn, count);
  if (bms.bms_acsflag) EGScoreLine(group, "acs", acs, count);
  // The frequency is the quotient of the two sums, not an average over records: acn 5000 and acs 4
  // give 1250.00 Hz. The sum acs can be zero even when its flag is set, hence the last test.
  if (bms.bms_acnflag && bms.bms_acsflag && acs)
    EGPrintf("%s mean node frequency: %.2f Hz\n", group, (double)acn / (double)acs);
}

static int EGProcessSCOR() {
  if (!EGCheckWordCount(1)) return 0;
  bmsT bms;
  if (!EGInputReadable(EPDTokenFetch(1))) return 0;
  if (!EPDScoreFile(EPDTokenFetch(1), &bms)) return 0;
  EGPrintf("total: %lld\n", (long long)bms.bms_total);
  // A file without records counts as a success, and stopping here keeps the percentages below from
  // dividing by zero.
  if (!bms.bms_total) return 1;
  EGScoreGroup("total", bms, bms.bms_total, bms.bms_total_acd, bms.bms_total_acn,
               bms.bms_total_acs);
  EGPrintf("solve: %lld   solve percent: %.2f\n", (long long)bms.bms_solve,
           100.0 * (double)bms.bms_solve / (double)bms.bms_total);
  EGScoreGroup("solve", bms, bms.bms_solve, bms.bms_solve_acd, bms.bms_solve_acn,
               bms.bms_solve_acs);
  EGPrintf("unsol: %lld   unsol percent: %.2f\n", (long long)bms.bms_unsol,
           100.0 * (double)bms.bms_unsol / (double)bms.bms_total);
  EGScoreGroup("unsol", bms, bms.bms_unsol, bms.bms_unsol_acd, bms.bms_unsol_acn,
               bms.bms_unsol_acs);
  return 1;
}

// First operand text of an operation of the record, or NULL.
static const char *EGFirstOperand(epdT *epdptr, epdsoT epdso) {
  // NULL covers both a missing operation and one without operands. The text still belongs to the
  // record, so it must be used before the record is released.
  eopT *eopptr = EPDLocateEOPCode(epdptr, epdso);
  return (eopptr && eopptr->eop_headeov) ? eopptr->eop_headeov->eov_str : nullptr;
}

static void EGReportCook(epdT *epdptr, long line_number) {
  const char *ce = EGFirstOperand(epdptr, epdso_ce), *move = EGFirstOperand(epdptr, epdso_pv);
  eopT *bm = EPDLocateEOPCode(epdptr, epdso_bm);
  // A record is reported only if its first ce operand exceeds 30719 (30720 passes, 30719 does
  // not), it has both a pv move and a bm operation, and that move is not found among the bm
  // operands.
  if (!ce || atol(ce) <= 30719 || !move || !bm || EPDLocateEOV(bm, move)) return;
  EGPrintf("PFLC: record %ld:   cook: %s", line_number, move);
  const char *id = EGFirstOperand(epdptr, epdso_id);
  if (id) EGPrintf("   ID: %s", id);
  EGPL("");
}

static int EGProcessPFLC() {
  if (!EGCheckWordCount(1)) return 0;
  const char *fn = EPDTokenFetch(1);
  FILE *fptr = EGInputReadable(fn) ? fopen(fn, "r") : nullptr;
  if (!fptr) return 0;
  int flag = 1;
  char line[epdLineL];
  for (long line_number = 1; fgets(line, sizeof(line), fptr); line_number++) {
    epdT *epdptr = EPDDecode(line);
    if (!epdptr) {
      // The scan ends at the first line that does not decode, and the command fails, though cooks
      // found earlier are already printed. Leaving by break lets the file be closed below.
      flag = 0;
      break;
    }
    EGReportCook(epdptr, line_number);
    EPDReleaseEPD(epdptr);
  }
  fclose(fptr);
  return flag;
}

// ---- display commands
static int EGProcessDSML() {
  if (!EGCheckWordCount(0)) return 0;
  // The kit's position is set from the engine's before moves are generated, so the list belongs to
  // the game being played.
  EGGetHostPosition();
  EPDCollapse();
  // An engine position the kit's generator cannot take has no moves to show.
  const siT count = EPDIsLegal() ? (EPDGenMoves(), EPDFetchMoveCount()) : 0;
  if (count == 0)
    EGPL("No moves are available.");
  else if (count == 1)
    EGPL("There is 1 move available.");
  else
    EGPrintf("There are %hd moves available.\n", count);
  if (!count) return 1;
  EPDSortSAN();
  int column = 0;
  for (siT i = 0; i < count; i++) {
    sanT san;
    EPDSANEncode(EPDFetchMove(i), san);
    const int length = (int)strlen(san);
    // Each move costs its length plus one blank. At column 75 a three-letter move ends at 79 and
    // stays; at column 76 it would reach 80, so it opens a new line, without a leading blank.
    if (column + length + 1 >= 80) {
      EGPrintf("\n%s", san);
      column = length;
    } else {
      EGPrintf(" %s", san);
      column += length + 1;
    }
  }
  if (column) EGPL("");
  return 1;
}

static int EGProcessDSTR() {
  if (!EGCheckWordCount(0)) return 0;
  char *text = EPDPGNGenSTR(default_gamptr);
  // The text goes through "%s" because tag values are free text, and a percent sign in one must
  // not be read as a format. The text is this handler's to free.
  EGPrintf("%s", text);
  EPDMemoryFree(text);
  return 1;
}

static int EGProcessSHOW() {
  if (!EGCheckWordCount(0)) return 0;
  EGGetHostPosition();
  char *text = EPDGenBasicCurrent();
  EGPL(text);
  EPDMemoryFree(text);
  return 1;
}

// ---- tag commands
// The tag index of a name, or -1 after listing the names there are.
static siT EGTagIndex(const char *name) {
  siT index = EPDPGNFetchTagIndex(name);
  if (index >= 0) return index;
  EGPL("Unknown tag name; available tag names are:");
  for (siT i = 0; i < pgnstrL; i++) EGPrintf("   %s", EPDPGNFetchTagName(i));
  EGPL("");
  return -1;
}

static int EGProcessDTPV() {
  if (!EGCheckWordCount(1)) return 0;
  siT index = EGTagIndex(EPDTokenFetch(1));
  if (index < 0) return 0;
  EGPrintf("[%s \"%s\"]\n", EPDPGNFetchTagName(index), EPDPGNGetSTR(default_gamptr, index));
  return 1;
}

static int EGProcessSTPV() {
  if (!EGCheckWordCount(2)) return 0;
  siT index = EGTagIndex(EPDTokenFetch(1));
  if (index < 0) return 0;
  // The underscores are replaced in a private copy, which leaves the token itself unchanged:
  // "Club_Final" is stored as "Club Final".
  char *value = EPDStringGrab(EPDTokenFetch(2));
  for (char *s = value; *s; s++)
    if (*s == '_') *s = ' ';
  EPDPGNPutSTR(default_gamptr, index, value);
  EPDMemoryFree(value);
  return 1;
}

// The position in this table is the command's index in egcommstrv, so both must keep the same
// order: slot 1 pairs EGProcessBFIX with "epdbfix". Too few entries still compile and leave NULL
// handlers at the end.
EGHandlerT eghandlerv[egcommL] = {
    EGProcessAPGN, EGProcessBFIX, EGProcessNOOP, EGProcessCICS, EGProcessCOMM, EGProcessDPGN,
    EGProcessDSML, EGProcessDSTR, EGProcessDTPV, EGProcessENUM, EGProcessHELP, EGProcessLINK,
    EGProcessLPGN, EGProcessLREC, EGProcessMORE, EGProcessNOOP, EGProcessPFDN, EGProcessPFDR,
    EGProcessPFGA, EGProcessPFLC, EGProcessPFOP, EGProcessSCOR, EGProcessSHOW, EGProcessSPGN,
    EGProcessSTPV, EGProcessTEST};
