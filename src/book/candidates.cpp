// The book move choice's candidate list: lookup in both books, screening,
// sort values, selection by marks and width, and the weighted draw.
#include "book/candidates.h"

#include <algorithm>
#include <cmath>

#include "board/board.h"
#include "book/book.h"
#include "book/book_file.h"
#include "eval/evaluate.h"
#include "globals.h"
#include "interface/console/console.h"
#include "search/search.h"

namespace {

// Turns the opening-book records of the current position into a weighted random choice of one root
// move. BookCandidates fills a CANDIDATES list by making each root move and looking its key up in
// both books; the later steps mark, value, sort and shorten that same list in place, and BookDraw
// returns an index into it. The percentage book is read first and copied to percent_list, because
// both books are read through the shared book_buffer. Order matters: screening sets the marks and
// values that sorting, selection and the draw rely on.
constexpr int UNMARKED_BONUS = 4000;  // neither "?" nor "??", when some move has "!"
constexpr int GOOD_BONUS = 8000;      // "!" or "!!" on top of that
constexpr int LEARN_BAD = -79;        // learned centipawns below this mark a move "?"
constexpr int LEARN_GOOD = 99;        // and above this "!"
constexpr int MIN_EVAL_SPAN = 50;

// The percentage-book records of the root moves.
BOOK_POSITION percent_list[MAX_ROOT_MOVES];
int percent_count;

int FindKey(const BOOK_POSITION *records, int count, BITBOARD key) {
  for (int i = 0; i < count; i++)
    if (records[i].position == key) return i;
  return -1;
}

bool Doubtful(int status) { return status & (BOOK_MARK_BLUNDER | BOOK_MARK_BAD); }
bool Good(int status) { return status & (BOOK_MARK_GOOD | BOOK_MARK_GREAT); }

// Learned pawns from White's side as centipawns from the mover's side.
int LearnCentipawns(float learn, int wtm) {
  double cp = std::clamp((double)learn * 100.0, -1e8, 1e8);
  return wtm ? (int)cp : -(int)cp;
}

// Makes each root move at ply 1 and calls visit(move, key) with it made; 0
// (with the position restored) when a move leads to a repetition or to the
// fifty-move limit.
template <class VISIT>
int ForEachRootMove(TREE *tree, int wtm, VISIT visit) {
  for (int i = 0; i < n_root_moves; i++) {
    int move = root_moves[i].move;
    BITBOARD before = tree->pos.hash_key;
    MakeMove(tree, 1, move, wtm);
    int repeats = RepetitionCheckBook(tree, 2, !wtm);
    // visit sees the board after the move, which MakeCandidate relies on for its evaluation. Moves
    // visited before a repetition is met have already had their effect, so a caller must discard
    // partial results on 0.
    if (!repeats) visit(move, BookKey(before, tree->pos.hash_key, wtm));
    UnmakeMove(tree, 1, move, wtm);
    if (repeats) return 0;
  }
  return 1;
}

// The percentage-book records of the root moves.
int CollectPercentages(TREE *tree, int wtm) {
  percent_count = 0;
  if (!books_file) return 1;
  long offset;
  int count = BookReadCluster(books_file, BookIndexValue(tree->pos.hash_key), book_buffer, &offset);
  if (!count) return 1;
  return ForEachRootMove(tree, wtm, [&](int, BITBOARD key) {
    int found = FindKey(book_buffer, count, key);
    if (found >= 0) percent_list[percent_count++] = book_buffer[found];
  });
}

// Moves that only the percentage book has join the cluster, played 0 times.
int AddPercentageOnlyMoves(int count) {
  for (int i = 0; i < percent_count && count < BOOK_CLUSTER_MAX; i++) {
    const BOOK_POSITION &p = percent_list[i];
    if (FindKey(book_buffer, count, p.position) >= 0) continue;
    // In the percentage book the played field holds a percentage, not a count, so it is cleared
    // here while the status bits stay.
    book_buffer[count++] = {p.position, p.status_played & ~BOOK_PLAYED_MASK, p.learn};
  }
  return count;
}

CANDIDATE MakeCandidate(TREE *tree, int wtm, int move, BITBOARD key, const BOOK_POSITION &r) {
  CANDIDATE c;
  c.move = move;
  c.key = key;
  c.status = BookStatus(r.status_played);
  c.played = BookPlayed(r.status_played) + (puzzling ? 1 : 0);
  c.learn = LearnCentipawns(r.learn, wtm);
  int material = tree->pos.material_evaluation;
  // Subtracting the material balance, with its sign turned for Black, leaves the positional part:
  // 130 for Black with a balance of -100 gives 30.
  c.evaluation = Evaluate(tree, 2, wtm, -99999, 99999) - (wtm ? material : -material);
  c.percent = 0;
  c.value = 0;
  int p = FindKey(percent_list, percent_count, key);
  if (p >= 0) {
    c.status |= BookStatus(percent_list[p].status_played);
    c.percent = BookPlayed(percent_list[p].status_played);
  }
  return c;
}

template <class KEEP>
void Keep(CANDIDATES *c, KEEP keep) {
  int n = 0;
  for (int i = 0; i < c->count; i++)
    if (keep(c->list[i])) c->list[n++] = c->list[i];
  c->count = n;
}

void MarkDoubtful(CANDIDATES *c, int wtm, int maxp) {
  int won = wtm ? BOOK_WHITE_WON : BOOK_BLACK_WON;
  for (int i = 0; i < c->count; i++) {
    CANDIDATE &m = c->list[i];
    // A percentage or an existing "!" or "!!" exempts a move from the new "?". Otherwise one
    // reason is enough: a bad learned value, no recorded win for the mover, or, with book_random
    // set, too few games. At maxp 100 that means fewer than 10; below maxp 10 the limit is 0.
    bool protect = m.percent || Good(m.status);
    if (!protect &&
        (m.learn < LEARN_BAD || !(m.status & won) || (book_random && m.played < maxp / 10)))
      m.status |= BOOK_MARK_BAD;
    // Runs after the "?" test, so an unprotected move learned at 120 but without a recorded win
    // stays "?" and gets no "!".
    if (m.learn > LEARN_GOOD && !Doubtful(m.status)) m.status |= BOOK_MARK_GOOD;
    if (m.percent) m.status |= BOOK_MARK_GOOD;
  }
}

void SortValues(CANDIDATES *c, int maxp) {
  int minL = 999999, maxL = -999999, minE = 999999, maxE = -999999;
  for (int i = 0; i < c->count; i++) {
    const CANDIDATE &m = c->list[i];
    if (m.status & BOOK_MARK_BAD) continue;
    minL = std::min(minL, m.learn);
    maxL = std::max(maxL, m.learn);
    minE = std::min(minE, m.evaluation);
    maxE = std::max(maxE, m.evaluation);
    maxp = std::max(maxp, m.played);
  }
  bool any_good = false;
  for (int i = 0; i < c->count; i++) {
    CANDIDATE &m = c->list[i];
    // The + 1 avoids a division by zero when no move was played; 49 games at maxp 99 give 490
    // times the weight, plus 1.
    m.value = 1.0f + 1000.0f * book_weight_freq * (float)m.played / (float)(maxp + 1);
    if (minL < maxL)
      m.value += 1000.0f * book_weight_learn * (float)(m.learn - minL) / (float)(maxL - minL);
    if (minE < maxE)
      m.value += 1000.0f * book_weight_eval * (float)(m.evaluation - minE) /
                 (float)std::max(maxE - minE, MIN_EVAL_SPAN);
    any_good |= Good(m.status);
  }
  if (!any_good) return;
  for (int i = 0; i < c->count; i++) {
    CANDIDATE &m = c->list[i];
    // Once some move is good, a "!" move gains 12000 in all, an unmarked one 4000 and a "?" move
    // nothing; "!" together with "?" gains 8000.
    if (Good(m.status)) m.value += GOOD_BONUS;
    if (!Doubtful(m.status)) m.value += UNMARKED_BONUS;
  }
}

}  // namespace

int BookCandidates(TREE *tree, int wtm, CANDIDATES *c) {
  c->count = 0;
  c->total_played = 0;
  if (!CollectPercentages(tree, wtm) || !book_file) return 0;
  long offset;
  int count = BookReadCluster(book_file, BookIndexValue(tree->pos.hash_key), book_buffer, &offset);
  book_learn_seekto = (int)offset;
  if (!count && !percent_count) return 0;
  count = AddPercentageOnlyMoves(count);
  int whole = ForEachRootMove(tree, wtm, [&](int move, BITBOARD key) {
    int found = FindKey(book_buffer, count, key);
    if (found < 0) return;
    CANDIDATE m = MakeCandidate(tree, wtm, move, key, book_buffer[found]);
    c->list[c->count++] = m;
    c->total_played += m.played;
  });
  if (!whole) c->count = 0;
  // Counted before the list is narrowed; learning treats the position as a real choice when this
  // is above 1.
  book_learn_nmoves = c->count;
  return c->count > 0;
}

void BookScreen(CANDIDATES *c, int wtm) {
  int maxp = -999999;
  for (int i = 0; i < c->count; i++)
    if (!(c->list[i].status & BOOK_MARK_BAD)) maxp = std::max(maxp, c->list[i].played);
  MarkDoubtful(c, wtm, maxp);
  SortValues(c, maxp);
}

void BookOrder(CANDIDATES *c) {
  // An exchange sort keeps equal candidates in their root-list order.
  for (bool sorted = false; !sorted;) {
    sorted = true;
    for (int i = 0; i + 1 < c->count; i++) {
      CANDIDATE &a = c->list[i], &b = c->list[i + 1];
      if (a.percent < b.percent || (a.percent == b.percent && a.value < b.value)) {
        std::swap(a, b);
        sorted = false;
      }
    }
  }
}

void BookFirstSelection(CANDIDATES *c) {
  bool percentage_mode = false;
  for (int i = 0; i < c->count; i++) percentage_mode |= c->list[i].percent != 0;
  if (percentage_mode)
    Keep(c, [](const CANDIDATE &m) { return m.percent != 0; });
  else
    Keep(c, [](const CANDIDATE &m) { return !Doubtful(m.status); });
  for (int i = 0; i < c->count; i++) c->list[i].value = std::trunc(c->list[i].value);
}

int BookTiers(CANDIDATES *c) {
  struct TIER {
    int bits;
    int forced;
  };
  const TIER tiers[] = {{BOOK_MARK_GREAT, 1}, {BOOK_MARK_GOOD, 1}, {BOOK_MARK_EVEN, 0}};
  for (const TIER &t : tiers) {
    if (!(book_accept_mask & t.bits)) continue;
    int bits = t.bits;
    if (std::none_of(c->list, c->list + c->count,
                     [&](const CANDIDATE &m) { return m.status & bits; }))
      continue;
    Keep(c, [&](const CANDIDATE &m) { return m.status & bits; });
    return t.forced;
  }
  auto accepted = [](const CANDIDATE &m) { return (m.status & book_accept_mask) != 0; };
  // When no move carries an accepted mark the list is left as it was, not emptied.
  if (std::any_of(c->list, c->list + c->count, accepted)) Keep(c, accepted);
  return 0;
}

int BookWidth(const CANDIDATES *c) {
  int good = 0;
  for (int i = 0; i < c->count; i++) good += (c->list[i].status & BOOK_MARK_GOOD) != 0;
  // Moves marked "!" widen the choice beyond the setting: 5 candidates, width 2 and 3 such moves
  // give 3. An empty list still gives 1.
  int n = std::max(std::min(c->count, book_selection_width), good);
  return std::clamp(n, 1, std::max(c->count, 1));
}

// Solves for values that make each percentage its share of the final sum: one move at 60 beside
// others worth 400 gets 0.6 * 400 / 0.4 = 600, which is 60 percent of 1000.
void BookPercentages(CANDIDATES *c, int n) {
  float total = 0;
  int64_t tp = 0;
  for (int i = 0; i < n; i++) {
    if (!c->list[i].percent) total += c->list[i].value;
    tp += c->list[i].percent;
  }
  if (std::fabs(total) < 0.0001f) total = 1000;
  // Keeps the divisor at 0.01 or more: 60 and 40 sum to 100, count as 99, and still come out 3 to
  // 2.
  tp = std::min<int64_t>(tp, 99);
  for (int i = 0; i < n; i++)
    if (c->list[i].percent)
      c->list[i].value = (float)(c->list[i].percent * 0.01 * total / (1 - tp * 0.01));
}

int BookDraw(const CANDIDATES *c, int n) {
  unsigned r = Random32();
  for (unsigned extra = (ReadClock() / 100) % 13; extra; extra--) r = Random32();
  // Weights are whole numbers in 64 bits: a "!" move's squared value alone
  // exceeds what an int holds once the weights are raised.
  bool by_percent = c->list[0].percent != 0;
  uint64_t weight[MAX_ROOT_MOVES], total = 0;
  for (int i = 0; i < n; i++) {
    double v = std::max(0.0, (double)c->list[i].value);
    // Percentage values are already shares and stay linear; others are squared, so 2000 beats 1000
    // four to one. The cap keeps the sum of 256 weights, at most 2.56e18, within 64 bits.
    weight[i] = (uint64_t)std::min(by_percent ? v : v * v, 1e16);
    total += weight[i];
  }
  // If all weights are 0 the modulo would divide by zero; with 1 here x is 0, no weight exceeds
  // it, and the last index is returned.
  total = std::max<uint64_t>(total, 1);
  // 64 random bits: r mod total is then even for totals near 2^32.
  uint64_t x = ((uint64_t)r << 32 | Random32()) % total;
  for (int i = 0; i < n; i++) {
    if (x < weight[i]) return i;
    x -= weight[i];
  }
  return n - 1;
}
