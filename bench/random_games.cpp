// Writes a PGN collection of random legal games, for measuring the book
// builder on large inputs. Each game has Site and Result tags and from 20 to
// 120 plies (fewer when it ends in mate or stalemate); the same seed gives the
// same games. Usage: random_games GAMES [SEED] > games.pgn
#include <cstdio>
#include <cstdlib>
#include <random>

#include "board/board.h"
#include "globals.h"
#include "legal_moves.h"

namespace {

void WriteGame(TREE *tree, std::mt19937 &random, int number) {
  static const char *const results[] = {"1-0", "0-1", "1/2-1/2", "*"};
  const char *result = results[random() % 4];
  printf("[Event \"random %d\"]\n[Site \"here\"]\n[Result \"%s\"]\n\n", number, result);
  InitializeChessBoard(tree);
  tree->position[1] = tree->position[0];
  int side = white, plies = 20 + (int)(random() % 101), column = 0;
  for (int ply = 0; ply < plies; ply++) {
    int moves[MAX_MOVES];
    int n = LegalMoves(tree, side, moves);
    if (!n) break;
    int move = moves[random() % n];
    char text[32];
    int length =
        side ? snprintf(text, sizeof(text), "%d. %s", ply / 2 + 1, OutputMove(tree, move, 0, side))
             : snprintf(text, sizeof(text), "%s", OutputMove(tree, move, 0, side));
    if (column + length > 78) {
      printf("\n");
      column = 0;
    }
    printf("%s%s", column ? " " : "", text);
    column += length + 1;
    MakeMoveRoot(tree, move, side);
    side = !side;
  }
  printf(" %s\n\n", result);
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: random_games GAMES [SEED] > games.pgn\n");
    return 2;
  }
  long games = atol(argv[1]);
  std::mt19937 random(argc > 2 ? (unsigned)atol(argv[2]) : 1u);
  InitializeBoardTables();
  static TREE tree;
  for (long g = 1; g <= games; g++) WriteGame(&tree, random, (int)g);
  return 0;
}
