// The engine's game through the kit: its PGN text replayed from the
// game-history records, the commands that show and save it, and the loading
// of one EPD record as the engine's game position.
#include <climits>
#include <cstring>
#include <string>

#include "epd/epdglue.h"
#include "globals.h"
#include "interface/console/history.h"

// Plays one recorded move in the kit and in the game record; false when the
// text names no legal move.
static bool EGReplayMove(gamT *gamptr, const char *text) {
  EPDGenMoves();
  mT *mptr = EPDSANDecodeAux(text, 0);
  if (!mptr) return false;
  EPDGameAppendMove(gamptr, mptr);
  EPDExecuteUpdate(mptr);
  EPDCollapse();
  return true;
}

char *EGEncodeHostHistory() {
  EPDReset();
  if (!history_file) {
    EGPL("Can't write the game as PGN: there is no game-history file");
    return nullptr;
  }
  gamT *gamptr = EPDGameOpen();
  if (default_gamptr) {
    for (siT i = 0; i < pgnstrL; i++) EPDPGNPutSTR(gamptr, i, EPDPGNGetSTR(default_gamptr, i));
    EPDPutGTIM(gamptr, EPDGetGTIM(default_gamptr));
  }
  // The file keeps records of moves taken back beyond the current game's end.
  const int records = 2 * (move_number - 1) + (wtm ? 0 : 1);
  bool replayed = true;
  for (int i = 0; i < records && replayed; i++) {
    char text[16];
    replayed = HistoryRead(i, text, sizeof(text)) && EGReplayMove(gamptr, text);
  }
  // The moves of a game begun from a set-up position do not replay from the
  // initial position, or, if they happen to, end away from the game's position.
  char *text = nullptr;
  if (replayed && EGHostBoardIsCurrent())
    text = EPDPGNHistory(gamptr);
  else
    EGPL("Can't write the game as PGN: it did not begin at the standard initial position");
  EPDGameClose(gamptr);
  return text;
}

// Writes the game's PGN text to the named file opened in mode; 1 when written.
static int EGWriteHostHistory(const char *fn, const char *open_mode) {
  char *text = EGEncodeHostHistory();
  if (!text) return 0;
  FILE *fptr = fopen(fn, open_mode);
  int flag = 0;
  if (fptr) {
    flag = fputs(text, fptr) >= 0;
    if (fclose(fptr)) flag = 0;
  }
  EPDMemoryFree(text);
  return flag;
}

int EGProcessAPGN() { return EGCheckWordCount(1) && EGWriteHostHistory(EPDTokenFetch(1), "a"); }

int EGProcessSPGN() { return EGCheckWordCount(1) && EGWriteHostHistory(EPDTokenFetch(1), "w"); }

int EGProcessDPGN() {
  if (!EGCheckWordCount(0)) return 0;
  char *text = EGEncodeHostHistory();
  if (!text) return 0;
  EGPrintf("%s", text);
  EPDMemoryFree(text);
  return 1;
}

// Line n (from 1) of a file, at most epdLineL - 1 characters of it; false
// when the file ends first.
static bool EGReadLineNumber(FILE *fptr, long n, char *line) {
  for (long number = 1;; number++) {
    if (!fgets(line, epdLineL, fptr)) return false;
    // A line longer than the buffer is read on to its end, as one line.
    while (!strchr(line, '\n') && !feof(fptr)) {
      char rest[epdLineL];
      if (!fgets(rest, sizeof(rest), fptr)) break;
      if (strchr(rest, '\n')) break;
    }
    if (number == n) return true;
  }
}

int EGProcessLREC() {
  if (!EGCheckWordCount(2)) return 0;
  long n;
  if (!EGParseNumber(EPDTokenFetch(2), 1, LONG_MAX, &n)) {
    EGPL("The record number must be a number from 1 up.");
    return 0;
  }
  const char *fn = EPDTokenFetch(1);
  FILE *fptr = fopen(fn, "r");
  if (!fptr) {
    EGPrintf("Can't open %s for reading\n", fn);
    return 0;
  }
  char line[epdLineL];
  const bool found = EGReadLineNumber(fptr, n, line);
  fclose(fptr);
  if (!found) {
    EGPrintf("%s has no record %ld\n", fn, n);
    return 0;
  }
  epdT *epdptr = EPDDecode(line);
  if (!epdptr) {
    EGPrintf("Record %ld of %s is not an EPD record\n", n, fn);
    return 0;
  }
  EPDCollapse();
  EPDRealize(epdptr);
  EPDReleaseEPD(epdptr);
  // The engine's own set-up refuses what it cannot play from; so does this.
  if (!EPDIsLegal()) {
    EGPrintf("Record %ld of %s holds an illegal position\n", n, fn);
    return 0;
  }
  EGPutHostPosition();
  return 1;
}
