// Pawn-structure masks, the rule of the square and the file-set tables of the
// pawn evaluation.
#include <cstdlib>

#include "board/board.h"

namespace {

BITBOARD FilesBeside(int file) {
  BITBOARD b = 0;
  if (file > 0) b |= file_mask[file - 1];
  if (file < 7) b |= file_mask[file + 1];
  return b;
}

// Ranks strictly above (White) or below (Black) a rank.
BITBOARD RanksAhead(int side, int rank) {
  BITBOARD b = 0;
  for (int r = 0; r < 8; r++)
    if (side == white ? r > rank : r < rank) b |= rank_mask[r];
  return b;
}

void InitializeSquareMasks() {
  for (int s = 0; s < 64; s++) {
    const int f = File(s), r = Rank(s);
    const BITBOARD beside = FilesBeside(f);
    mask_pawn_isolated[s] = beside;
    mask_eptest[s] = (r == RANK4 || r == RANK5) ? beside & rank_mask[r] : 0;
    for (int side = black; side <= white; side++) {
      // For a White pawn on e4 the first mask is files d to f on ranks 5 to 8, and the second is
      // files d and f on ranks 1 to 3.
      mask_pawn_passed[side][s] = (beside | file_mask[f]) & RanksAhead(side, r);
      mask_no_pattacks[side][s] = (r == RANK1 || r == RANK8) ? 0 : beside & RanksAhead(!side, r);
    }
  }
  for (int f = 0; f < 8; f++)
    for (int side = black; side <= white; side++) {
      const BITBOARD ranks =
          side == white ? rank_mask[RANK6] | rank_mask[RANK7] : rank_mask[RANK3] | rank_mask[RANK2];
      BITBOARD left = 0, right = 0;
      for (int d = 1; d <= 2; d++) {
        if (f - d >= 0) left |= file_mask[f - d];
        if (f + d <= 7) right |= file_mask[f + d];
      }
      mask_hidden_left[side][f] = left & ranks;
      mask_hidden_right[side][f] = right & ranks;
    }
}

// Here c is the pawn's colour and side the one to move; a set bit is a king square from which the
// pawn is caught.
void InitializePawnRace() {
  for (int c = black; c <= white; c++)
    for (int side = black; side <= white; side++)
      for (int s = 0; s < 64; s++) {
        pawn_race[c][side][s] = 0;
        if (Rank(s) == RANK1 || Rank(s) == RANK8) continue;
        const int queen_square = Square(c == white ? RANK8 : RANK1, File(s));
        int pawn_square = s;
        // A pawn on its home rank is counted from one step further on, because its double step
        // saves a move.
        if (Rank(s) == (c == white ? RANK2 : RANK7)) pawn_square += c == white ? 8 : -8;
        for (int k = 0; k < 64; k++)
          if (KingPawnSquare(pawn_square, k, queen_square, side == c))
            pawn_race[c][side][s] |= set_mask[k];
      }
}

void InitializeFileSets() {
  for (int v = 0; v < 256; v++) {
    int runs = 0;
    // A run starts at a set bit whose lower neighbour is clear: bits 0, 1 and 4 give two runs.
    for (int f = 0; f < 8; f++)
      if ((v & (1 << f)) && !(f > 0 && (v & (1 << (f - 1))))) runs++;
    islands[v] = (unsigned char)runs;
    file_spread[v] = pop_cnt_8bit[v] >= 2 ? (unsigned char)(msb_8bit[v] - lsb_8bit[v] - 1) : 0;
  }
  for (int p = 0; p < 256; p++)
    for (int a = 0; a < 256; a++) {
      int v = 0;
      if (p) {
        // With p on files 0 and 7 and a on 3 and 4, p lies outside on both wings by at least two
        // files, so the value is 2.
        if (!a || lsb_8bit[a] - 1 > lsb_8bit[p]) v = 1;
        if (!a || msb_8bit[a] + 1 < msb_8bit[p]) v++;
        // With a empty, a lone pawn passes both tests and would be counted twice.
        if (lsb_8bit[p] == msb_8bit[p] && v > 0) v = 1;
      }
      is_outside[p][a] = (signed char)v;
    }
}

}  // namespace

// A White pawn on e4 has 4 steps to go. A king on a3 is 5 away from e8 and too late when the pawn
// moves first, but in time when the king does, as the pawn's distance then counts as 5.
int KingPawnSquare(int pawn, int king, int queen, int ptm) {
  const int pawn_distance = abs(Rank(pawn) - Rank(queen)) + (ptm ? 0 : 1);
  const int rank_distance = abs(Rank(king) - Rank(queen)),
            file_distance = abs(File(king) - File(queen));
  const int king_distance = rank_distance > file_distance ? rank_distance : file_distance;
  return pawn_distance >= king_distance;
}

// Reads the file, rank and square masks and the 8-bit count tables, so those must be filled first.
void InitializePawnMasks() {
  InitializeSquareMasks();
  InitializePawnRace();
  InitializeFileSets();
}
