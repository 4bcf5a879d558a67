// Opening, switching and closing the book files.
#include "book/book_open.h"

#include <cstring>

#include "book/book_file.h"
#include "globals.h"
#include "interface/console/console.h"
#include "interface/game_commands.h"

namespace {

// Opens, checks and closes the book files and keeps the shared pointers to them in step. A file
// passes through OpenUnder and then Sound, which gives null for one that is missing or unsound.
// books_file can be the same stream as normal_bs_file, so that stream is closed through
// normal_bs_file and books_file is only set to null. Opening or closing the main book ends in
// BookFileChanged, which drops learning offsets that belonged to the previous file.
FILE *writable_book;  // book_file as it was opened for update, or null

FILE *OpenUnder(const char *name, const char *mode) {
  char path[PATH_SIZE + 16];
  snprintf(path, sizeof(path), "%s/%s", book_path, name);
  return fopen(path, mode);
}

// A file that is not sound is closed and forgotten.
FILE *Sound(FILE *file, const char *name) {
  if (file && BookFileCheck(file, name, 0) != BOOK_SOUND) {
    fclose(file);
    return nullptr;
  }
  return file;
}

// book.bin for update, else read-only (learning is then off); with messages.
void OpenMainBook() {
  // "rb+" fails on a missing or write-protected file instead of creating one; writable_book then
  // stays null through the read-only attempt.
  writable_book = book_file = OpenUnder("book.bin", "rb+");
  if (!book_file) {
    book_file = OpenUnder("book.bin", "rb");
    if (book_file) {
      Print(DISPLAY_GENERAL, "unable to open book file [%s/book.bin] for \"write\".\n", book_path);
      Print(DISPLAY_GENERAL, "learning is disabled\n");
    } else {
      Print(DISPLAY_GENERAL, "unable to open book file [%s/book.bin].\n", book_path);
      Print(DISPLAY_GENERAL, "book is disabled\n");
    }
  }
  book_file = Sound(book_file, "book.bin");
  // Sound has closed the rejected file, so the second pointer to it must go as well.
  if (!book_file) writable_book = nullptr;
  BookFileChanged();
}

void OpenPercentageBook() {
  books_file = normal_bs_file = Sound(OpenUnder("books.bin", "rb"), "books.bin");
  if (!books_file) Print(DISPLAY_GENERAL, "unable to open book file [%s/books.bin].\n", book_path);
}

void Close(FILE **file) {
  if (*file) fclose(*file);
  *file = nullptr;
}

void CloseMainBook() {
  Close(&book_file);
  writable_book = nullptr;
  BookFileChanged();
}

}  // namespace

void BookFileChanged() {
  learn_positions_count = 0;
  memset(learn_seekto, 0, sizeof(learn_seekto));
  book_learn_seekto = -1;
}

// The null test is needed because the two pointers are also equal when no book is open.
int BookLearnable() { return book_file && book_file == writable_book; }

void BookOpenAtStartUp() {
  OpenMainBook();
  OpenPercentageBook();
  computer_bs_file = OpenUnder("bookc.bin", "rb");
  if (computer_bs_file)
    Print(DISPLAY_GENERAL, "found computer opening book file [%s/bookc.bin].\n", book_path);
  computer_bs_file = Sound(computer_bs_file, "bookc.bin");
  // Soundness was settled in OpenMainBook, so this second check is there for the version word.
  if (book_file && BookFileCheck(book_file, "book.bin", 1) == BOOK_TOO_OLD) {
    CloseMainBook();
    Close(&normal_bs_file);
    books_file = nullptr;
  }
}

int BookOn() {
  if (book_file) return 1;
  OpenMainBook();
  if (!normal_bs_file) OpenPercentageBook();
  books_file = normal_bs_file;
  if (book_file) Print(DISPLAY_ALL, "book file enabled.\n");
  return book_file != nullptr;
}

void BookOff() {
  // books_file is one of the others (or a special player's, closed there).
  CloseSpecialPlayerBook();
  CloseMainBook();
  Close(&normal_bs_file);
  Close(&computer_bs_file);
  books_file = nullptr;
  Print(DISPLAY_ALL, "book file disabled.\n");
}

int BookReplaceMain(FILE *file, const char *name) {
  if (BookFileCheck(file, name, 1) != BOOK_SOUND) {
    // The function owns file from the call on: it is closed here on failure and becomes book_file
    // on success.
    fclose(file);
    return 0;
  }
  // The old book is closed only after the new one has passed the check.
  CloseMainBook();
  // Setting both pointers makes BookLearnable return 1, so file has to be open for update.
  writable_book = book_file = file;
  return 1;
}
