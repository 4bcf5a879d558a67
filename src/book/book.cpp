// The book move at the root of a search: the candidates of both books are
// ranked and narrowed, then one is drawn by weight, played outright, or chosen
// by a short search among them; the opponent's most played reply becomes the
// move to ponder.
#include "book/book.h"

#include <algorithm>
#include <cstring>

#include "board/board.h"
#include "book/book_file.h"
#include "book/candidates.h"
#include "globals.h"
#include "interface/console/console.h"
#include "search/search.h"
#include "search/start.h"

namespace {

constexpr int BOOK_SEARCH_GIVE_UP = -50;  // a book search scoring below this leaves the book

CANDIDATES candidates;

BITBOARD KeyOfMove(TREE *tree, int move, int wtm) {
  BITBOARD before = tree->pos.hash_key;
  MakeMove(tree, 1, move, wtm);
  BITBOARD key = BookKey(before, tree->pos.hash_key, wtm);
  UnmakeMove(tree, 1, move, wtm);
  return key;
}

// The book's answer is the move in pv[1]; pathd 0 marks it as no search.
int PlayMove(TREE *tree, int move, int wtm) {
  PATH &pv = tree->pv[1];
  pv.path[1] = move;
  pv.pathl = 1;
  pv.pathd = 0;
  pv.pathh = 0;
  book_learn_key = KeyOfMove(tree, move, wtm);
  return 1;
}

// A search among the root moves now in root_moves; its choice becomes the
// book's answer. Returns the search's score.
int SearchAmong(TREE *tree, int wtm) {
  // Inside the search that asked the book: its root stands.
  int value = SearchGamePosition({.wtm = wtm,
                                  .root_list_done = 1,
                                  .role = ROLE_BOOKING,
                                  .kept_pv = PV_DEPTH_ONE,
                                  .root_is_game = false});
  tree->pv[1] = tree->pv[0];
  if (tree->pv[1].pathl) book_learn_key = KeyOfMove(tree, tree->pv[1].path[1], wtm);
  return value;
}

// Tournament pondering: the opponent's book moves are known, so the search
// for a move to ponder looks at the others.
int PonderOnNonBookMoves(TREE *tree, int wtm, int n) {
  RootMoveList(wtm);
  int kept = 0;
  for (int i = 0; i < n_root_moves; i++) {
    bool in_book = false;
    for (int j = 0; j < n; j++) in_book |= candidates.list[j].move == root_moves[i].move;
    if (!in_book) root_moves[kept++] = root_moves[i];
  }
  n_root_moves = kept;
  Print(DISPLAY_GENERAL, "               moves considered {only non-book moves}\n");
  if (n_root_moves > 1) {
    SearchAmong(tree, wtm);
    return 1;
  }
  return PlayMove(tree, candidates.list[0].move, wtm);
}

// A search among the first n candidates; 0 (root list restored) when the
// best of them scores too low to stay in book.
int SearchBookMoves(TREE *tree, int wtm, int n) {
  static ROOT_MOVE saved[MAX_ROOT_MOVES];
  int saved_count = n_root_moves;
  memcpy(saved, root_moves, sizeof(ROOT_MOVE) * saved_count);
  for (int i = 0; i < n; i++) root_moves[i] = {0, candidates.list[i].move, 0};
  n_root_moves = n;
  int value = SearchAmong(tree, wtm);
  abort_search = 0;
  if (value >= BOOK_SEARCH_GIVE_UP && tree->pv[1].pathl) return 1;
  last_pv.pathd = 0;
  memcpy(root_moves, saved, sizeof(ROOT_MOVE) * saved_count);
  n_root_moves = saved_count;
  return 0;
}

void PrintChoice(TREE *tree, int wtm, const CANDIDATE &m, int ponder) {
  Print(DISPLAY_GENERAL, "               book   0.0s    %3d%%   ",
        BookPlayedPercent(&candidates, m.played));
  Print(DISPLAY_GENERAL, " %s", OutputMove(tree, m.move, 1, wtm));
  if (m.status & book_accept_mask & BOOK_MARKS)
    Print(DISPLAY_GENERAL, "%s", BookMarkText(m.status & book_accept_mask));
  if (ponder) {
    MakeMove(tree, 1, m.move, wtm);
    Print(DISPLAY_GENERAL, " %s", OutputMove(tree, ponder, 2, !wtm));
    UnmakeMove(tree, 1, m.move, wtm);
  }
  Print(DISPLAY_GENERAL, "\n");
}

int PlayDrawnMove(TREE *tree, int wtm, int n) {
  const CANDIDATE &m = candidates.list[BookDraw(&candidates, n)];
  PlayMove(tree, m.move, wtm);
  int ponder = 0;
  if (mode != tournament_mode) {
    MakeMove(tree, 1, m.move, wtm);
    ponder = BookPonderMove(tree, !wtm);
    UnmakeMove(tree, 1, m.move, wtm);
    if (ponder) {
      tree->pv[1].path[2] = ponder;
      tree->pv[1].pathl = 2;
    }
  }
  PrintChoice(tree, wtm, m, ponder);
  return 1;
}

// Steps from the candidates found to the set that takes part in the choice;
// 0 when none is left. forced is set when the first one is to be played.
int Narrow(TREE *tree, int wtm, int *forced) {
  BookScreen(&candidates, wtm);
  BookOrder(&candidates);
  if (show_book) BookShowFirstTable(tree, wtm, &candidates);
  BookFirstSelection(&candidates);
  *forced = 0;
  if (!puzzling) {
    BookKibitzText(tree, wtm, &candidates);
    *forced = BookTiers(&candidates);
  }
  if (!candidates.count) return 0;
  BookShowMoves(tree, wtm, "               book moves {", &candidates, candidates.count);
  return 1;
}

}  // namespace

int RepetitionCheckBook(TREE *tree, int ply, int wtm) {
  if (tree->position[ply].rule_50_moves > 99) return 1;
  int n = std::min(tree->rep_index[wtm], REP_LIST_SIZE);
  for (int i = 0; i < n; i++)
    if (tree->rep_list[wtm][i] == tree->pos.hash_key) return 1;
  return 0;
}

int Book(TREE *tree, int wtm, int root_list_done) {
  if (moves_out_of_book > 6 || !book_file) return 0;
  // Without a cluster for this position in either book there is nothing to
  // look up, and the root list is left to the search.
  int index = BookIndexValue(tree->pos.hash_key);
  if (BookClusterOffset(book_file, index) < 0 && BookClusterOffset(books_file, index) < 0) return 0;
  if (!root_list_done) RootMoveList(wtm);
  if (!BookCandidates(tree, wtm, &candidates)) return 0;
  int forced;
  if (!Narrow(tree, wtm, &forced)) return 0;
  int n = BookWidth(&candidates);
  if (show_book) BookShowMoves(tree, wtm, "               moves considered {", &candidates, n);
  BookPercentages(&candidates, n);
  if (show_book) BookShowSecondTable(tree, wtm, &candidates, n);
  if (puzzling && mode == tournament_mode) return PonderOnNonBookMoves(tree, wtm, n);
  bool search = !book_random ||
                (mode == tournament_mode && candidates.list[n - 1].played < book_search_trigger);
  if (!puzzling && search) {
    if (forced) return PlayMove(tree, candidates.list[0].move, wtm);
    return SearchBookMoves(tree, wtm, n);
  }
  return PlayDrawnMove(tree, wtm, n);
}

int BookPonderMove(TREE *tree, int wtm) {
  if (!book_file) return 0;
  long offset;
  int count = BookReadCluster(book_file, BookIndexValue(tree->pos.hash_key), book_buffer, &offset);
  if (!count) return 0;
  int moves[MAX_MOVES];
  int *end = GenerateNoncaptures(tree, 2, wtm, GenerateCaptures(tree, 2, wtm, moves));
  int best_move = 0, best_played = -1;
  for (int *m = moves; m < end; m++) {
    BITBOARD before = tree->pos.hash_key;
    MakeMove(tree, 2, *m, wtm);
    // A key that a damaged book shares with an illegal move must not become
    // the move to ponder.
    if (!Attacked(tree, tree->pos.kingsq[wtm], !wtm)) {
      BITBOARD key = BookKey(before, tree->pos.hash_key, wtm);
      for (int i = 0; i < count; i++) {
        if (book_buffer[i].position != key) continue;
        if (BookPlayed(book_buffer[i].status_played) > best_played) {
          best_played = BookPlayed(book_buffer[i].status_played);
          best_move = *m;
        }
        break;
      }
    }
    UnmakeMove(tree, 2, *m, wtm);
  }
  return best_move;
}
