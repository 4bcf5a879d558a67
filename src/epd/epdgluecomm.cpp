// The referee link's handler: each referee command mapped onto the engine's
// game (board, search, game-history file) and the kit's position and game
// record; and epdcomm, which runs one slave run.
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "board/board.h"
#include "epd/epdglue.h"
#include "globals.h"
#include "interface/console/history.h"
#include "search/hash.h"

// Files of a slave run, named from the process id as a 16-bit number.
static std::string EGSlaveFileName(char kind, const char *extension) {
  char name[32];
  snprintf(name, sizeof(name), "%c%05hd.%s", kind, (short)getpid(), extension);
  return name;
}

static void EGCommFault(siT *flagptr, const char *what) {
  EGPrintf("EPDCommHandler: %s\n", what);
  fflush(stdout);
  *flagptr = 0;
}

// The referee must have started a game (reset) before it plays or tags one.
static bool EGSlaveGameStarted(const char *command, siT *flagptr) {
  if (default_gamptr && history_file) return true;
  EGCommFault(flagptr, (std::string(command) + " before reset").c_str());
  return false;
}

static const char *EGFirstOperand(epdT *epdptr, epdsoT epdso) {
  eopT *eopptr = EPDLocateEOPCode(epdptr, epdso);
  return (eopptr && eopptr->eop_headeov) ? eopptr->eop_headeov->eov_str : nullptr;
}

// Plays a move text in the engine's game and in the kit's; false, with both
// unchanged, when either cannot play it or the two read it as different moves.
static bool EGPlaySlaveMove(const char *text, siT *flagptr) {
  TREE *tree = block[0];
  std::vector<char> engine_text(text, text + strlen(text) + 1);  // InputMove edits its text
  const int move = InputMove(tree, engine_text.data(), 0, wtm, 0, 0);
  if (!move) {
    EGCommFault(flagptr, "the move cannot be played");
    return false;
  }
  EPDGenMoves();
  mT *mptr = EPDSANDecodeAux(text, 0);
  const mT expected = EGKitMove(move);
  if (!mptr || !EPDSameMove(mptr, &expected)) {
    EGCommFault(flagptr, "the kit cannot play the move");
    return false;
  }
  HistoryWrite(2 * move_number - wtm - 1, text);
  MakeMoveRoot(tree, move, wtm);
  wtm = !wtm;
  if (wtm) move_number++;
  EPDGameAppendMove(default_gamptr, mptr);
  EPDExecuteUpdate(mptr);
  EPDCollapse();
  return true;
}

static void EGCloseSlaveHistory() {
  if (history_file) fclose(history_file);
  history_file = nullptr;
  remove(EGSlaveFileName('h', "pml").c_str());
}

static void EGEndSlaveGame() {
  EGCloseSlaveHistory();
  EPDGameClose(default_gamptr);
  default_gamptr = nullptr;
}

static void EGReset(siT *flagptr) {
  EPDReset();
  ponder = 0;
  // The engine takes the kit's standard start, whatever its own set-up is.
  EGPutHostPosition();
  InitializeHashTables();
  EGCloseSlaveHistory();
  history_file = fopen(EGSlaveFileName('h', "pml").c_str(), "w+");
  history_length = 0;
  if (!history_file) EGCommFault(flagptr, "can't create the game-history file");
  EPDGameClose(default_gamptr);
  default_gamptr = EPDGameOpen();
}

static void EGConclude(siT *flagptr) {
  if (!default_gamptr) return EGCommFault(flagptr, "conclude before reset");
  char *text = EPDPGNHistory(default_gamptr);
  FILE *fptr = fopen(EGSlaveFileName('c', "pgn").c_str(), "a");
  bool written = fptr && fputs(text, fptr) >= 0;
  if (fptr && fclose(fptr)) written = false;
  EPDMemoryFree(text);
  if (!written) return EGCommFault(flagptr, "can't write the PGN file");
  EGEndSlaveGame();
}

static void EGInform(epdT *epdptr, siT *flagptr) {
  if (!EGSlaveGameStarted("inform", flagptr)) return;
  EPDCopyOutPTP(default_gamptr, epdptr);
  const char *result = EPDPGNGetSTR(default_gamptr, EPDPGNFetchTagIndex("Result"));
  if (!*result) return EPDPutGTIM(default_gamptr, gtim_u);
  for (siT gtim = 0; gtim < gtimL; gtim++)
    if (!strcmp(result, epdkit::gtimstrv[gtim])) EPDPutGTIM(default_gamptr, gtim);
}

static void EGExecute(epdT *epdptr, siT *flagptr) {
  if (!EGSlaveGameStarted("execute", flagptr)) return;
  const char *move = EGFirstOperand(epdptr, epdso_sm);
  if (!move) return EGCommFault(flagptr, "execute without a move");
  EGPlaySlaveMove(move, flagptr);
}

// The engine's reply: the position before its move, with the move unless
// it has none.
static epdT *EGRespond(epdT *epdptr, siT *flagptr) {
  if (!EGSlaveGameStarted("respond", flagptr)) return nullptr;
  const char *move = EGFirstOperand(epdptr, epdso_sm);
  if (move && !EGPlaySlaveMove(move, flagptr)) return nullptr;
  EPDGenMoves();
  epdT *reply = EPDGetCurrentPosition();
  EPDAddOpSym(reply, epdso_refreq, EPDFetchRefreqStr(refreq_reply));
  if (!EPDFetchMoveCount()) return reply;
  EGSearchHost();
  if (!last_pv.pathl || !last_pv.path[1]) {
    EGCommFault(flagptr, "the search found no move");
    return reply;
  }
  const mT *found = EGFindKitMove(last_pv.path[1]);
  if (!found) {
    EGCommFault(flagptr, "the kit cannot play the engine's move");
    return reply;
  }
  sanT san;
  EPDSANEncode(found, san);
  if (EGPlaySlaveMove(san, flagptr)) EPDAddOpSym(reply, epdso_sm, san);
  return reply;
}

epdT *EGCommHandler(epdT *epdptr0, siT *flagptr) {
  *flagptr = 1;
  epdT *reply = nullptr;
  switch (EPDExtractRefcomIndex(epdptr0)) {
    case refcom_conclude: EGConclude(flagptr); break;
    case refcom_disconnect: EGEndSlaveGame(); break;
    case refcom_execute: EGExecute(epdptr0, flagptr); break;
    case refcom_fault: EGCommFault(flagptr, "refcom fault"); break;
    case refcom_inform: EGInform(epdptr0, flagptr); break;
    case refcom_respond: reply = EGRespond(epdptr0, flagptr); break;
    case refcom_reset: EGReset(flagptr); break;
    default: *flagptr = 0; break;
  }
  if (!*flagptr && reply) {
    EPDReleaseEPD(reply);
    reply = nullptr;
  }
  return reply;
}

int EGProcessCOMM() {
  if (!EGCheckWordCount(1)) return 0;
  const std::string base = EPDTokenFetch(1);
  FILE *saved_history = history_file;
  gamT *saved_game = default_gamptr;
  const int saved_length = history_length;
  history_file = nullptr;
  default_gamptr = nullptr;
  EGPL("Pairon slave mode begin");
  fflush(stdout);
  const siT flag = EPDComm(EGCommHandler, base.c_str());
  EGPL("Pairon slave mode end");
  if (default_gamptr) EPDGameClose(default_gamptr);
  // A run that failed leaves its history file in place, closed.
  if (history_file) fclose(history_file);
  default_gamptr = saved_game;
  history_file = saved_history;
  history_length = saved_length;
  thinking = 0;
  return flag;
}
