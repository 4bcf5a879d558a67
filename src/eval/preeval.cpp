// Around the evaluation: the pre-search trojan-horse test, recognition of
// drawn material, and the board mirrors behind the symmetry test.
#include "board/board.h"
#include "eval/evaltables.h"
#include "eval/evaluate.h"
#include "interface/console/console.h"

void (*clear_hash_scores_hook)(void) = nullptr;

namespace {

// The setting of the previous PreEvaluate call, kept so that the hash scores are cleared only when
// the test changes its answer.
int last_trojan_check = 0;

// One trojan-horse pattern: the defending king on one of two squares, the
// attacker's minor and pawn and the defender's pawn on fixed squares.
struct TROJAN_PATTERN {
  int king1, king2, minor, defender_pawn, attacker_pawn;
};
// Index: the attacking side.
constexpr TROJAN_PATTERN trojan_patterns[2][2] = {
    {{G1, H1, G4, H3, H5}, {A1, B1, B4, A3, A5}},
    {{G8, H8, G5, H6, H4}, {A8, B8, B5, A6, A4}},
};

bool TrojanThreat(const TREE *tree, int attacker) {
  int defender = !attacker;
  // The pattern counts only if the attacker has both a queen and a rook to use the opened file.
  if (!Count(tree, attacker, queen) || !Count(tree, attacker, rook)) return false;
  int ks = tree->pos.kingsq[defender];
  BITBOARD minors = Men(tree, attacker, knight) | Men(tree, attacker, bishop);
  for (const TROJAN_PATTERN &p : trojan_patterns[attacker])
    if ((ks == p.king1 || ks == p.king2) && (minors & set_mask[p.minor]) &&
        (Pawns(tree, defender) & set_mask[p.defender_pawn]) &&
        (Pawns(tree, attacker) & set_mask[p.attacker_pawn]))
      return true;
  return false;
}

void ClearHashScores() {
  if (clear_hash_scores_hook) clear_hash_scores_hook();
}

}  // namespace

void PreEvaluate(TREE *tree) {
  // EvaluateKings reads this flag during the search, so scores stored under the other setting no
  // longer match and are cleared below.
  trojan_check = TrojanThreat(tree, black) || TrojanThreat(tree, white);
  if (trojan_check != last_trojan_check) {
    if (trojan_check) Print(DISPLAY_GENERAL, "              trojan check enabled\n");
    Print(DISPLAY_GENERAL, "              clearing hash tables\n");
    ClearHashScores();
  }
  // Unlike the branch above, this one clears on each call once the counter exceeds 80.
  if (tree->position[0].rule_50_moves > 80) {
    ClearHashScores();
    Print(DISPLAY_GENERAL, "              clearing hash tables (50 moves fix)\n");
  }
  last_trojan_check = trojan_check;
}

int Drawn(TREE *tree, int value) {
  if (Pawns(tree, white) || Pawns(tree, black)) return 0;
  // Only a score equal to the draw score for the global side to move is examined further.
  if (value != draw_score[wtm]) return 0;
  int pw = PieceMaterial(tree, white), pb = PieceMaterial(tree, black);
  // Up to 4 points, at most a single minor piece, cannot force mate.
  if (pw <= 4 && pb <= 4) return 2;
  // A rook (5) or more than 6 points may win. What remains is at most 4 or exactly 6, two minors.
  if (pw == 5 || pw > 6 || pb == 5 || pb > 6) return 0;
  // Six points without a bishop are two knights, which cannot force mate against a bare king or a
  // lesser force.
  if (pw == 6 && !Count(tree, white, bishop) && tree->pos.material_evaluation > 0) return 2;
  if (pb == 6 && !Count(tree, black, bishop) && tree->pos.material_evaluation < 0) return 2;
  // Equal material here is only drawish (1); anything else stays open (0).
  return pw == pb;
}

void FlipPosition(TREE *tree) {
  signed char *board = tree->pos.board;
  // Each step swaps a mirrored pair, so half the board is enough. XOR with 56 flips the rank: e2
  // (12) and e7 (52) trade places, and negation swaps the colours.
  for (int sq = 0; sq < 32; sq++) {
    signed char low = board[sq], high = board[sq ^ 56];
    board[sq] = (signed char)-high;
    board[sq ^ 56] = (signed char)-low;
  }
  SEARCH_POSITION &root = tree->position[0];
  signed char castle = root.castle[white];
  root.castle[white] = root.castle[black];
  root.castle[black] = castle;
  // 0 means no en passant square and must not be mirrored into a real one.
  if (root.enpassant_target) root.enpassant_target ^= 56;
  // Has to come last, since it rebuilds the derived state from the changed board. The side to move
  // is left to the caller.
  SetChessBitBoards(tree);
}

void FlopPosition(TREE *tree) {
  signed char *board = tree->pos.board;
  for (int rank = 0; rank < 8; rank++)
    for (int file = 0; file < 4; file++) {
      int a = Square(rank, file), b = Square(rank, 7 - file);
      signed char t = board[a];
      board[a] = board[b];
      board[b] = t;
    }
  SEARCH_POSITION &root = tree->position[0];
  // After a file mirror the king no longer stands on its castling square.
  root.castle[white] = root.castle[black] = 0;
  if (root.enpassant_target) root.enpassant_target ^= 7;
  SetChessBitBoards(tree);
}

namespace {

int EvaluateForTest(TREE *tree, int side) {
  // EvaluateKings compares root_wtm with the side it scores, so it has to follow the side under
  // test.
  root_wtm = side;
  PreEvaluate(tree);
  tree->pawn_score.key = 0;
  return Evaluate(tree, 0, side, -99999, 99999);
}

}  // namespace

int EVTestPosition(TREE *tree, int nwords, char words[][ARG_SIZE], int scores[4]) {
  SetBoard(tree, nwords, words, 0);
  // FlopPosition drops castling rights, so they are removed beforehand at both plies that
  // EvaluateDevelopment compares; otherwise the four scores could differ for that reason alone.
  for (int ply = 0; ply < 2; ply++)
    tree->position[ply].castle[white] = tree->position[ply].castle[black] = 0;
  SetChessBitBoards(tree);
  int side = wtm;
  scores[0] = EvaluateForTest(tree, side);
  FlopPosition(tree);
  scores[1] = EvaluateForTest(tree, side);
  // The colours are swapped from here on, so the opposite side is to move in the last two
  // evaluations.
  FlipPosition(tree);
  scores[2] = EvaluateForTest(tree, !side);
  FlopPosition(tree);
  scores[3] = EvaluateForTest(tree, !side);
  // The second flip undoes the first, as the second flop did, and brings the starting board back.
  FlipPosition(tree);
  root_wtm = side;
  return scores[0] == scores[1] && scores[1] == scores[2] && scores[2] == scores[3];
}
