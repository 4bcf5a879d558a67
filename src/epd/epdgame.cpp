// Game records: the Seven Tag Roster values, the termination marker and the
// moves played with their positions, written as PGN text.
#include <cstring>

#include "epd/epdstate.h"

// Every tag starts as its own allocated empty string, so EPDPGNPutSTR and EPDGameClose can free it
// without a test. The game also joins the global list, where EPDGameCloseAll finds it.
gamT *EPDGameOpen() {
  gamT *gamptr = (gamT *)EPDMemoryGrab(sizeof(gamT));
  for (int i = 0; i < pgnstrL; i++) gamptr->gam_strv[i] = EPDStringGrab("");
  gamptr->gam_gtim = gtim_u;
  gamptr->gam_headgpm = gamptr->gam_tailgpm = nullptr;
  EPDLinkAtTail(head_gamptr, tail_gamptr, gamptr, &gamT::gam_prev, &gamT::gam_next);
  return gamptr;
}

void EPDGameClose(gamT *gamptr) {
  if (!gamptr) return;
  EPDUnlink(head_gamptr, tail_gamptr, gamptr, &gamT::gam_prev, &gamT::gam_next);
  for (int i = 0; i < pgnstrL; i++) EPDMemoryFree(gamptr->gam_strv[i]);
  while (gamptr->gam_tailgpm) {
    gpmT *gpmptr = gamptr->gam_tailgpm;
    gamptr->gam_tailgpm = gpmptr->gpm_prev;
    EPDMemoryFree(gpmptr);
  }
  EPDMemoryFree(gamptr);
}

// Ends because EPDGameClose unlinks the game it is given, which moves tail_gamptr back.
void EPDGameCloseAll() {
  while (tail_gamptr) EPDGameClose(tail_gamptr);
}

// Call this before the move is played: the stored board and state are those the move starts from,
// and EPDMoveList takes the first side and move number from the first record.
void EPDGameAppendMove(gamT *gamptr, const mT *mptr) {
  gpmT *gpmptr = (gpmT *)EPDMemoryGrab(sizeof(gpmT));
  gpmptr->gpm_m = *mptr;
  gpmptr->gpm_ese = ese;
  for (sqT sq = 0; sq < 64; sq++) EPDPutPackedCP(&gpmptr->gpm_nbv, sq, EPDboard.rbv[sq]);
  EPDLinkAtTail(gamptr->gam_headgpm, gamptr->gam_tailgpm, gpmptr, &gpmT::gpm_prev, &gpmT::gpm_next);
}

// ---- move text
// Places tokens on lines of at most 79 characters; a line break takes the
// place of the separating blank.
struct EPDLineBuilder {
  // Owned by whoever takes it from the builder; each append may return a new string, so the result
  // is stored back.
  char *text;
  int column;
  void Place(const char *token) {
    int length = (int)strlen(token);
    // The extra 1 is the separating blank. At column 75 a three-letter token just fits (79), while
    // a four-letter one starts a new line.
    if (column + length + 1 > 79) {
      text = EPDStringAppendChar(text, '\n');
      column = 0;
    }
    if (column) {
      text = EPDStringAppendChar(text, ' ');
      column++;
    }
    text = EPDStringAppendStr(text, token);
    column += length;
  }
};

// Returns an allocated string that the caller frees. A game without moves gives only the
// termination marker.
char *EPDMoveList(gamT *gamptr) {
  cT c0 = c_w;
  siT number = 1;
  if (gamptr->gam_headgpm) {
    c0 = gamptr->gam_headgpm->gpm_ese.ese_actc;
    number = gamptr->gam_headgpm->gpm_ese.ese_fmvn;
  }
  EPDLineBuilder line{EPDStringGrab(""), 0};
  cT side = c0;
  int i = 0;
  for (gpmT *gpmptr = gamptr->gam_headgpm; gpmptr; gpmptr = gpmptr->gpm_next, i++) {
    // A game that starts with Black at move 12 opens "12. ... Nf6"; the number has then already
    // advanced, so White's next move gets "13.".
    const bool black_first = i == 0 && c0 == c_b;
    if (side == c_w || black_first) {
      char text[16];
      snprintf(text, sizeof(text), "%hd.", number);
      line.Place(text);
      number++;
    }
    if (black_first) line.Place("...");
    sanT san;
    EPDSANEncode(&gpmptr->gpm_m, san);
    line.Place(san);
    side = inv_cv[side];
  }
  line.Place(gtimstrv[gamptr->gam_gtim]);
  return EPDStringAppendChar(line.text, '\n');
}

// ---- tags
const char *EPDPGNFetchTagName(siT pgnstr) { return pgnstrstrv[pgnstr]; }

siT EPDPGNFetchTagIndex(const char *s) {
  for (siT i = 0; i < pgnstrL; i++)
    if (!strcmp(pgnstrstrv[i], s)) return i;
  return -1;
}

// The pointer belongs to the game and holds until that tag is replaced or the game is closed.
const char *EPDPGNGetSTR(gamT *gamptr, siT pgnstr) { return gamptr->gam_strv[pgnstr]; }

// The old value is freed before s is copied, so s must not be the pointer EPDPGNGetSTR returned
// for the same tag.
void EPDPGNPutSTR(gamT *gamptr, siT pgnstr, const char *s) {
  EPDMemoryFree(gamptr->gam_strv[pgnstr]);
  gamptr->gam_strv[pgnstr] = EPDStringGrab(s);
}

// One tag line of any length, with '"' and '\' escaped as PGN requires.
static char *EPDAppendTagLine(char *text, const char *name, const char *value) {
  text = EPDStringAppendChar(text, '[');
  text = EPDStringAppendStr(text, name);
  text = EPDStringAppendStr(text, " \"");
  for (const char *s = value; *s; s++) {
    if (*s == '"' || *s == '\\') text = EPDStringAppendChar(text, '\\');
    text = EPDStringAppendChar(text, *s);
  }
  return EPDStringAppendStr(text, "\"]\n");
}

char *EPDPGNGenSTR(gamT *gamptr) {
  char *text = EPDStringGrab("");
  for (int i = 0; i < pgnstrL; i++)
    text = EPDAppendTagLine(text, pgnstrstrv[i], gamptr->gam_strv[i]);
  return text;
}

char *EPDPGNHistory(gamT *gamptr) {
  char *text = EPDPGNGenSTR(gamptr);
  // This newline makes the blank line between tags and moves; the one at the end sets the game off
  // from whatever follows. The caller frees the text.
  text = EPDStringAppendChar(text, '\n');
  char *moves = EPDMoveList(gamptr);
  text = EPDStringAppendStr(text, moves);
  EPDMemoryFree(moves);
  return EPDStringAppendChar(text, '\n');
}

void EPDCopyOutPTP(gamT *gamptr, epdT *epdptr) {
  if (!epdptr) return;
  eopT *eopptr = EPDLocateEOPCode(epdptr, epdso_ptp);
  if (!eopptr) return;
  // Operands are read in pairs of tag name and value. A last name without a value is ignored, and
  // so is a pair whose name is not in the roster.
  for (eovT *name = eopptr->eop_headeov; name && name->eov_next; name = name->eov_next->eov_next) {
    siT index = name->eov_str ? EPDPGNFetchTagIndex(name->eov_str) : -1;
    const char *value = name->eov_next->eov_str;
    if (index >= 0) EPDPGNPutSTR(gamptr, index, value ? value : "");
  }
}
