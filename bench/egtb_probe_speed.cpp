// Times the engine probe on the 3-man tables of a directory: every position
// of king and queen (or rook, bishop, knight, pawn) against king probed
// once cold (file reads, and block decoding for compressed files) and then
// again from the cache.
// Usage: egtb_probe_speed DIR [cache bytes, default 16M]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "board/attacks.h"
#include "board/board.h"
#include "egtb/probe.h"
#include "globals.h"

namespace {

using Clock = std::chrono::steady_clock;

// Whether white's man on man gives check to the black king on bk.
bool Checks(char piece, int wk, int bk, int man) {
  const BITBOARD occupied = BITBOARD{1} << wk | BITBOARD{1} << man;
  BITBOARD attacks;
  switch (piece) {
    case 'P': attacks = pawn_attacks[white][man]; break;
    case 'N': attacks = knight_attacks[man]; break;
    case 'B': attacks = BishopAttacks(man, occupied); break;
    case 'R': attacks = RookAttacks(man, occupied); break;
    default: attacks = QueenAttacks(man, occupied); break;
  }
  return attacks >> bk & 1;
}

// The legal positions of the five materials with white to move on a grid of
// king squares.
std::vector<POSITION> Positions() {
  static const char *const pieces = "QRBNP";
  std::vector<POSITION> positions;
  TREE *tree = new TREE();
  char fen[96];
  for (const char *p = pieces; *p; p++)
    for (int wk = 0; wk < 64; wk += 3)
      for (int bk = 1; bk < 64; bk += 5)
        for (int man = 8; man < 56; man++) {
          if (wk == bk || wk == man || bk == man || (king_attacks[wk] >> bk & 1)) continue;
          if (Checks(*p, wk, bk, man)) continue;
          char board[64];
          for (char &c : board) c = '1';
          board[wk] = 'K', board[bk] = 'k', board[man] = *p;
          int n = 0;
          for (int rank = 7; rank >= 0; rank--) {
            for (int file = 0; file < 8; file++) fen[n++] = board[rank * 8 + file];
            fen[n++] = rank ? '/' : ' ';
          }
          snprintf(fen + n, sizeof(fen) - n, "w - -");
          SetBoardFromText(tree, fen, 0);
          positions.push_back(tree->pos);
        }
  delete tree;
  return positions;
}

double Pass(TREE *tree, const std::vector<POSITION> &positions, int *found) {
  const auto start = Clock::now();
  int score;
  *found = 0;
  for (const POSITION &p : positions) {
    tree->pos = p;
    *found += EGTBProbe(tree, 1, 1, &score);
  }
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / positions.size();
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: egtb_probe_speed DIR [cache bytes]\n");
    return 2;
  }
  InitializeBoardTables();
  const size_t bytes = argc > 2 ? strtoull(argv[2], nullptr, 10) : 16 << 20;
  printf("%d-man tables found\n", IInitializeTb(argv[1]));
  std::vector<unsigned char> cache(bytes);
  FTbSetCacheSize(cache.data(), bytes);
  const std::vector<POSITION> positions = Positions();
  TREE *tree = new TREE();
  int found;
  const double cold = Pass(tree, positions, &found);
  printf("%zu positions, %d found\n", positions.size(), found);
  printf("first pass  %8.1f ns per probe\n", cold);
  printf("cached pass %8.1f ns per probe\n", Pass(tree, positions, &found));
  delete tree;
  return 0;
}
