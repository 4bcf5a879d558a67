// The book command and its sub-commands.
#include "book/bookup.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "book/book_file.h"
#include "book/book_open.h"
#include "globals.h"
#include "interface/commands.h"
#include "interface/console/console.h"

namespace {

// A whole-number argument, bounded to the range of an int.
int IntArgument(const char *text) {
  // strtoll stops at the first character that is no digit and gives 0 when there are none: "12x"
  // reads as 12, "abc" as 0. It saturates on very long numbers, so the bounds below still hold:
  // 3000000000 becomes 2147483647.
  long long value = strtoll(text, nullptr, 10);
  return value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : (int)value;
}

// Each call replaces the named mask instead of adding to it, and keeps the two masks free of
// common bits.
void BookMaskCommand(int nargs, char *args[]) {
  const char *usage = "usage:  book mask accept|reject value\n";
  if (nargs < 4) {
    Print(DISPLAY_ALL, "%s", usage);
  } else if (!strcmp(args[2], "accept")) {
    book_accept_mask = BookMask(args[3]);
    // The latest command wins: after "reject ?", an "accept ?" sets 0x02 here and clears it from
    // the reject mask.
    book_reject_mask &= ~book_accept_mask;
  } else if (!strcmp(args[2], "reject")) {
    book_reject_mask = BookMask(args[3]);
    book_accept_mask &= ~book_reject_mask;
  } else {
    Print(DISPLAY_ALL, "%s", usage);
  }
}

// Sets value from args[2]; false (after the usage line) when it is missing.
bool IntSetting(int nargs, char *args[], const char *usage, int *value) {
  // On a missing argument the setting keeps its old value, and the false result makes the caller
  // return without its confirmation.
  if (nargs < 3) {
    Print(DISPLAY_ALL, "%s", usage);
    return false;
  }
  *value = IntArgument(args[2]);
  return true;
}

void BookRandomCommand(int nargs, char *args[]) {
  if (!IntSetting(nargs, args, "usage:  book random <n>\n", &book_random)) return;
  if (book_random == 0)
    Print(DISPLAY_ALL, "play best book line after search.\n");
  else if (book_random == 1)
    Print(DISPLAY_ALL, "choose from book moves randomly (using weights.)\n");
  else
    Print(DISPLAY_ALL, "valid options are 0-1.\n");
}

void BookTriggerCommand(int nargs, char *args[]) {
  if (!IntSetting(nargs, args, "usage:  book trigger <n>\n", &book_search_trigger)) return;
  Print(DISPLAY_ALL, "search book moves if the most popular was not played\n");
  Print(DISPLAY_ALL, "at least %d times.\n", book_search_trigger);
}

void BookWidthCommand(int nargs, char *args[]) {
  if (!IntSetting(nargs, args, "usage:  book width <n>\n", &book_selection_width)) return;
  Print(DISPLAY_ALL, "choose from %d best moves.\n", book_selection_width);
}

// The book command's words: the raw line split at blanks, tabs and ";" only,
// so that a file name keeps its "/" and "=".
void BookWords() { nargs = ReadParse(buffer, args, " \t;"); }

}  // namespace

int BookMask(const char *flags) {
  struct MARK {
    const char *text;
    int bit;
  };
  // Doubled marks first, so that "??" is one mark and not two.
  const MARK marks[] = {{"??", BOOK_MARK_BLUNDER},
                        {"!!", BOOK_MARK_GREAT},
                        {"?", BOOK_MARK_BAD},
                        {"!", BOOK_MARK_GOOD},
                        {"=", BOOK_MARK_EVEN}};
  int mask = 0;
  for (const char *p = flags; *p;) {
    int length = 1;
    for (const MARK &m : marks) {
      size_t n = strlen(m.text);
      // strncmp stops at the terminator, so testing a two-character mark against the last
      // character does not read past the string.
      if (!strncmp(p, m.text, n)) {
        mask |= m.bit;
        // A doubled mark moves p by two, so its second half is not counted again as a single mark.
        length = (int)n;
        break;
      }
    }
    p += length;
  }
  return mask;
}

void BookUp(TREE *tree, int nwords, char *words[]) {
  // A missing second word becomes an empty string, which matches no sub-command and ends at the
  // usage line.
  const char *word = nwords > 1 ? words[1] : "";
  if (!strcmp(word, "create")) {
    // Four words are the least: the book file, "create", the PGN file and maxply.
    if (nwords < 4) {
      Print(DISPLAY_ALL, "usage:  <binfile> create <pgn-filename> ");
      Print(DISPLAY_ALL, "maxply [minplay] [win/lose %%]\n");
      return;
    }
    // The whole word list is passed on, because words[0] names the book file to build.
    BookCreate(tree, nwords, words);
  } else if (!strcmp(word, "off")) {
    BookOff();
  } else if (!strcmp(word, "on")) {
    BookOn();
  } else if (!strcmp(word, "mask")) {
    BookMaskCommand(nwords, words);
  } else if (!strcmp(word, "random")) {
    BookRandomCommand(nwords, words);
  } else if (!strcmp(word, "trigger")) {
    BookTriggerCommand(nwords, words);
  } else if (!strcmp(word, "width")) {
    BookWidthCommand(nwords, words);
  } else {
    Print(DISPLAY_ALL, "usage:  book [option] [filename] [maxply] [minplay]\n");
  }
}

int CmdBook(TREE *tree) {
  // Must come first: it refills the global nargs and args that the next line hands to BookUp.
  BookWords();
  BookUp(tree, nargs, args);
  // The result is 1 even when BookUp only printed a usage line.
  return 1;
}

// A line whose second word is "create" (books create ..., say).
int CmdBookCreate(TREE *tree) { return CmdBook(tree); }
