// Move ordering: the staged picker (hash move, good captures, killers, the
// rest), the evasion picker, killer moves and the game-level repetition test.
#include "search/movepick.h"

#include "board/board.h"
#include "globals.h"
#include "interface/console/console.h"

namespace {

// Far below real exchange scores, so the blanked slot of the hash move sorts to the end of the
// list.
constexpr int HASH_MOVE_SCORE = -999999;

// Sorts the moves from first to end by score, largest first; equal scores keep
// their order. Scores are parallel to the moves in sort_value.
void SortMoves(int *first, int *end, int *score) {
  int n = (int)(end - first);
  for (int i = 1; i < n; i++) {
    int move = first[i], value = score[i], j = i - 1;
    for (; j >= 0 && score[j] < value; j--) {
      first[j + 1] = first[j];
      score[j + 1] = score[j];
    }
    first[j + 1] = move;
    score[j + 1] = value;
  }
}

inline bool InList(const int *first, const int *end, int move) {
  for (const int *m = first; m < end; m++)
    if (*m == move) return true;
  return false;
}

}  // namespace

int NextMove(TREE *tree, int ply, int wtm) {
  // The chosen move goes to curmv[ply] and its phase is the result; 0 means none is left. The
  // state sits in next_status[ply] and the move list, so each call resumes where the last one
  // stopped and falls through phases that have nothing to give.
  NEXT_MOVE &status = tree->next_status[ply];
  switch (status.phase) {
    case PHASE_HASH_MOVE:
      // Advanced before the tests, so the hash move is considered once even if it is rejected.
      status.phase = PHASE_GEN_CAPTURES;
      if (tree->hash_move[ply]) {
        tree->curmv[ply] = tree->hash_move[ply];
        if (ValidMove(tree, ply, wtm, tree->curmv[ply])) return PHASE_HASH_MOVE;
      }
      [[fallthrough]];
    case PHASE_GEN_CAPTURES: {
      status.phase = PHASE_CAPTURES;
      // The moves of a ply lie between last[ply - 1] and last[ply], directly behind those of the
      // ply before.
      int *first = tree->last[ply - 1];
      tree->last[ply] = GenerateCaptures(tree, ply, wtm, first);
      status.remaining = 0;
      int *score = tree->sort_value;
      for (int *m = first; m < tree->last[ply]; m++, score++) {
        int move = *m;
        if (move == tree->hash_move[ply]) {
          *score = HASH_MOVE_SCORE;
          *m = 0;
          tree->hash_move[ply] = 0;
        } else if (pc_values[Piece(move)] < pc_values[Captured(move)]) {
          *score = pc_values[Captured(move)] - pc_values[Piece(move)];
          // A cheaper piece taking a dearer one gains even if it is recaptured, so Swap is not
          // needed: pawn takes rook scores 500 - 100 = 400.
          status.remaining++;
        } else {
          *score = Swap(tree, From(move), To(move), wtm);
          // Counts only captures that lose nothing. After the sort they stand in front; losing
          // ones stay in the list for PHASE_REMAINING.
          if (*score >= 0) status.remaining++;
        }
      }
      SortMoves(first, tree->last[ply], tree->sort_value);
      status.last = first;
    }
      [[fallthrough]];
    case PHASE_CAPTURES:
      if (status.remaining > 0) {
        // The slot is zeroed once its move is taken, which keeps PHASE_REMAINING from returning
        // the capture again.
        tree->curmv[ply] = *status.last;
        *status.last++ = 0;
        if (--status.remaining == 0) status.phase = PHASE_KILLER_1;
        return PHASE_CAPTURES;
      }
      status.phase = PHASE_KILLER_1;
      [[fallthrough]];
    case PHASE_KILLER_1: {
      int killer = tree->killers[ply].move1;
      // A killer was stored in another position, so it must be valid in this one; it is skipped if
      // it equals the hash move.
      if (killer && killer != tree->hash_move[ply] && ValidMove(tree, ply, wtm, killer)) {
        tree->curmv[ply] = killer;
        status.phase = PHASE_KILLER_2;
        return PHASE_KILLER_1;
      }
    }
      [[fallthrough]];
    case PHASE_KILLER_2: {
      status.phase = PHASE_GEN_QUIETS;
      int killer = tree->killers[ply].move2;
      if (killer && killer != tree->hash_move[ply] && ValidMove(tree, ply, wtm, killer)) {
        tree->curmv[ply] = killer;
        return PHASE_KILLER_2;
      }
    }
      [[fallthrough]];
    case PHASE_GEN_QUIETS:
      // Quiet moves go behind the leftover captures. The scan then restarts at the head of the
      // list, so losing captures come before quiet moves.
      tree->last[ply] = GenerateNoncaptures(tree, ply, wtm, tree->last[ply]);
      status.phase = PHASE_REMAINING;
      status.last = tree->last[ply - 1];
      [[fallthrough]];
    case PHASE_REMAINING:
      for (; status.last < tree->last[ply]; status.last++) {
        if (*status.last) {
          tree->curmv[ply] = *status.last;
          *status.last++ = 0;
          return PHASE_REMAINING;
        }
      }
      return 0;
    default:
      Print(DISPLAY_ALL, "oops!  next_status.phase is bad! [normal %d]\n", status.phase);
      return 0;
  }
}

int NextEvasion(TREE *tree, int ply, int wtm) {
  NEXT_MOVE &status = tree->next_status[ply];
  switch (status.phase) {
    case PHASE_HASH_MOVE:
      // The evasions are generated before the hash move is offered, since it has to be found among
      // them.
      tree->last[ply] = GenerateCheckEvasions(tree, ply, wtm, tree->last[ply - 1]);
      status.phase = PHASE_SORT_EVASIONS;
      // A table move is trusted only when it is one of the evasions: a
      // pseudo-legal move from another position could leave the king in check.
      if (tree->hash_move[ply]) {
        tree->curmv[ply] = tree->hash_move[ply];
        if (InList(tree->last[ply - 1], tree->last[ply], tree->curmv[ply])) return PHASE_HASH_MOVE;
      }
      [[fallthrough]];
    case PHASE_SORT_EVASIONS: {
      status.phase = PHASE_REMAINING;
      int *first = tree->last[ply - 1];
      int *score = tree->sort_value;
      for (int *m = first; m < tree->last[ply]; m++, score++) {
        int move = *m;
        if (move == tree->hash_move[ply]) {
          *score = HASH_MOVE_SCORE;
          *m = 0;
        } else if (pc_values[Piece(move)] < pc_values[Captured(move)]) {
          *score = pc_values[Captured(move)] - pc_values[Piece(move)];
        } else {
          *score = Swap(tree, From(move), To(move), wtm);
        }
      }
      SortMoves(first, tree->last[ply], tree->sort_value);
      status.last = first;
    }
      [[fallthrough]];
    case PHASE_REMAINING:
      for (; status.last < tree->last[ply]; status.last++) {
        if (*status.last) {
          tree->curmv[ply] = *status.last++;
          return PHASE_REMAINING;
        }
      }
      return 0;
    default: printf("oops!  next_status.phase is bad! [evasion %d]\n", status.phase); return 0;
  }
}

void Killer(TREE *tree, int ply, int move) {
  if (CaptureOrPromote(move)) return;
  KILLER &k = tree->killers[ply];
  // Keeps the two slots different: with A and B stored, C gives C and A, while another A changes
  // nothing.
  if (move != k.move1) {
    k.move2 = k.move1;
    k.move1 = move;
  }
}

void InitializeKillers() {
  // Clears the repetition lists as well, but leaves rep_index as it is.
  TREE *tree = block[0];
  for (int i = 0; i < MAXPLY; i++) tree->killers[i].move1 = tree->killers[i].move2 = 0;
  for (int side = 0; side < 2; side++)
    for (int i = 0; i < REP_LIST_SIZE; i++) tree->rep_list[side][i] = 0;
}

int RepetitionDraw(TREE *tree, int ply, int wtm) {
  // The counter runs in half-moves, so 100 of them are fifty moves by each side. Tested first,
  // this result wins over a repetition.
  if (tree->position[ply].rule_50_moves > 99) return 2;
  int count = 0;
  // There is one list per side to move, so a matching key here also means the same player is to
  // move.
  for (int i = 0; i < tree->rep_index[wtm] && i < REP_LIST_SIZE; i++)
    if (tree->rep_list[wtm][i] == tree->pos.hash_key) count++;
  return count >= 2 ? 1 : 0;
}
