// Position checks: whether a typed or loaded position is a legal chess
// position, and whether the incremental bookkeeping agrees with the board.
#include "board/board.h"
#include "interface/console/console.h"
#include "interface/console/display.h"

namespace {

const char *side_names[2] = {"black", "white"};

// Counts of one side, with the set-up rules a position must meet.
int InvalidSide(TREE *tree, int side) {
  const BB_PIECES &c = tree->pos.color[side];
  const char *name = side_names[side];
  const int P = CountBits(c.pieces[pawn]), N = CountBits(c.pieces[knight]),
            B = CountBits(c.pieces[bishop]);
  const int R = CountBits(c.pieces[rook]), Q = CountBits(c.pieces[queen]),
            K = CountBits(c.pieces[king]);
  int error = 0;
  // Reports a fault and carries on, so that one call names each broken rule of the side.
  auto fault = [&](bool bad, const char *what) {
    if (!bad) return;
    Print(DISPLAY_ALL, "illegal position, %s\n", what);
    error = 1;
  };
  char text[64];
  // The text is built even when the rule holds, and fault then drops it. The buffer is shared, so
  // a message has to be printed before the next one is formatted.
  auto too_many = [&](bool bad, const char *kind) {
    snprintf(text, sizeof(text), "too many %s %s", name, kind);
    fault(bad, text);
  };
  too_many(P > 8, "pawns");
  // Each knight beyond the first two comes from a promotion and costs a pawn: 8 + 2 is the most
  // without one, and a third knight needs P to be 7 or less. Bishops and rooks follow the same
  // sum.
  too_many(P + N > 10, "knights");
  too_many(P + B > 10, "bishops");
  too_many(P + R > 10, "rooks");
  too_many(P + Q > 10, "queens");
  snprintf(text, sizeof(text), "no %s king", name);
  fault(K == 0, text);
  too_many(K > 1, "kings");
  too_many(P + N + B + R + Q > 15, "pieces");
  snprintf(text, sizeof(text), "%s pawns on first/eighth rank(s)", name);
  fault(c.pieces[pawn] & (rank_mask[RANK1] | rank_mask[RANK8]), text);
  return error;
}

// The castling rights need king and rook at home; an en passant target needs
// the side to move to be the capturing side, an empty target and start square,
// and the enemy pawn that double-stepped in front of it.
int InvalidState(TREE *tree) {
  const signed char *board = tree->pos.board;
  const SEARCH_POSITION &state = tree->position[0];
  int error = 0;
  for (int side = white; side >= black; side--) {
    // A negative value counts as no rights, as in HashKeyFromScratch.
    int rights = state.castle[side] > 0 ? state.castle[side] : 0;
    bool king_home = board[esq[side]] == pieces[side][king];
    // Each right is held against its own rook, so a missing rook on one wing does not affect the
    // other.
    if (((rights & 1) && !(king_home && board[rook_H[side]] == pieces[side][rook])) ||
        ((rights & 2) && !(king_home && board[rook_A[side]] == pieces[side][rook])))
      error = 1;
  }
  if (error) Print(DISPLAY_ALL, "ERROR-- castling status does not match board position\n");
  const int target = state.enpassant_target;
  if (target) {
    const int side = wtm;
    // The upper bound and the rank are tested before the board is read, so the neighbouring
    // squares exist. With White to move and target e6 (44), e7 (52) must be empty and e5 (36) must
    // hold a black pawn.
    bool ok = target < 64 && Rank(target) == (side == white ? RANK6 : RANK3) && !board[target] &&
              !board[target - epsq[side]] && board[target + epsq[side]] == pieces[!side][pawn];
    if (!ok) {
      Print(DISPLAY_ALL, "enpassant status is bad.\n");
      error = 1;
    }
  }
  return error;
}

// The count goes up even when printing is off, so a silent call returns the same total.
void Fault(int print, int *errors, const char *fmt, int a = 0, int b = 0, int c = 0) {
  (*errors)++;
  if (print) Print(DISPLAY_GENERAL, fmt, a, b, c);
}

void FaultBoards(int print, int *errors, const char *text, BITBOARD computed, BITBOARD stored) {
  (*errors)++;
  if (!print) return;
  Print(DISPLAY_GENERAL, "%s", text);
  Display2BitBoards(computed, stored);
}

}  // namespace

int InvalidPosition(TREE *tree) {
  int error = InvalidSide(tree, white);
  error |= InvalidSide(tree, black);
  // Both sides have been reported by now. The method must stop here, because the attack test below
  // needs one king on each side for kingsq to name.
  if (error) return 1;
  if (InvalidState(tree)) return 1;
  // The side to move could take the king, so the move that led here cannot have been legal.
  if (Attacked(tree, tree->pos.kingsq[!wtm], wtm)) {
    Print(DISPLAY_ALL, "ERROR side not on move is in check!\n");
    return 1;
  }
  return 0;
}

// Recomputes the derived fields, compares them with the stored ones and changes nothing; the
// result is the number of disagreements. One damaged square can count several times, since several
// comparisons see it. The ply must be the one whose castling and en passant state belong to the
// board, as the hash key is built from it.
int PositionErrors(TREE *tree, int ply, int print) {
  const POSITION &p = tree->pos;
  int errors = 0;
  for (int side = black; side <= white; side++) {
    BITBOARD all = 0;
    for (int kind = pawn; kind <= king; kind++) all |= p.color[side].pieces[kind];
    if (all != p.color[side].pieces[occupied]) {
      char text[64];
      snprintf(text, sizeof(text), "ERROR %s occupied squares is bad!\n", side_names[side]);
      FaultBoards(print, &errors, text, all, p.color[side].pieces[occupied]);
    }
  }
  BITBOARD bq = 0, rq = 0, any = 0, xored = 0;
  for (int side = black; side <= white; side++) {
    bq |= p.color[side].pieces[bishop] | p.color[side].pieces[queen];
    rq |= p.color[side].pieces[rook] | p.color[side].pieces[queen];
    for (int kind = pawn; kind <= king; kind++) {
      any |= p.color[side].pieces[kind];
      xored ^= p.color[side].pieces[kind];
    }
  }
  if (bq != p.bishops_queens)
    FaultBoards(print, &errors, "ERROR bishops_queens is bad!\n", bq, p.bishops_queens);
  if (rq != p.rooks_queens)
    FaultBoards(print, &errors, "ERROR rooks_queens is bad!\n", rq, p.rooks_queens);
  // A square held by two boards is 1 in the union but cancels to 0 in the exclusive or.
  if (any != xored) Fault(print, &errors, "ERROR two pieces on same square\n");

  // Kings are left out here but included by SetChessBitBoards, so the totals agree only while the
  // two kings' values cancel out.
  int material = 0;
  for (int side = black; side <= white; side++)
    for (int kind = pawn; kind <= queen; kind++)
      material += piece_values[side][kind] * CountBits(p.color[side].pieces[kind]);
  if (material != p.material_evaluation)
    Fault(print, &errors, "ERROR  material_evaluation is wrong, good=%d, bad=%d\n", material,
          p.material_evaluation);
  for (int side = black; side <= white; side++) {
    const BB_PIECES &c = p.color[side];
    // These weights repeat knight_v, bishop_v, rook_v and queen_v, so a change there has to be
    // made here too.
    int value = 3 * CountBits(c.pieces[knight]) + 3 * CountBits(c.pieces[bishop]) +
                5 * CountBits(c.pieces[rook]) + 9 * CountBits(c.pieces[queen]);
    if (value != p.pieces[side][occupied]) {
      char text[64];
      // The doubled percent signs leave %d in the text, which Fault then uses as its format.
      snprintf(text, sizeof(text), "ERROR  %s pieces is wrong, good=%%d, bad=%%d\n",
               side_names[side]);
      Fault(print, &errors, text, value, p.pieces[side][occupied]);
    }
  }
  for (int side = black; side <= white; side++) {
    int count = CountBits(p.color[side].pieces[pawn]);
    if (count != p.pieces[side][pawn]) {
      char text[64];
      snprintf(text, sizeof(text), "ERROR  %s pawns is wrong, good=%%d, bad=%%d\n",
               side_names[side]);
      Fault(print, &errors, text, count, p.pieces[side][pawn]);
    }
  }
  if (CountBits(any) != p.total_all_pieces)
    Fault(print, &errors, "ERROR!  TotalAllPieces is wrong, correct=%d  bad=%d\n", CountBits(any),
          p.total_all_pieces);
  for (int side = black; side <= white; side++)
    for (int kind = pawn; kind <= king; kind++)
      for (BITBOARD b = p.color[side].pieces[kind]; b; b &= b - 1) {
        int s = LowestBit(b);
        if (p.board[s] != pieces[side][kind])
          Fault(print, &errors, "ERROR!  board[%d]=%d, should be %d\n", s, p.board[s],
                pieces[side][kind]);
      }
  // Covers the reverse direction: the loop above cannot see a code left on a square that no
  // bitboard holds. Such a code is counted by both tests here.
  for (int s = 0; s < 64; s++) {
    int code = p.board[s];
    // The range is tested before the code serves as an index.
    if (code &&
        (code < -king || code > king ||
         !(p.color[code > 0 ? white : black].pieces[code > 0 ? code : -code] & set_mask[s])))
      Fault(print, &errors, "ERROR!  bitboards/board[%d] don't agree!\n", s);
    if (!(any & set_mask[s]) && code)
      Fault(print, &errors, "ERROR!  board[%d]=%d, should be 0\n", s, code);
  }
  if (HashKeyFromScratch(tree, ply) != p.hash_key)
    Fault(print, &errors, "ERROR!  hash_key is bad.\n");
  if (PawnHashKeyFromScratch(tree) != p.pawn_hash_key)
    Fault(print, &errors, "ERROR!  pawn_hash_key is bad.\n");
  for (int side = black; side <= white; side++)
    if (p.kingsq[side] != LowestBit(p.color[side].pieces[king]))
      Fault(print, &errors, "ERROR!  kingsq is bad.\n");
  return errors;
}

// Returns without output when the fields agree. Otherwise PositionErrors has already printed the
// faults, and the move, the board and the path follow before VarkelExit.
void ValidatePosition(TREE *tree, int ply, int move, const char *caller) {
  if (!PositionErrors(tree, ply, 1)) return;
  auto show_move = [](const char *label, int m) {
    Print(DISPLAY_ALL, "%s  piece=%d, from=%d, to=%d, captured=%d, promote=%d\n", label, Piece(m),
          From(m), To(m), Captured(m), Promote(m));
  };
  Print(DISPLAY_ALL, "processor id: cpu-%d\n", tree->thread_id);
  Print(DISPLAY_ALL, "current move:\n");
  show_move("move=", move);
  DisplayChessBoard(stdout, tree->pos);
  Print(DISPLAY_ALL, "called from %s, ply=%d\n", caller, ply);
  Print(DISPLAY_ALL, "node=%llu\n", (unsigned long long)tree->nodes_searched);
  Print(DISPLAY_ALL, "active path:\n");
  // The path starts at ply 1, and the MAXPLY bound stops the loop even if ply itself is too large.
  for (int i = 1; i <= ply && i < MAXPLY; i++) show_move("move=", tree->curmv[i]);
  VarkelExit(1);
}
