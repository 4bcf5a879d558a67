// Move validity (a remembered move still playable here), full legality, and the
// game-over test of the game position.
#include "board/board.h"

namespace {

// VerifyMove tries its moves from this ply, so MakeMove writes to the ply after it and leaves the
// states near the verified ply alone.
constexpr int SCRATCH_PLY = 65;

// The to-square holds exactly the enemy man the move says it takes (or is empty
// for a non-capture); a king is never taken.
inline int CaptureTest(const TREE *tree, int wtm, int to, int captured) {
  if (captured == king) return 0;
  // White men are positive and black men negative on the board. With White to move a captured
  // value of 2 needs -2 there, and 0 needs an empty square.
  return tree->pos.board[to] == (wtm ? -captured : captured);
}

int ValidPawnMove(const TREE *tree, int ply, int wtm, int from, int to, int captured, int promote) {
  const signed char *board = tree->pos.board;
  // Turned so that an advance is positive for both colours, which lets the tests below share one
  // set of numbers.
  const int forward = wtm ? to - from : from - to;
  const bool last = Rank(to) == (wtm ? RANK8 : RANK1);
  // A promotion piece is required on the last rank and refused everywhere else.
  if ((promote != 0) != last) return 0;
  if (promote && (promote < knight || promote > queen)) return 0;
  if (forward == 8) return !captured && !board[to];
  if (forward == 16)
    return !captured && Rank(from) == (wtm ? RANK2 : RANK7) && !board[to] &&
           !board[to + epdir[wtm]];
  // The file test rejects steps that wrap round the edge: h4 (31) plus 9 is a6 (40), seven files
  // away.
  if ((forward != 7 && forward != 9) || (File(from) - File(to) != 1 && File(to) - File(from) != 1))
    return 0;
  if (!captured) return 0;
  // A capture onto an empty square can only be en passant, so the pawn beside the mover and the
  // target of this ply must both agree.
  if (!board[to]) {
    return captured == pawn && board[to + epdir[wtm]] == pieces[!wtm][pawn] &&
           tree->position[ply].enpassant_target == to;
  }
  return CaptureTest(tree, wtm, to, captured);
}

// Castling: the right, empty squares between king and rook, and no attacked
// square on the king's way.
int ValidCastle(TREE *tree, int ply, int wtm, int from, int to) {
  const int castle = tree->position[ply].castle[wtm];
  if (castle <= 0 || from != esq[wtm]) return 0;
  const BITBOARD occ = OccupiedSquares(tree), enemy = tree->pos.color[!wtm].pieces[occupied];
  if (to == csq[wtm]) {
    if (!(castle & 2) || (OOO[wtm] & occ)) return 0;
    // Only the squares the king stands on or crosses are tested for attack; the b-file square is
    // not among them.
    for (int s : {csq[wtm], dsq[wtm], esq[wtm]})
      if (AttacksTo(tree, s) & enemy) return 0;
    return 1;
  }
  if (to == gsq[wtm]) {
    if (!(castle & 1) || (OO[wtm] & occ)) return 0;
    for (int s : {esq[wtm], fsq[wtm], gsq[wtm]})
      if (AttacksTo(tree, s) & enemy) return 0;
    return 1;
  }
  return 0;
}

}  // namespace

// Tests whether the move fits the board at this ply, but apart from castling not whether it leaves
// the king attacked; VerifyMove answers that as well.
int ValidMove(TREE *tree, int ply, int wtm, int move) {
  const int from = From(move), to = To(move), piece = Piece(move);
  const int captured = Captured(move), promote = Promote(move);
  // The range test has to precede the use of piece as an index into pieces.
  if (piece < pawn || piece > king || move & ~MOVE_FIELDS) return 0;
  if (tree->pos.board[from] != pieces[wtm][piece]) return 0;
  if (piece != pawn && promote) return 0;
  const BITBOARD occ = OccupiedSquares(tree);
  switch (piece) {
    case pawn: return ValidPawnMove(tree, ply, wtm, from, to, captured, promote);
    case knight:
      if (!(knight_attacks[from] & set_mask[to])) return 0;
      return CaptureTest(tree, wtm, to, captured);
    case bishop:
    case rook:
    case queen: {
      const BITBOARD reach = piece == bishop ? BishopAttacks(from, occ)
                             : piece == rook ? RookAttacks(from, occ)
                                             : QueenAttacks(from, occ);
      if (obstructed[from][to] & occ || !(reach & set_mask[to])) return 0;
      return CaptureTest(tree, wtm, to, captured);
    }
    default:
      if (to - from == 2 || from - to == 2)
        return !captured && ValidCastle(tree, ply, wtm, from, to);
      if (!(king_attacks[from] & set_mask[to])) return 0;
      return CaptureTest(tree, wtm, to, captured);
  }
}

// Generates the moves of the position and accepts the given one only if it is among them and
// leaves the own king unattacked. Each trial move is unmade before the result is returned.
int VerifyMove(TREE *tree, int ply, int wtm, int move) {
  if (!move) return 0;
  int moves[MAX_MOVES];
  tree->position[SCRATCH_PLY] = tree->position[ply];
  int *end = GenerateCaptures(tree, SCRATCH_PLY, wtm, moves);
  end = GenerateNoncaptures(tree, SCRATCH_PLY, wtm, end);
  for (int *m = moves; m < end; m++) {
    MakeMove(tree, SCRATCH_PLY, *m, wtm);
    const int legal = !Attacked(tree, tree->pos.kingsq[wtm], !wtm);
    UnmakeMove(tree, SCRATCH_PLY, *m, wtm);
    if (legal && *m == move) return 1;
  }
  return 0;
}

// Returns 0 if a legal move exists, 1 for stalemate and 2 for checkmate. It works from
// position[1], where MakeMoveRoot leaves the state after a game move, and overwrites position[2].
int GameOver(int wtm) {
  TREE *tree = block[0];
  int moves[MAX_MOVES];
  int *end = GenerateCaptures(tree, 1, wtm, moves);
  end = GenerateNoncaptures(tree, 1, wtm, end);
  int safe = 0;
  for (int *m = moves; m < end; m++) {
    MakeMove(tree, 1, *m, wtm);
    if (!Attacked(tree, tree->pos.kingsq[wtm], !wtm)) safe = 1;
    UnmakeMove(tree, 1, *m, wtm);
  }
  if (safe) return 0;
  return Attacked(tree, tree->pos.kingsq[wtm], !wtm) ? 2 : 1;
}
