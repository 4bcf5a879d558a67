// The derived fields of a position, rebuilt from its board array, its keys
// computed from scratch, and the game's start position.
#include <cstring>

#include "board/board.h"
#include "board/internal.h"

// XOR makes the order of the pawns irrelevant, so the result can be held against a key updated
// move by move; with no pawns it is 0.
BITBOARD PawnHashKeyFromScratch(TREE *tree) {
  BITBOARD key = 0;
  for (int side = black; side <= white; side++)
    for (BITBOARD b = tree->pos.color[side].pieces[pawn]; b; b &= b - 1)
      key ^= randoms[side][pawn][LowestBit(b)];
  return key;
}

// The men on their squares, the en passant target and the castling rights gone
// (a negative castling value counts as both rights gone).
BITBOARD HashKeyFromScratch(TREE *tree, int ply) {
  BITBOARD key = 0;
  for (int s = 0; s < 64; s++) {
    int code = tree->pos.board[s];
    if (code > 0) key ^= randoms[white][code][s];
    if (code < 0) key ^= randoms[black][-code][s];
  }
  const SEARCH_POSITION &state = tree->position[ply];
  // Done for target 0 as well, while SetChessBitBoards skips that case, so the two keys agree only
  // while enpassant_random[0] is 0.
  key ^= enpassant_random[state.enpassant_target];
  for (int side = white; side >= black; side--) {
    int rights = state.castle[side] > 0 ? state.castle[side] : 0;
    // It is the missing right that gets hashed, so full rights (3) add nothing to the key.
    if (!(rights & 1)) key ^= castle_random[side][0];
    if (!(rights & 2)) key ^= castle_random[side][1];
  }
  return key;
}

// Reads the board array and the castling and en passant state of ply 0, so these must be in place
// first. The fields it sets are cleared or overwritten, so nothing of their old values survives.
void SetChessBitBoards(TREE *tree) {
  POSITION &p = tree->pos;
  p.hash_key = p.pawn_hash_key = 0;
  p.material_evaluation = 0;
  for (int side = black; side <= white; side++)
    for (int kind = 0; kind <= king; kind++) p.color[side].pieces[kind] = 0;
  for (int s = 0; s < 64; s++) {
    int code = p.board[s];
    if (!code) continue;
    int side = code > 0 ? white : black, kind = code > 0 ? code : -code;
    p.color[side].pieces[kind] |= set_mask[s];
    p.color[side].pieces[occupied] |= set_mask[s];
    p.hash_key ^= randoms[side][kind][s];
    if (kind == pawn) p.pawn_hash_key ^= randoms[side][pawn][s];
    // No sign is applied here, so a balance between the sides depends on piece_values holding
    // opposite signs for them.
    p.material_evaluation += piece_values[side][kind];
  }
  p.kingsq[white] = LowestBit(p.color[white].pieces[king]);
  p.kingsq[black] = LowestBit(p.color[black].pieces[king]);
  const SEARCH_POSITION &state = tree->position[0];
  if (state.enpassant_target) p.hash_key ^= enpassant_random[state.enpassant_target];
  for (int side = white; side >= black; side--) {
    if (!(state.castle[side] & 1)) p.hash_key ^= castle_random[side][0];
    if (!(state.castle[side] & 2)) p.hash_key ^= castle_random[side][1];
  }
  p.rooks_queens = p.bishops_queens = 0;
  for (int side = black; side <= white; side++) {
    const BB_PIECES &c = p.color[side];
    p.rooks_queens |= c.pieces[rook] | c.pieces[queen];
    p.bishops_queens |= c.pieces[bishop] | c.pieces[queen];
    for (int kind = pawn; kind <= king; kind++)
      p.pieces[side][kind] = (signed char)CountBits(c.pieces[kind]);
    // Slot 0 holds the weighted total of the pieces without pawns: with the weights 3, 3, 5 and 9
    // that PositionErrors uses, the start position gives 6 + 6 + 10 + 9 = 31.
    p.pieces[side][0] =
        (signed char)(knight_v * p.pieces[side][knight] + bishop_v * p.pieces[side][bishop] +
                      rook_v * p.pieces[side][rook] + queen_v * p.pieces[side][queen]);
  }
  p.total_all_pieces = (signed char)CountBits(OccupiedSquares(tree));
  tree->rep_index[0] = tree->rep_index[1] = 0;
}

void InitializeChessBoard(TREE *tree) {
  // The text is used only if it is not empty and has a terminator inside the array, so reading it
  // cannot run past the end.
  if (initial_position[0] && memchr(initial_position, 0, sizeof(initial_position))) {
    SetBoardFromText(tree, initial_position, 1);
    return;
  }
  InstallNormalStart(tree);
}

void InstallNormalStart(TREE *tree) {
  static constexpr int back_rank[8] = {rook, knight, bishop, queen, king, bishop, knight, rook};
  POSITION &p = tree->pos;
  // The loop over the files writes only four ranks, so men left on the middle ones have to be
  // removed first.
  for (int s = 0; s < 64; s++) p.board[s] = 0;
  tree->rep_index[0] = tree->rep_index[1] = 0;
  wtm = 1;
  for (int f = 0; f < 8; f++) {
    p.board[Square(RANK2, f)] = pawn;
    p.board[Square(RANK7, f)] = -pawn;
    p.board[Square(RANK1, f)] = (signed char)back_rank[f];
    p.board[Square(RANK8, f)] = (signed char)-back_rank[f];
  }
  tree->position[0].castle[black] = tree->position[0].castle[white] = 3;
  tree->position[0].rule_50_moves = tree->position[1].rule_50_moves = 0;
  tree->position[0].enpassant_target = 0;
  SetChessBitBoards(tree);
}
