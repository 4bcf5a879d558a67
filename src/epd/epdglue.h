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
extern const char *eghelpstrv[egcommL];
extern gamT *default_gamptr;

// A command handler reads its words from the kit's token list (word 0 is
// the command name) and returns 1 for success, 0 for failure.
typedef int (*EGHandlerT)();
// The handler of each command; a null handler is a command not in this build.
extern EGHandlerT eghandlerv[egcommL];

void EGInit();
void EGTerm();
int EGCommandCheck(const char *s);
int EGCommand(const char *s);

void EGPL(const char *s);
void EGPrintf(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Prints the count line and fails unless the command has exactly `words` words after its name.
int EGCheckWordCount(int words);

void EGGetHostPosition();

int EGProcessHELP();
int EGProcessMORE();
