// Making and unmaking moves: every derived field of the position is kept up to
// date incrementally; the keys are restored on unmake from the saved copies.
// Both run at every node, so they are expanded at their callers.
#pragma once

#include <cassert>

#include "board/attacks.h"
#include "board/tables.h"
#include "chess.h"
#include "globals.h"

namespace make_detail {

// A rook leaving or taken on its corner ends that side's right on the wing.
inline void RookCornerRights(TREE *tree, SEARCH_POSITION &next, int side, int square) {
  // Zero means no rights and a negative value marks a side that has castled. Testing bits of a
  // negative number would mislead: -1 has both right bits set.
  if (next.castle[side] <= 0) return;
  if (square == rook_A[side] && (next.castle[side] & 2)) {
    next.castle[side] &= ~2;
    // Index 1 of castle_random goes with the queen side bit 2, index 0 with the king side bit 1.
    // The XOR takes the lost right out of the key.
    tree->pos.hash_key ^= castle_random[side][1];
  } else if (square == rook_H[side] && (next.castle[side] & 1)) {
    next.castle[side] &= ~1;
    tree->pos.hash_key ^= castle_random[side][0];
  }
}

// Toggling both squares moves the rook in either direction, so UnmakeMoveFor uses it with the
// squares swapped. The board array is left to the callers, and the hash key to MakeMoveFor.
inline void MoveCastlingRook(POSITION &p, int side, int rook_from, int rook_to) {
  BITBOARD both = set_mask[rook_from] | set_mask[rook_to];
  p.rooks_queens ^= both;
  p.color[side].pieces[rook] ^= both;
  p.color[side].pieces[occupied] ^= both;
}

// The side is a template argument so that every colour index is a constant.
template <int wtm>
inline void MakeMoveFor(TREE *tree, int ply, int move) {
  POSITION &p = tree->pos;
  constexpr int btm = !wtm;
  assert(tree->rep_index[wtm] < REP_LIST_SIZE);
  // The key of the position before the move goes on the mover's list; UnmakeMoveFor takes it off
  // again by lowering the index.
  tree->rep_list[wtm][tree->rep_index[wtm]++] = p.hash_key;
  SEARCH_POSITION &next = tree->position[ply + 1];
  // The state of this ply is copied and only the copy changes, so rights, target and move counter
  // need no work on unmake.
  next = tree->position[ply];
  tree->save_hash_key[ply] = p.hash_key;
  tree->save_pawn_hash_key[ply] = p.pawn_hash_key;
  // An en passant chance lasts one move, so the old target leaves both the key and the new state
  // before a new one can be set.
  if (next.enpassant_target) {
    p.hash_key ^= enpassant_random[next.enpassant_target];
    next.enpassant_target = 0;
  }
  // Saturates instead of wrapping, so a long reversible run never reads as a reset.
  next.rule_50_moves += next.rule_50_moves < 255;

  const int from = From(move), to = To(move), piece = Piece(move);
  int captured = Captured(move);
  const int promote = Promote(move);
  // Has to be read before board[to] is overwritten below, since an empty to-square is what tells
  // an en passant capture from an ordinary one.
  const int to_code = p.board[to];
  const BITBOARD from_to = set_mask[from] | set_mask[to];
  p.color[wtm].pieces[piece] ^= from_to;
  p.color[wtm].pieces[occupied] ^= from_to;
  p.hash_key ^= randoms[wtm][piece][from] ^ randoms[wtm][piece][to];
  p.board[from] = 0;
  p.board[to] = (signed char)pieces[wtm][piece];

  switch (piece) {
    case pawn:
      p.pawn_hash_key ^= randoms[wtm][pawn][from] ^ randoms[wtm][pawn][to];
      next.rule_50_moves = 0;
      if (captured == pawn && !to_code) {
        // The captured pawn stands one rank behind the target as the mover sees it: for White
        // taking on e6 (44) it is on e5 (36).
        const int ep = to + epsq[wtm];
        p.color[btm].pieces[pawn] &= clear_mask[ep];
        p.color[btm].pieces[occupied] &= clear_mask[ep];
        p.hash_key ^= randoms[btm][pawn][ep];
        p.pawn_hash_key ^= randoms[btm][pawn][ep];
        p.board[ep] = 0;
        p.material_evaluation -= piece_values[btm][pawn];
        p.pieces[btm][pawn]--;
        p.total_all_pieces--;
        // Keeps the common capture block from running, which would remove a man from the to-square
        // instead of ep.
        captured = 0;
      }
      if (promote) {
        // The pawn has already been moved to the last rank above, so it is now exchanged there for
        // the promoted man.
        p.pieces[wtm][pawn]--;
        p.material_evaluation -= piece_values[wtm][pawn];
        p.color[wtm].pieces[pawn] &= clear_mask[to];
        p.hash_key ^= randoms[wtm][pawn][to] ^ randoms[wtm][promote][to];
        // This cancels the to-square part of the earlier XOR, leaving the pawn key changed only by
        // the pawn's departure from its from-square.
        p.pawn_hash_key ^= randoms[wtm][pawn][to];
        p.board[to] = (signed char)pieces[wtm][promote];
        // The occupied slot of pieces holds a sum of p_vals for the men other than pawns, not a
        // count, so a promotion raises it while plain pawn moves and pawn captures leave it alone.
        p.pieces[wtm][occupied] += (signed char)p_vals[promote];
        p.pieces[wtm][promote]++;
        p.material_evaluation += piece_values[wtm][promote];
        p.color[wtm].pieces[promote] |= set_mask[to];
        if (promote == bishop || promote == queen) p.bishops_queens |= set_mask[to];
        if (promote == rook || promote == queen) p.rooks_queens |= set_mask[to];
      } else if ((to - from == 16 || from - to == 16) &&
                 (mask_eptest[to] & p.color[btm].pieces[pawn])) {
        // A target is recorded only when an enemy pawn stands on the test mask, so equal positions
        // do not differ by a useless key. After e2-e4 with such a pawn, to is 28 and the target is
        // 20.
        next.enpassant_target = (unsigned char)(to + epsq[wtm]);
        p.hash_key ^= enpassant_random[to + epsq[wtm]];
      }
      break;
    case knight: break;
    // Clear and set are used rather than XOR because a captured bishop or queen may already have
    // its bit on the to-square, and a toggle would erase it.
    case bishop: p.bishops_queens = (p.bishops_queens & clear_mask[from]) | set_mask[to]; break;
    case rook:
      p.rooks_queens = (p.rooks_queens & clear_mask[from]) | set_mask[to];
      RookCornerRights(tree, next, wtm, from);
      break;
    case queen:
      p.bishops_queens = (p.bishops_queens & clear_mask[from]) | set_mask[to];
      p.rooks_queens = (p.rooks_queens & clear_mask[from]) | set_mask[to];
      break;
    case king:
      p.kingsq[wtm] = to;
      if (next.castle[wtm] > 0) {
        if (next.castle[wtm] & 2) p.hash_key ^= castle_random[wtm][1];
        if (next.castle[wtm] & 1) p.hash_key ^= castle_random[wtm][0];
        if (to - from == 2 || from - to == 2) {
          // A negative ply records that this side castled within the line; MakeMoveRoot turns
          // negative values back into 0 for the game position.
          next.castle[wtm] = (signed char)-ply;
          const bool king_side = to == rook_G[wtm];
          const int rook_from = king_side ? rook_H[wtm] : rook_A[wtm];
          const int rook_to = king_side ? rook_F[wtm] : rook_D[wtm];
          MoveCastlingRook(p, wtm, rook_from, rook_to);
          p.hash_key ^= randoms[wtm][rook][rook_from] ^ randoms[wtm][rook][rook_to];
          p.board[rook_from] = 0;
          p.board[rook_to] = (signed char)pieces[wtm][rook];
        } else {
          next.castle[wtm] = 0;
        }
      }
      break;
  }

  if (captured) {
    next.rule_50_moves = 0;
    p.total_all_pieces--;
    // The shared slider boards must describe the man now standing on the to-square. If a pawn
    // takes a bishop and promotes to a queen, the diagonal bit has to stay.
    const int arriving = promote ? promote : piece;
    p.hash_key ^= randoms[btm][captured][to];
    p.color[btm].pieces[captured] &= clear_mask[to];
    p.color[btm].pieces[occupied] &= clear_mask[to];
    p.material_evaluation -= piece_values[btm][captured];
    p.pieces[btm][captured]--;
    if (captured != pawn) p.pieces[btm][occupied] -= (signed char)p_vals[captured];
    switch (captured) {
      case pawn: p.pawn_hash_key ^= randoms[btm][pawn][to]; break;
      case bishop:
        if (arriving != bishop && arriving != queen) p.bishops_queens &= clear_mask[to];
        break;
      case rook:
        if (arriving != rook && arriving != queen) p.rooks_queens &= clear_mask[to];
        // Taking a rook on its home corner ends the opponent's right on that wing even though that
        // rook did not move.
        RookCornerRights(tree, next, btm, to);
        break;
      case queen:
        // A rook taking a queen clears the diagonal bit but keeps the line bit, which is now its
        // own; a bishop does the reverse.
        if (arriving != queen) {
          if (arriving != bishop) p.bishops_queens &= clear_mask[to];
          if (arriving != rook) p.rooks_queens &= clear_mask[to];
        }
        break;
      default: break;
    }
  }
}

template <int wtm>
inline void UnmakeMoveFor(TREE *tree, int ply, int move) {
  POSITION &p = tree->pos;
  constexpr int btm = !wtm;
  // Both keys come back from the saved copies, so nothing below has to undo an XOR on them.
  p.hash_key = tree->save_hash_key[ply];
  p.pawn_hash_key = tree->save_pawn_hash_key[ply];
  tree->rep_index[wtm]--;

  const int from = From(move), to = To(move), piece = Piece(move);
  int captured = Captured(move);
  const int promote = Promote(move);
  const BITBOARD from_to = set_mask[from] | set_mask[to];
  p.color[wtm].pieces[piece] ^= from_to;
  p.color[wtm].pieces[occupied] ^= from_to;
  // Left empty for now; the capture block at the end puts a taken man back.
  p.board[to] = 0;
  p.board[from] = (signed char)pieces[wtm][piece];

  switch (piece) {
    case pawn:
      // The board can no longer show whether the to-square was empty, so the unchanged state of
      // this ply decides whether the capture was en passant.
      if (captured == pawn && tree->position[ply].enpassant_target == to) {
        const int ep = to + epsq[wtm];
        p.color[btm].pieces[pawn] |= set_mask[ep];
        p.color[btm].pieces[occupied] |= set_mask[ep];
        p.board[ep] = (signed char)pieces[btm][pawn];
        p.material_evaluation += piece_values[btm][pawn];
        p.pieces[btm][pawn]++;
        p.total_all_pieces++;
        captured = 0;
      }
      if (promote) {
        p.pieces[wtm][pawn]++;
        // The pawn bit was toggled back onto to above; the promoted man leaves it.
        p.color[wtm].pieces[pawn] &= clear_mask[to];
        p.color[wtm].pieces[occupied] &= clear_mask[to];
        p.color[wtm].pieces[promote] &= clear_mask[to];
        p.material_evaluation += piece_values[wtm][pawn] - piece_values[wtm][promote];
        p.pieces[wtm][occupied] -= (signed char)p_vals[promote];
        p.pieces[wtm][promote]--;
        if (promote == bishop || promote == queen) p.bishops_queens &= clear_mask[to];
        if (promote == rook || promote == queen) p.rooks_queens &= clear_mask[to];
      }
      break;
    case knight: break;
    // XOR is enough here: the mover's bit is on the to-square and the from-square is empty. A
    // captured slider's bit is restored later, and doing that first would let this toggle erase
    // it.
    case bishop: p.bishops_queens ^= from_to; break;
    case rook: p.rooks_queens ^= from_to; break;
    case queen:
      p.bishops_queens ^= from_to;
      p.rooks_queens ^= from_to;
      break;
    case king:
      p.kingsq[wtm] = from;
      if (to - from == 2 || from - to == 2) {
        const bool king_side = to == rook_G[wtm];
        const int rook_corner = king_side ? rook_H[wtm] : rook_A[wtm];
        const int rook_castled = king_side ? rook_F[wtm] : rook_D[wtm];
        // The corner and the castled square change places compared with the call in MakeMoveFor.
        MoveCastlingRook(p, wtm, rook_castled, rook_corner);
        p.board[rook_castled] = 0;
        p.board[rook_corner] = (signed char)pieces[wtm][rook];
      }
      break;
  }

  // Runs after the mover has left the to-square on every board, so setting the captured man's bits
  // cannot be undone by the steps above.
  if (captured) {
    p.total_all_pieces++;
    p.color[btm].pieces[captured] |= set_mask[to];
    p.color[btm].pieces[occupied] |= set_mask[to];
    p.material_evaluation += piece_values[btm][captured];
    p.board[to] = (signed char)pieces[btm][captured];
    p.pieces[btm][captured]++;
    if (captured != pawn) p.pieces[btm][occupied] += (signed char)p_vals[captured];
    if (captured == bishop || captured == queen) p.bishops_queens |= set_mask[to];
    if (captured == rook || captured == queen) p.rooks_queens |= set_mask[to];
  }
}

}  // namespace make_detail

// Fills position[ply + 1], which must exist, from position[ply]. The move is not checked here, and
// it may leave the mover's own king attacked, which callers test afterwards.
inline void MakeMove(TREE *tree, int ply, int move, int wtm) {
  if (wtm)
    make_detail::MakeMoveFor<white>(tree, ply, move);
  else
    make_detail::MakeMoveFor<black>(tree, ply, move);
}

// Needs the same ply, move and side as the matching MakeMove, with later moves undone first,
// because the saved keys and the list index belong to that call.
inline void UnmakeMove(TREE *tree, int ply, int move, int wtm) {
  if (wtm)
    make_detail::UnmakeMoveFor<white>(tree, ply, move);
  else
    make_detail::UnmakeMoveFor<black>(tree, ply, move);
}
