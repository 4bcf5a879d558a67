// Book and result learning.
#include "book/learn.h"

#include <algorithm>
#include <cmath>

#include "book/book_file.h"
#include "book/book_open.h"
#include "globals.h"
#include "interface/console/console.h"

static BITBOARD learn_key[LEARN_POSITIONS_MAX + 1];
static int learn_nmoves[LEARN_POSITIONS_MAX + 1];
static int book_learn_eval[LEARN_SCORES], book_learn_depth[LEARN_SCORES];

namespace {

constexpr int LEARN_MAX_DEPTH = 19;
constexpr int LEARN_MAX_SCORE = 600;
constexpr float NOTHING_LEARNED = 0.0001f;  // a learned value this small counts as none

// Multipliers by rating difference, index 0: the opponent is 1000 points or
// more stronger, 10: 1000 or more weaker. Scores below 0 are trusted more.
// clang-format off
const float rating_mult_t[11] = {0.00625f, 0.0125f, 0.025f, 0.05f, 0.075f, 0.1f,
                                 0.15f, 0.2f, 0.25f, 0.3f, 0.35f};
const float rating_mult_ut[11] = {0.25f, 0.2f, 0.15f, 0.1f, 0.05f, 0.025f,
                                  0.012f, 0.006f, 0.003f, 0.001f, 0.0f};
// clang-format on

// The verdict among the first n recorded scores: the best one when it came at
// or after the worst one (the line got better), else the worst. depth gets
// the deepest search that gave the verdict, or search_depth when deeper.
int Verdict(int n, int search_depth, int *depth) {
  const int *e = book_learn_eval;
  int hi = *std::max_element(e, e + n);
  int worst = (int)(std::min_element(e, e + n) - e);
  int v = std::find(e + worst, e + n, hi) != e + n ? hi : e[worst];
  *depth = search_depth;
  for (int i = 0; i < n; i++)
    if (e[i] == v) *depth = std::max(*depth, book_learn_depth[i]);
  return v;
}

// The value from White's side, in centipawns.
int LearnedValue(int search_value, int search_depth, int lv) {
  if (lv) return search_value;
  int depth;
  int v = Verdict(std::min(moves_out_of_book, LEARN_SCORES), search_depth, &depth);
  long long difference = (long long)varkel_rating - opponent_rating;
  difference = std::clamp(difference, -100000LL, 100000LL);
  v = LearnFunction(v, depth, (int)difference, v < 0);
  return varkel_is_white ? v : -v;
}

// Writes share into the record of entry i; 0 when the book no longer holds it.
int LearnInto(int i, float share) {
  int index = BookIndexValue(learn_key[i]);
  long offset;
  // The offset was recorded from this file's index; a different one now
  // means the book was rebuilt, and the records there are not this move's.
  if (BookClusterOffset(book_file, index) != learn_seekto[i]) return 0;
  int count = BookReadCluster(book_file, index, book_buffer, &offset);
  if (count < 1) return 0;
  BOOK_POSITION *r = std::find_if(book_buffer, book_buffer + count, [&](const BOOK_POSITION &p) {
    return p.position == learn_key[i];
  });
  if (r == book_buffer + count) return 0;
  r->learn = std::fabs(r->learn) < NOTHING_LEARNED ? share : (r->learn + share) * 0.5f;
  BookRewriteCluster(book_file, offset, count, book_buffer);
  return 1;
}

// Spreads L over the book moves of the game: the last position where the
// engine had a choice gets all of it, earlier ones proportionally less.
void SpreadOverBookMoves(float L) {
  int k = 0;
  while (k < learn_positions_count && learn_seekto[k] != 0) k++;
  int choices = 0;
  for (int i = 0; i < k; i++) choices += learn_nmoves[i] > 1;
  if (!choices) return;
  int seen = 0;
  for (int i = 0; i < k; i++) {
    seen += learn_nmoves[i] > 1;
    if (learn_seekto[i] < 0) continue;
    float share = L * (float)seen / (float)choices;
    if (!LearnInto(i, share)) return;
  }
}

}  // namespace

int LearnFunction(int sv, int depth, int rating_difference, int trusted_value) {
  int d = std::clamp(depth, 0, LEARN_MAX_DEPTH);
  int r = rating_difference / 200;
  int index = r <= -5 ? 0 : std::min(r, 5) + 5;
  float m = trusted_value ? rating_mult_t[index] : rating_mult_ut[index];
  int s = std::clamp(sv, -LEARN_MAX_SCORE, LEARN_MAX_SCORE);
  return (int)((float)d * m * (float)s);
}

void LearnBook(int search_value, int depth, int lv, int occasion) {
  if (!BookLearnable()) return;
  int kind = occasion == 2 ? result_learning : book_learning;
  if (!(learning & kind)) return;
  if (occasion == 0) {
    if (moves_out_of_book >= 1 && moves_out_of_book <= LEARN_SCORES) {
      book_learn_eval[moves_out_of_book - 1] = search_value;
      book_learn_depth[moves_out_of_book - 1] = depth;
      return;
    }
    if (moves_out_of_book != LEARN_SCORES + 1) return;
  }
  if (moves_out_of_book < 1) return;
  Print(DISPLAY_GENERAL, "LearnBook() executed\n");
  learning &= ~kind;
  if (std::min(moves_out_of_book, LEARN_SCORES) < 2) return;
  SpreadOverBookMoves((float)LearnedValue(search_value, depth, lv) * 0.01f);
}

void LearnRecordBookMove() {
  if (learn_positions_count >= LEARN_POSITIONS_MAX) return;
  learn_seekto[learn_positions_count] = book_learn_seekto;
  learn_key[learn_positions_count] = book_learn_key;
  learn_nmoves[learn_positions_count] = book_learn_nmoves;
  learn_positions_count++;
}

int BookClearLearnedValues(FILE *book) {
  static BOOK_POSITION records[BOOK_CLUSTER_MAX];
  int cleared = 0;
  for (int index = 0; index < BOOK_INDEX_ENTRIES; index++) {
    long offset;
    int count = BookReadCluster(book, index, records, &offset);
    if (!count) continue;
    for (int i = 0; i < count; i++) records[i].learn = 0.0f;
    if (!BookRewriteCluster(book, offset, count, records)) {
      Print(DISPLAY_ALL, "ERROR!  unable to write the book's learned values.\n");
      return -1;
    }
    cleared += count;
  }
  return cleared;
}
