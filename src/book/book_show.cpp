// What the book move choice prints: the candidate tables of "show book", the
// list of book moves, and the summary line passed on to kibitz.
#include <cstring>

#include "board/board.h"
#include "book/book_file.h"
#include "book/candidates.h"
#include "globals.h"
#include "interface/console/console.h"
#include "interface/console/display.h"

namespace {

// Two-character mark of the first of "??", "?", "=", "!", "!!" in status.
const char *MarkColumn(int status) {
  // Single marks are padded with a blank so that the columns after them line up.
  static const char *const marks[] = {"??", "? ", "= ", "! ", "!!"};
  // The lowest set bit wins: a status of 0x0A, both "?" and "!", shows "? ".
  for (int bit = 0; bit < 5; bit++)
    if (status & (1 << bit)) return marks[bit];
  return "  ";
}

// One bit in the accept mask is enough, but any bit in the reject mask overrules it.
bool Accepted(int status) { return (status & book_accept_mask) && !(status & book_reject_mask); }

// A drawn result does not count as a win for either side.
bool SideWon(int status, int wtm) { return status & (wtm ? BOOK_WHITE_WON : BOOK_BLACK_WON); }

// Prints the columns both tables share and leaves the line open; the caller adds its own columns
// and the newline.
void PrintRowStart(TREE *tree, int wtm, const CANDIDATES *c, const CANDIDATE &m) {
  Print(DISPLAY_GENERAL, "%6s", OutputMove(tree, m.move, 1, wtm));
  Print(DISPLAY_GENERAL, "%s", MarkColumn(m.status));
  Print(DISPLAY_GENERAL, "   %6d", m.played);
  Print(DISPLAY_GENERAL, "  %3d", BookPlayedPercent(c, m.played));
  Print(DISPLAY_GENERAL, "%s", DisplayEvaluation(m.evaluation, wtm));
}

}  // namespace

// Picks the mark as MarkColumn does, but without padding, and gives an empty string when there is
// none.
const char *BookMarkText(int status) {
  static const char *const marks[] = {"??", "?", "=", "!", "!!"};
  for (int bit = 0; bit < 5; bit++)
    if (status & (1 << bit)) return marks[bit];
  return "";
}

int BookPlayedPercent(const CANDIDATES *c, int played) {
  // A total of at least 1 avoids a division by zero when nothing was played.
  int64_t total = c->total_played > 1 ? c->total_played : 1;
  // The division truncates, so 1 of 3 shows as 33 and a column may add up to less than 100.
  return (int)(100 * (int64_t)played / total);
}

void BookShowFirstTable(TREE *tree, int wtm, const CANDIDATES *c) {
  Print(DISPLAY_GENERAL, "  after screening, the following moves can be played\n");
  Print(DISPLAY_GENERAL, "  move     played    %%  score    learn    sortv   P%%  P\n");
  for (int i = 0; i < c->count; i++) {
    const CANDIDATE &m = c->list[i];
    PrintRowStart(tree, wtm, c, m);
    Print(DISPLAY_GENERAL, "%9.2f", m.learn * 0.01);
    Print(DISPLAY_GENERAL, " %9.1f", m.value);
    Print(DISPLAY_GENERAL, " %3d", m.percent);
    // A rejected mark always gives "N". Otherwise an accepted mark, a nonzero percentage, a "!" or
    // "!!", or a win for the side to move is enough. With both masks 0, status 0x08 gives "Y",
    // while 0x02 with percent 0 gives "N".
    bool playable =
        Accepted(m.status) ||
        (!(m.status & book_reject_mask) &&
         (m.percent || (m.status & (BOOK_MARK_GOOD | BOOK_MARK_GREAT)) || SideWon(m.status, wtm)));
    Print(DISPLAY_GENERAL, "%s\n", playable ? "  Y" : "  N");
  }
}

void BookShowSecondTable(TREE *tree, int wtm, const CANDIDATES *c, int n) {
  Print(DISPLAY_GENERAL, "  move     played    %%  score     sortv  P%%  P\n");
  // n comes from the caller and is not compared with c->count, so it must not exceed the filled
  // entries.
  for (int i = 0; i < n; i++) {
    const CANDIDATE &m = c->list[i];
    PrintRowStart(tree, wtm, c, m);
    Print(DISPLAY_GENERAL, " %9.1f", m.value);
    Print(DISPLAY_GENERAL, " %3d", m.percent);
    // Narrower than the first table: the percentage and the good marks no longer count, so status
    // 0x08 with both masks 0 gives "N" here.
    bool playable =
        Accepted(m.status) || (!(m.status & book_reject_mask) && SideWon(m.status, wtm));
    Print(DISPLAY_GENERAL, "%s\n", playable ? "  Y" : "  N");
  }
}

// The title has to supply the opening brace, since the list ends with "}".
void BookShowMoves(TREE *tree, int wtm, const char *title, const CANDIDATES *c, int n) {
  Print(DISPLAY_GENERAL, "%s", title);
  for (int i = 0; i < n; i++)
    Print(DISPLAY_GENERAL, "%s%s", i ? ", " : "", OutputMove(tree, c->list[i].move, 1, wtm));
  Print(DISPLAY_GENERAL, "}\n");
}

void BookKibitzText(TREE *tree, int wtm, const CANDIDATES *c) {
  // Emptying the text first keeps an earlier line from surviving when there are no candidates.
  kibitz_text[0] = 0;
  if (!c->count) return;
  // Entries that do not fit whole are left out; the line always ends ")\n".
  const size_t room = sizeof(kibitz_text) - 3;
  size_t used = (size_t)snprintf(kibitz_text, sizeof(kibitz_text), "book moves (");
  for (int i = 0; i < c->count; i++) {
    char entry[64];
    int n = snprintf(entry, sizeof(entry), "%s%s %d%%", i ? ", " : "",
                     OutputMove(tree, c->list[i].move, 1, wtm),
                     BookPlayedPercent(c, c->list[i].played));
    // room holds back three bytes for ")", the newline and the terminator. The list stops at the
    // first entry that does not fit, even if a later one would.
    if (used + (size_t)n > room) break;
    memcpy(kibitz_text + used, entry, (size_t)n + 1);
    used += (size_t)n;
  }
  // Overwrites the terminator left at used by the last entry and writes a new one.
  memcpy(kibitz_text + used, ")\n", 3);
}
