// Time of one book lookup as the book move choice makes it: the position's
// cluster read from the file, and every legal move's key looked for in it.
// Positions come from random games of up to 20 plies, so most are in a book
// built from random games. Usage: book_lookup BOOK.bin [LOOKUPS]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "board/board.h"
#include "book/book_file.h"
#include "globals.h"
#include "legal_moves.h"

namespace {

// Looks the position up; the number of its legal moves found in the book.
int Lookup(FILE *book, TREE *tree, int side, const int *moves, int n) {
  long offset;
  int count = BookReadCluster(book, BookIndexValue(tree->pos.hash_key), book_buffer, &offset);
  int found = 0;
  for (int i = 0; i < n; i++) {
    BITBOARD before = tree->pos.hash_key;
    MakeMove(tree, 0, moves[i], side);
    BITBOARD key = BookKey(before, tree->pos.hash_key, side);
    UnmakeMove(tree, 0, moves[i], side);
    for (int r = 0; r < count; r++)
      if (book_buffer[r].position == key) {
        found++;
        break;
      }
  }
  return found;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: book_lookup BOOK.bin [LOOKUPS]\n");
    return 2;
  }
  FILE *book = fopen(argv[1], "rb");
  if (!book) {
    fprintf(stderr, "cannot open %s\n", argv[1]);
    return 1;
  }
  long lookups = argc > 2 ? atol(argv[2]) : 100000;
  InitializeBoardTables();
  static TREE tree;
  std::mt19937 random(1);
  long lookups_done = 0, in_book = 0, moves_found = 0;
  double seconds = 0;
  while (lookups_done < lookups) {
    InitializeChessBoard(&tree);
    tree.position[1] = tree.position[0];
    int side = white;
    for (int ply = 0; ply < 20 && lookups_done < lookups; ply++, lookups_done++) {
      int moves[MAX_MOVES];
      int n = LegalMoves(&tree, side, moves);
      if (!n) break;
      auto start = std::chrono::steady_clock::now();
      int found = Lookup(book, &tree, side, moves, n);
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      in_book += found > 0;
      moves_found += found;
      MakeMoveRoot(&tree, moves[random() % n], side);
      side = !side;
    }
  }
  printf("%ld lookups, %ld positions in book, %ld book moves found\n", lookups_done, in_book,
         moves_found);
  printf("%.2f microseconds per lookup\n", 1e6 * seconds / (double)lookups_done);
  return 0;
}
