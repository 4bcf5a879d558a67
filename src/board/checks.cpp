// The checking-move and check-evasion generators with their two helpers.
#include "board/board.h"
#include "board/scan.h"

namespace {

// Writes one move and returns the next free slot. The bound is not tested here; the public
// generators hand the finished list to CheckListBound.
inline int *Add(int *move, int from, int to, int piece, int captured = 0, int promote = 0) {
  *move = MakeMoveWord(from, to, piece, captured, promote);
  return move + 1;
}

// The sign of a board code tells the side, so dropping it leaves the piece type, with 0 for an
// empty square.
inline int CapturedOn(const TREE *tree, int to) {
  int code = tree->pos.board[to];
  return code < 0 ? -code : code;
}

// Direction 0, for squares on no common line, gives nullptr, which InterposeSquares relies on.
const BITBOARD *RayTable(int direction) {
  switch (direction) {
    case 1: return plus1dir;
    case 7: return plus7dir;
    case 8: return plus8dir;
    case 9: return plus9dir;
    case -1: return minus1dir;
    case -7: return minus7dir;
    case -8: return minus8dir;
    case -9: return minus9dir;
    default: return nullptr;
  }
}

// Moves of the men in from_set to the squares attacks(from) & targets.
template <int side, typename ATTACKS>
inline int *MovesTo(TREE *tree, int *move, BITBOARD from_set, int piece, BITBOARD targets,
                    ATTACKS attacks) {
  // NextSquare takes each square out of the set it is given, which is what ends both loops. The
  // captured piece is read from the board, so the same code serves the quiet moves of Checks and
  // the captures of Evasions.
  while (from_set) {
    int from = NextSquare<side>(from_set);
    for (BITBOARD to_set = attacks(from) & targets; to_set;) {
      int to = NextSquare<side>(to_set);
      move = Add(move, from, to, piece, CapturedOn(tree, to));
    }
  }
  return move;
}

// Single steps of the pawns in from_set onto empty squares; a queen on the last rank.
template <int side>
inline int *PawnStepsChecking(int *move, BITBOARD from_set, BITBOARD empty) {
  // The pawns are shifted as a set, so each source square is found again by stepping back from the
  // target.
  for (BITBOARD to_set = Forward<side>(from_set) & empty; to_set;) {
    int to = NextSquare<side>(to_set);
    move =
        Add(move, to + pawnadv1[side], to, pawn, 0, (set_mask[to] & last_rank[side]) ? queen : 0);
  }
  return move;
}

// Lists moves to empty squares only: first the direct checks, then moves of men that stand between
// the enemy king and a friendly slider. Whether the mover's own king is left attacked is not
// tested here.
template <int side>
int *Checks(TREE *tree, int *move) {
  const POSITION &p = tree->pos;
  const BB_PIECES &own = p.color[side];
  const int ksq = p.kingsq[!side];
  if (ksq >= 64) return move;  // no enemy king, nothing gives check
  const BITBOARD occ = OccupiedSquares(tree), empty = ~occ;
  // Attacks are symmetric: an empty square that a bishop or rook would reach from the king's
  // square is one from which that piece attacks the king.
  const BITBOARD king_diagonals = BishopAttacks(ksq, occ), king_lines = RookAttacks(ksq, occ);
  auto knight_moves = [](int s) { return knight_attacks[s]; };
  auto bishop_moves = [occ](int s) { return BishopAttacks(s, occ); };
  auto rook_moves = [occ](int s) { return RookAttacks(s, occ); };
  auto queen_moves = [occ](int s) { return QueenAttacks(s, occ); };

  move = MovesTo<side>(tree, move, own.pieces[knight], knight, empty & knight_attacks[ksq],
                       knight_moves);
  move =
      MovesTo<side>(tree, move, own.pieces[bishop], bishop, empty & king_diagonals, bishop_moves);
  move = MovesTo<side>(tree, move, own.pieces[rook], rook, empty & king_lines, rook_moves);
  move = MovesTo<side>(tree, move, own.pieces[queen], queen, empty & (king_diagonals | king_lines),
                       queen_moves);
  // The enemy colour's pawn attacks from the king's square are the squares from which a pawn of
  // this side attacks it.
  for (BITBOARD to_set = Forward<side>(own.pieces[pawn]) & empty & pawn_attacks[!side][ksq];
       to_set;) {
    int to = NextSquare<side>(to_set);
    move = Add(move, to + pawnadv1[side], to, pawn);
  }

  // Discovered checks along the diagonals.
  BITBOARD blockers = king_diagonals & (own.pieces[rook] | own.pieces[knight] | own.pieces[pawn]);
  if (blockers) {
    // Lifts all blockers at once to see which bishops or queens stand behind them. Own bishops and
    // queens are not blockers here, as on an open diagonal they would already attack the king.
    BITBOARD checkers =
        BishopAttacks(ksq, occ & ~blockers) & (own.pieces[bishop] | own.pieces[queen]);
    if (checkers) {
      // Each ray holds at most one blocker, the first man met. With the king on e8, a knight on c6
      // and a bishop on a4, the knight stays; a pawn on f7 with no slider behind it is dropped.
      for (const BITBOARD *ray : {plus7dir, plus9dir, minus7dir, minus9dir})
        if ((ray[ksq] & blockers) && !(ray[ksq] & checkers)) blockers &= ~ray[ksq];
      // Squares that also give a direct check are left out, because those moves are already in the
      // list. The rook moves below follow the same rule.
      move = MovesTo<side>(tree, move, blockers & own.pieces[knight], knight,
                           empty & ~knight_attacks[ksq], knight_moves);
      move = MovesTo<side>(tree, move, blockers & own.pieces[rook], rook, empty & ~king_lines,
                           rook_moves);
      // No direct pawn check is repeated: a pawn one step from giving one stands a knight's move
      // from the king, so never on its diagonals or lines.
      move = PawnStepsChecking<side>(move, blockers & own.pieces[pawn], empty);
    }
  }
  // Discovered checks along files and ranks.
  blockers = king_lines &
             (own.pieces[bishop] | own.pieces[knight] | (own.pieces[pawn] & rank_mask[Rank(ksq)]));
  // Pawns count only on the king's own rank, since a step along a file would leave that file
  // blocked.
  if (blockers) {
    BITBOARD checkers = RookAttacks(ksq, occ & ~blockers) & (own.pieces[rook] | own.pieces[queen]);
    if (checkers) {
      move = MovesTo<side>(tree, move, blockers & own.pieces[knight], knight,
                           empty & ~knight_attacks[ksq], knight_moves);
      move = MovesTo<side>(tree, move, blockers & own.pieces[bishop], bishop,
                           empty & ~king_diagonals, bishop_moves);
      move = PawnStepsChecking<side>(move, blockers & own.pieces[pawn], empty);
    }
  }
  return move;
}

// King moves come first and are all there is against a double check. Against a single checker,
// unpinned men may also capture it or step in between. Castling is not generated.
template <int side>
int *Evasions(TREE *tree, int ply, int *move) {
  const POSITION &p = tree->pos;
  const BB_PIECES &own = p.color[side];
  const int ksq = p.kingsq[side];
  const BITBOARD occ = OccupiedSquares(tree), empty = ~occ;
  BITBOARD checkers = AttacksTo(tree, ksq) & p.color[!side].pieces[occupied];
  const int count = CountBits(checkers);
  int direction[2] = {0, 0}, checker = 64;
  BITBOARD rest = checkers;
  for (int i = 0; i < 2 && rest; i++) {
    int sq = LowestBit(rest);
    rest &= rest - 1;
    if (i == 0) checker = sq;
    // A pawn gets 0 because it does not attack past the king; a knight gets 0 from the table,
    // being on no common line. A king step never has direction 0, so neither rules out a square
    // below.
    direction[i] = p.board[sq] == pieces[!side][pawn] ? 0 : directions[sq][ksq];
  }

  for (BITBOARD to_set = king_attacks[ksq] & ~own.pieces[occupied]; to_set;) {
    int to = NextSquare<side>(to_set);
    // Attacked still sees the king on its old square, where it shields the square behind it. With
    // a rook on e8 checking a king on e4 the direction is -8, and so is the step to e3, which is
    // therefore refused. Taking an adjacent rook on e5 is a step of +8 and stays possible.
    if (!Attacked(tree, to, !side) && directions[ksq][to] != direction[0] &&
        directions[ksq][to] != direction[1])
      move = Add(move, ksq, to, king, CapturedOn(tree, to));
  }
  if (count != 1) return move;

  // For a pawn or knight the direction is 0 and nothing can be put in between, so only the
  // checker's own square remains.
  const BITBOARD target = set_mask[checker] | InterposeSquares(direction[0], ksq, checker);
  // A pinned man can never answer a single check: its pin line and the checking line meet only at
  // the king, so it cannot reach a target square without leaving the pin.
  auto unpinned = [tree](BITBOARD men) {
    BITBOARD free_men = 0;
    for (BITBOARD b = men; b; b &= b - 1)
      if (!PinnedOnKing(tree, side, LowestBit(b))) free_men |= b & -b;
    return free_men;
  };
  move = MovesTo<side>(tree, move, unpinned(own.pieces[knight]), knight, target,
                       [](int s) { return knight_attacks[s]; });
  move = MovesTo<side>(tree, move, unpinned(own.pieces[bishop]), bishop, target,
                       [occ](int s) { return BishopAttacks(s, occ); });
  move = MovesTo<side>(tree, move, unpinned(own.pieces[rook]), rook, target,
                       [occ](int s) { return RookAttacks(s, occ); });
  move = MovesTo<side>(tree, move, unpinned(own.pieces[queen]), queen, target,
                       [occ](int s) { return QueenAttacks(s, occ); });

  const BITBOARD pawns = unpinned(own.pieces[pawn]);
  const BITBOARD single = Forward<side>(pawns) & empty;
  // The square passed over must be empty but need not be a target, so this starts from single
  // before it is cut to target. With the king on h4 and a rook on a4, e2-e4 blocks although e3
  // does not.
  for (BITBOARD to_set = Forward<side>(single & third_rank[side]) & empty & target; to_set;) {
    int to = NextSquare<side>(to_set);
    move = Add(move, to + pawnadv2[side], to, pawn);
  }
  for (BITBOARD to_set = single & target; to_set;) {
    int to = NextSquare<side>(to_set);
    int from = to + pawnadv1[side];
    if (set_mask[to] & last_rank[side]) {
      // All four promotions are listed, as any of them can block the check.
      for (int promote : {queen, rook, bishop, knight})
        move = Add(move, from, to, pawn, 0, promote);
    } else {
      move = Add(move, from, to, pawn);
    }
  }
  BITBOARD capture_targets = p.color[!side].pieces[occupied] & target;
  const int ep = tree->position[ply].enpassant_target;
  // En passant helps in two ways: the landing square blocks the line, or the pawn taken is the
  // checker. That pawn is not on the landing square: after d7-d5 the target is d6 while the
  // checker stands on d5, so a test of target alone would miss it.
  if (ep && ((set_mask[ep] & target) || checker == ep + epsq[side]))
    capture_targets |= set_mask[ep];
  const int steps[2] = {capleft[side], capright[side]};
  const BITBOARD to_sets[2] = {CaptureLeft<side>(pawns) & capture_targets,
                               CaptureRight<side>(pawns) & capture_targets};
  for (int d = 0; d < 2; d++)
    for (BITBOARD to_set = to_sets[d]; to_set;) {
      int to = NextSquare<side>(to_set);
      int from = to + steps[d], captured = CapturedOn(tree, to);
      if (set_mask[to] & last_rank[side]) {
        for (int promote : {queen, rook, bishop, knight})
          move = Add(move, from, to, pawn, captured, promote);
      } else {
        // The only empty square among the capture targets is the en passant one, so a captured
        // code of 0 means a pawn is taken.
        move = Add(move, from, to, pawn, captured ? captured : pawn);
      }
    }
  return move;
}

}  // namespace

// The direction runs from checker to king. The ray from the square just before the king holds the
// king and all beyond; removing it from the checker's ray leaves the squares between. With a rook
// on e8, a king on e1 and direction -8, that is e7 to e2. Adjacent squares give an empty set.
BITBOARD InterposeSquares(int check_direction, int king_square, int checking_square) {
  const BITBOARD *ray = RayTable(check_direction);
  if (!ray) return 0;
  return ray[king_square - check_direction] ^ ray[checking_square];
}

// Looks both ways from the square along its line to the king, up to the first man each way. The
// man is pinned when one end is its king and the other an enemy slider of the right kind. The
// answer does not say whether it could still move along the pin.
int PinnedOnKing(TREE *tree, int wtm, int square) {
  const POSITION &p = tree->pos;
  if (p.kingsq[wtm] >= 64) return 0;
  const int dir = directions[square][p.kingsq[wtm]];
  if (!dir) return 0;
  const BITBOARD occ = OccupiedSquares(tree);
  BITBOARD line, sliders;
  // Opposite directions share one case, since the line is examined both ways.
  switch (dir < 0 ? -dir : dir) {
    case 1:
      line = RookAttacks(square, occ) & rank_mask[Rank(square)];
      sliders = p.rooks_queens;
      break;
    case 8:
      line = RookAttacks(square, occ) & file_mask[File(square)];
      sliders = p.rooks_queens;
      break;
    case 7:
      line = BishopAttacks(square, occ) & (plus7dir[square] | minus7dir[square]);
      sliders = p.bishops_queens;
      break;
    default:
      line = BishopAttacks(square, occ) & (plus9dir[square] | minus9dir[square]);
      sliders = p.bishops_queens;
      break;
  }
  // If the king is not seen, another man stands between and there is no pin.
  if (!(line & p.color[wtm].pieces[king])) return 0;
  return (line & sliders & p.color[!wtm].pieces[occupied]) != 0;
}

// Turns the side to move into a template argument, so the generator is compiled once per colour.
int *GenerateChecks(TREE *tree, int ply, int wtm, int *move) {
  (void)ply;
  return CheckListBound(tree, move, wtm ? Checks<white>(tree, move) : Checks<black>(tree, move));
}

int *GenerateCheckEvasions(TREE *tree, int ply, int wtm, int *move) {
  return CheckListBound(tree, move,
                        wtm ? Evasions<white>(tree, ply, move) : Evasions<black>(tree, ply, move));
}
