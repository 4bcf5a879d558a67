// The capture and non-capture generators: set-wise, in a fixed scan order that
// callers that do not sort rely on.
#include "board/board.h"
#include "board/scan.h"

namespace {

// Stores one packed move at the cursor and returns the next free slot, so the generators chain
// their calls and the final pointer marks the end of the list. A captured or promote of 0 means
// none.
inline int *Add(int *move, int from, int to, int piece, int captured = 0, int promote = 0) {
  *move = MakeMoveWord(from, to, piece, captured, promote);
  return move + 1;
}

// Moves of every man of one kind onto targets, attacks given by lookup; the
// captured kind is read from the board only for captures.
template <int side, bool captures, typename ATTACKS>
inline int *PieceMoves(TREE *tree, int *move, int piece, BITBOARD targets, ATTACKS attacks) {
  const signed char *board = tree->pos.board;
  for (BITBOARD men = tree->pos.color[side].pieces[piece]; men;) {
    int from = NextSquare<side>(men);
    for (BITBOARD to_set = attacks(from) & targets; to_set;) {
      int to = NextSquare<side>(to_set);
      // Board codes are positive for White and negative for Black, so multiplying an enemy code by
      // the mover's negated sign gives a plain piece kind.
      move = Add(move, from, to, piece, captures ? -sign[side] * board[to] : 0);
    }
  }
  return move;
}

// Only targets keeps own men out of the destinations: the enemy's men for captures, the empty
// squares otherwise. King moves are not tested for attacked squares, so a caller has to reject
// them, as Choose does after MakeMove.
template <int side, bool captures>
int *PieceMovesAll(TREE *tree, int *move, BITBOARD targets) {
  const BITBOARD occ = OccupiedSquares(tree);
  move = PieceMoves<side, captures>(tree, move, knight, targets,
                                    [](int s) { return knight_attacks[s]; });
  move = PieceMoves<side, captures>(tree, move, bishop, targets,
                                    [occ](int s) { return BishopAttacks(s, occ); });
  move = PieceMoves<side, captures>(tree, move, rook, targets,
                                    [occ](int s) { return RookAttacks(s, occ); });
  move = PieceMoves<side, captures>(tree, move, queen, targets,
                                    [occ](int s) { return QueenAttacks(s, occ); });
  move =
      PieceMoves<side, captures>(tree, move, king, targets, [](int s) { return king_attacks[s]; });
  return move;
}

// Promotions to a queen belong to this list even when the push captures nothing. Noncaptures adds
// the other three kinds, so the two lists together hold each promotion once.
template <int side>
int *Captures(TREE *tree, int ply, int *move) {
  const POSITION &p = tree->pos;
  const signed char *board = p.board;
  const BITBOARD enemy = p.color[!side].pieces[occupied];
  const BITBOARD empty = ~OccupiedSquares(tree);
  move = PieceMovesAll<side, true>(tree, move, enemy);

  const BITBOARD pawns = p.color[side].pieces[pawn];
  // Queen promotions by a push, lowest square first for both sides.
  for (BITBOARD to_set = Forward<side>(pawns & seventh_rank[side]) & empty; to_set;
       to_set &= to_set - 1) {
    int to = LowestBit(to_set);
    move = Add(move, to + pawnadv1[side], to, pawn, 0, queen);
  }
  BITBOARD targets = enemy;
  // Target 0 stands for no en passant square, which is unambiguous because a real one lies on the
  // third or sixth rank.
  if (tree->position[ply].enpassant_target)
    targets |= set_mask[tree->position[ply].enpassant_target];
  const int steps[2] = {capleft[side], capright[side]};
  const BITBOARD to_sets[2] = {CaptureLeft<side>(pawns) & targets,
                               CaptureRight<side>(pawns) & targets};
  for (int d = 0; d < 2; d++)
    for (BITBOARD to_set = to_sets[d]; to_set;) {
      int to = NextSquare<side>(to_set);
      int from = to + steps[d];
      // Without a promotion, an empty destination can only be the en passant target, since the
      // other targets hold enemy men. The captured kind is then given as pawn, because board[to]
      // is 0.
      if (set_mask[to] & last_rank[side])
        move = Add(move, from, to, pawn, -sign[side] * board[to], queen);
      else
        move = Add(move, from, to, pawn, board[to] ? -sign[side] * board[to] : pawn);
    }
  return move;
}

template <int side>
int *Noncaptures(TREE *tree, int ply, int *move) {
  const POSITION &p = tree->pos;
  const signed char *board = p.board;
  const BITBOARD occ = OccupiedSquares(tree);
  const BITBOARD empty = ~occ;
  const int castle = tree->position[ply].castle[side];
  // A negative value means no rights, and its low bits must not be read as flags: -1 would have
  // both set.
  if (castle > 0) {
    // Castling is the one move tested for attacks here: a test made after the move sees only the
    // king's final square, not the way it took.
    if ((castle & 1) && !(OO[side] & occ) && !Attacked(tree, OOsqs[side][0], !side) &&
        !Attacked(tree, OOsqs[side][1], !side) && !Attacked(tree, OOsqs[side][2], !side))
      move = Add(move, OOfrom[side], OOto[side], king);
    if ((castle & 2) && !(OOO[side] & occ) && !Attacked(tree, OOOsqs[side][0], !side) &&
        !Attacked(tree, OOOsqs[side][1], !side) && !Attacked(tree, OOOsqs[side][2], !side))
      move = Add(move, OOfrom[side], OOOto[side], king);
  }
  move = PieceMovesAll<side, false>(tree, move, empty);

  const BITBOARD pawns = p.color[side].pieces[pawn];
  const BITBOARD single = Forward<side>(pawns) & empty;
  // Pawns that reach the third rank with one step are pushed again, so both squares must be empty:
  // e2 (12) goes through e3 (20) to e4 (28).
  for (BITBOARD to_set = Forward<side>(single & third_rank[side]) & empty; to_set;) {
    int to = NextSquare<side>(to_set);
    move = Add(move, to + pawnadv2[side], to, pawn);
  }
  for (BITBOARD to_set = single; to_set;) {
    int to = NextSquare<side>(to_set);
    int from = to + pawnadv1[side];
    if (set_mask[to] & last_rank[side]) {
      move = Add(move, from, to, pawn, 0, rook);
      move = Add(move, from, to, pawn, 0, bishop);
      move = Add(move, from, to, pawn, 0, knight);
    } else {
      move = Add(move, from, to, pawn);
    }
  }
  // Under-promotions with capture.
  const BITBOARD targets = p.color[!side].pieces[occupied] & last_rank[side];
  const int steps[2] = {capleft[side], capright[side]};
  const BITBOARD to_sets[2] = {CaptureLeft<side>(pawns) & targets,
                               CaptureRight<side>(pawns) & targets};
  for (int d = 0; d < 2; d++)
    for (BITBOARD to_set = to_sets[d]; to_set;) {
      int to = NextSquare<side>(to_set);
      int from = to + steps[d], captured = -sign[side] * board[to];
      move = Add(move, from, to, pawn, captured, rook);
      move = Add(move, from, to, pawn, captured, bishop);
      move = Add(move, from, to, pawn, captured, knight);
    }
  return move;
}

}  // namespace

// Turns the side into a template argument once for the whole list. The returned end can be passed
// on to GenerateNoncaptures to append its moves, as Choose does.
int *GenerateCaptures(TREE *tree, int ply, int wtm, int *move) {
  return CheckListBound(tree, move,
                        wtm ? Captures<white>(tree, ply, move) : Captures<black>(tree, ply, move));
}

int *GenerateNoncaptures(TREE *tree, int ply, int wtm, int *move) {
  return CheckListBound(
      tree, move, wtm ? Noncaptures<white>(tree, ply, move) : Noncaptures<black>(tree, ply, move));
}
