// The host glue: the "epd" commands of the engine's command language, and
// the transfer of positions between the engine and the EPD kit.
#pragma once

#include "epd/epdkit.h"

constexpr int egcommL = 26;  // glue commands

// Numbers of the glue commands, the index of their names in egcommstrv.
enum egcommT {
  ec_apgn,
  ec_bfix,
  ec_cert,
  ec_cics,
  ec_comm,
  ec_dpgn,
  ec_dsml,
  ec_dstr,
  ec_dtpv,
  ec_enum,
  ec_help,
  ec_link,
  ec_lpgn,
  ec_lrec,
  ec_more,
  ec_noop,
  ec_pfdn,
  ec_pfdr,
  ec_pfga,
  ec_pflc,
  ec_pfop,
  ec_scor,
  ec_show,
  ec_spgn,
  ec_stpv,
  ec_test
};

extern const char *egcommstrv[egcommL];
extern gamT *default_gamptr;

// A command handler reads its words from the kit's token list (word 0 is
// the command name) and returns 1 for success, 0 for failure.
typedef int (*EGHandlerT)();
// The handler of each command.
extern EGHandlerT eghandlerv[egcommL];

void EGInit();
// Releases what EGInit set up. Nothing in the program calls it.
void EGTerm();
int EGCommandCheck(const char *s);
int EGCommand(const char *s);

void EGPL(const char *s);
void EGPrintf(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Prints the count line and fails unless the command has exactly `words` words after its name.
int EGCheckWordCount(int words);

// Says why a file command cannot run: an input that cannot be read, or an
// output that is the input; false after saying so.
bool EGInputReadable(const char *fn);
bool EGFilesUsable(const char *fn0, const char *fn1);

// A whole decimal number within [low, high]; false for anything else.
bool EGParseNumber(const char *text, long low, long high, long *value);

// Positions between the engine's game (block[0], wtm, move_number) and the kit.
void EGGetHostPosition();
void EGPutHostPosition();
// True when the kit's current position has the engine's board and side to move.
bool EGHostBoardIsCurrent();
// The engine's game as PGN text, replayed from the standard initial position
// through the game-history records of the current game; NULL, after saying
// why, when it cannot be: no game-history file, or a game that did not begin
// at the standard initial position.
char *EGEncodeHostHistory();

// The engine move as a kit move of the kit's current position (flags 0).
mT EGKitMove(int move);
// That move in the kit's generated list, with its flags; NULL when not there.
const mT *EGFindKitMove(int move);
// Searches the engine's game position as the game loop does, keeping the
// kit's position; leaves the variation in last_pv and returns the value.
int EGSearchHost();
// The engine's variation as a pv operation in SAN, from the kit's current
// position; it stops before a move the kit does not find legal.
eopT *EGVariationEOP(const int *path, int length);

// The referee link's handler and the glue's commands built on the engine.
epdT *EGCommHandler(epdT *epdptr0, siT *flagptr);
int EGProcessCOMM();
int EGProcessAPGN();
int EGProcessDPGN();
int EGProcessSPGN();
int EGProcessLREC();
int EGProcessPFGA();

int EGProcessHELP();
int EGProcessMORE();
