// The position editor: builds the game position square by square from typed
// lines (or an xboard-style interface's edit mode) until "end" or ".".
#include "interface/edit.h"

#include <cstdio>
#include <cstring>

#include "board/board.h"
#include "globals.h"
#include "interface/console/console.h"
#include "interface/console/display.h"

namespace {

// Reads a square "e4"; -1 when the text is no square.
int ParseSquare(const char *text) {
  if (text[0] < 'a' || text[0] > 'h' || text[1] < '1' || text[1] > '8') return -1;
  return Square(text[1] - '1', text[0] - 'a');
}

// Puts a piece (0 empties the square) of the colour on the square.
void Place(TREE *tree, int piece, int white_pieces, const char *square_text) {
  int square = ParseSquare(square_text);
  if (square < 0) {
    printf("unrecognized square %s\n", square_text);
    return;
  }
  tree->pos.board[square] = static_cast<signed char>(white_pieces ? piece : -piece);
}

// True when ranks 1, 2, 7 and 8 are all occupied.
bool HomeSquaresFull(const TREE *tree) {
  static const int ranks[] = {RANK1, RANK2, RANK7, RANK8};
  for (int rank : ranks)
    for (int file = FILEA; file <= FILEH; file++)
      if (!tree->pos.board[Square(rank, file)]) return false;
  return true;
}

bool StartArrangement(const TREE *tree) {
  static const int back[8] = {rook, knight, bishop, queen, king, bishop, knight, rook};
  for (int file = FILEA; file <= FILEH; file++)
    if (tree->pos.board[Square(RANK1, file)] != back[file] ||
        tree->pos.board[Square(RANK8, file)] != -back[file])
      return false;
  return true;
}

// Castling rights from where the kings and rooks stand.
void DeriveCastling(TREE *tree) {
  SEARCH_POSITION &root = tree->position[0];
  root.castle[white] = root.castle[black] = 0;
  if (HomeSquaresFull(tree) && !StartArrangement(tree)) return;
  const signed char *b = tree->pos.board;
  if (b[E1] == king)
    root.castle[white] =
        static_cast<signed char>((b[A1] == rook ? 2 : 0) | (b[H1] == rook ? 1 : 0));
  if (b[E8] == -king)
    root.castle[black] =
        static_cast<signed char>((b[A8] == -rook ? 2 : 0) | (b[H8] == -rook ? 1 : 0));
}

}  // namespace

int Edit() {
  TREE *tree = block[0];
  static const char pieces_text[] = "xXPpNnBbRrQqKk";
  int white_pieces = 1;
  int status = 0;
  while (true) {
    if (input_stream == stdin && !xboard) {
      printf("edit(%s): ", white_pieces ? "white" : "black");
      fflush(stdout);
    }
    // At the end of input the board is still finished below: whoever runs
    // next (an analysis search, the end command) needs bitboards that match it.
    status = Read(1, buffer);
    if (status < 0) break;
    nargs = ReadParse(buffer, args, " \t;");
    if (xboard) Print(DISPLAY_GENERAL, "edit.command:%s\n", args[0]);
    const char *word = args[0];
    if (!strcmp(word, "white")) {
      white_pieces = 1;
    } else if (!strcmp(word, "black")) {
      white_pieces = 0;
    } else if (!strcmp(word, "#")) {
      for (int square = A1; square <= H8; square++) tree->pos.board[square] = 0;
    } else if (!strcmp(word, "c")) {
      white_pieces = !white_pieces;
    } else if (!strcmp(word, "end") || !strcmp(word, ".")) {
      break;
    } else if (!strcmp(word, "d")) {
      DisplayChessBoard(stdout, tree->pos);
    } else if (strlen(word) == 3) {
      const char *at = word[0] ? strchr(pieces_text, word[0]) : nullptr;
      if (at) Place(tree, static_cast<int>(at - pieces_text) / 2, white_pieces, word + 1);
    } else if (strlen(word) == 2) {
      Place(tree, pawn, white_pieces, word);
    } else if (nargs) {
      printf("unrecognized piece %s\n", word);
    }
  }
  tree->position[0].enpassant_target = 0;
  DeriveCastling(tree);
  SetChessBitBoards(tree);
  if (InvalidPosition(tree)) {
    if (initial_position[0]) {
      SetBoardFromText(tree, initial_position, 1);
    } else {
      InitializeChessBoard(tree);
      wtm = 1;
    }
    Print(DISPLAY_ALL, "Illegal position, using normal initial chess position\n");
    return status < 0 ? status : 0;
  }
  if (log_file) DisplayChessBoard(log_file, tree->pos);
  move_number = 1;
  tree->rep_index[white] = tree->rep_index[black] = 0;
  tree->position[0].rule_50_moves = 0;
  tree->position[1] = tree->position[0];
  moves_out_of_book = 0;
  return status < 0 ? status : 0;
}
