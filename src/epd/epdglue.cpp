// The glue's set-up, its dispatcher, its printing, and the transfer of
// positions between the engine and the kit.
#include "epd/epdglue.h"

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "board/board.h"
#include "globals.h"

// Opened by EGInit and closed by EGTerm, which resets it to null.
gamT *default_gamptr;

void EGPL(const char *s) { printf("%s\n", s); }

// Glue messages go straight to standard output, never to the log.
void EGPrintf(const char *format, ...) {
  va_list arguments;
  va_start(arguments, format);
  vprintf(format, arguments);
  va_end(arguments);
}

// The token count includes the command name, hence words + 1. The argument also indexes the four
// messages, so it must lie between 0 and 3.
int EGCheckWordCount(int words) {
  static const char *const lines[4] = {
      "This command takes no parameters.", "This command takes one parameter.",
      "This command takes two parameters", "This command takes three parameters"};
  if (EPDTokenCount() == words + 1) return 1;
  EGPL(lines[words]);
  return 0;
}

bool EGInputReadable(const char *fn) {
  FILE *fptr = fopen(fn, "r");
  if (!fptr) {
    EGPrintf("Can't open %s for reading\n", fn);
    return false;
  }
  fclose(fptr);
  return true;
}

bool EGFilesUsable(const char *fn0, const char *fn1) {
  if (!EGInputReadable(fn0)) return false;
  // An output that does not exist yet passes, because EPDSameFile returns 0 when either file
  // cannot be examined.
  if (EPDSameFile(fn0, fn1)) {
    EGPrintf("The output file %s is the input file\n", fn1);
    return false;
  }
  return true;
}

bool EGParseNumber(const char *text, long low, long high, long *value) {
  // strtol sets errno on overflow but does not clear it on success, so it is zeroed first. An end
  // equal to text means no digits, and a character left at end means trailing text, as in "12x".
  // The target is written only on success.
  errno = 0;
  char *end;
  long number = strtol(text, &end, 10);
  if (end == text || *end || errno == ERANGE || number < low || number > high) return false;
  *value = number;
  return true;
}

void EGInit() {
  EGPL("EPD Kit revision date: 1996.04.21");
  // The kit must be ready before a game is opened in it; EGTerm undoes the two steps in reverse
  // order.
  EPDInit();
  default_gamptr = EPDGameOpen();
}

void EGTerm() {
  EPDGameClose(default_gamptr);
  default_gamptr = nullptr;
  EPDTerm();
}

// The index found serves both egcommstrv and eghandlerv, so the two tables must keep the same
// order.
static int EGFindCommand(const char *word) {
  for (int i = 0; i < egcommL; i++)
    if (!strcmp(egcommstrv[i], word)) return i;
  return -1;
}

// Replaces the kit's token list even when the answer is no.
int EGCommandCheck(const char *s) {
  EPDTokenize(s);
  return EPDTokenCount() > 0 && EGFindCommand(EPDTokenFetch(0)) >= 0;
}

int EGCommand(const char *s) {
  // The tokens stay in the kit, where the handler fetches its parameters.
  EPDTokenize(s);
  const int command = EPDTokenCount() > 0 ? EGFindCommand(EPDTokenFetch(0)) : -1;
  if (command < 0) {
    EGPL("EG fault: can't locate valid EG command");
    fflush(stdout);
    return 0;
  }
  // A line read during a command's search may tokenise anew: the name is kept.
  const char *name = egcommstrv[command];
  const int flag = eghandlerv[command]();
  if (!flag) EGPrintf("EG fault: a problem occurred during %s processing\n", name);
  fflush(stdout);
  return flag;
}

// ---- the engine position into the kit
static cpT EGKitPiece(int piece) {
  // clang-format off
  static const cpT kit[13] = {cp_bk, cp_bq, cp_br, cp_bb, cp_bn, cp_bp, cp_v0,
                              cp_wp, cp_wn, cp_wb, cp_wr, cp_wq, cp_wk};
  // clang-format on
  return (piece >= -6 && piece <= 6) ? kit[piece + 6] : cp_wp;
}

// The engine keeps two bits a side, 1 for king side and 2 for queen side, so 3 means both. A value
// outside 0 to 3, such as a negative one, gives no rights.
static castT EGKitCastling(int engine_castle, castT king_side, castT queen_side) {
  if (engine_castle < 0 || engine_castle > 3) return 0;
  return ((engine_castle & 1) ? king_side : 0) | ((engine_castle & 2) ? queen_side : 0);
}

// Takes the root position of block[0]. Squares are numbered alike on both sides, so the board is
// copied index for index.
void EGGetHostPosition() {
  TREE *tree = block[0];
  const SEARCH_POSITION &state = tree->position[0];
  rbT rb;
  for (int sq = 0; sq < 64; sq++) rb.rbv[sq] = EGKitPiece(tree->pos.board[sq]);
  const castT cast = EGKitCastling(state.castle[white], cf_wk, cf_wq) |
                     EGKitCastling(state.castle[black], cf_bk, cf_bq);
  // The engine marks "no target" by 0; that is a1, which can never be an en passant square, so
  // nothing is lost.
  const sqT ep_square = state.enpassant_target ? state.enpassant_target : sq_nil;
  EPDSetCurrentPosition(&rb, wtm ? c_w : c_b, cast, ep_square, state.rule_50_moves,
                        (siT)move_number);
}

bool EGHostBoardIsCurrent() {
  const TREE *tree = block[0];
  if (EPDFetchACTC() != (wtm ? c_w : c_b)) return false;
  for (sqT sq = 0; sq < 64; sq++)
    if (EPDFetchCP(sq) != EGKitPiece(tree->pos.board[sq])) return false;
  return true;
}

// ---- the kit position into the engine
static int EGEnginePiece(cpT cp) {
  // clang-format off
  static const int engine[12] = {pawn, knight, bishop, rook, queen, king,
                                 -pawn, -knight, -bishop, -rook, -queen, -king};
  // clang-format on
  return (cp >= cp_wp && cp <= cp_bk) ? engine[cp] : 0;
}

// The reverse of EGKitCastling: both rights give 1 + 2 = 3.
static signed char EGEngineCastling(castT cast, castT king_side, castT queen_side) {
  return (signed char)(((cast & king_side) ? 1 : 0) + ((cast & queen_side) ? 2 : 0));
}

void EGPutHostPosition() {
  TREE *tree = block[0];
  for (sqT sq = 0; sq < 64; sq++) tree->pos.board[sq] = (signed char)EGEnginePiece(EPDFetchCP(sq));
  SEARCH_POSITION &state = tree->position[0];
  wtm = EPDFetchACTC() == c_w;
  const castT cast = EPDFetchCAST();
  state.castle[white] = EGEngineCastling(cast, cf_wk, cf_wq);
  state.castle[black] = EGEngineCastling(cast, cf_bk, cf_bq);
  state.enpassant_target = EPDFetchEPSQ() == sq_nil ? 0 : (unsigned char)EPDFetchEPSQ();
  // The counters of a record may hold anything; the engine's stay in range.
  const siT hmvc = EPDFetchHMVC(), fmvn = EPDFetchFMVN();
  // Clamped before the narrowing cast, which would otherwise turn 300 into 44.
  state.rule_50_moves = (unsigned char)(hmvc < 0 ? 0 : hmvc > 100 ? 100 : hmvc);
  move_number = fmvn < 1 ? 1 : fmvn;
  // Gets nothing but the tree, so the squares and the state must be written before this call.
  SetChessBitBoards(tree);
  // The new position has no earlier moves, so the repetition counts restart; the ponder move and
  // the game-over mark belonged to the old game.
  tree->rep_index[0] = tree->rep_index[1] = 0;
  ClearGameState(tree);
  ponder_move = 0;
  over = 0;
}
