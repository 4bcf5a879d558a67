// The test-suite runner: the two suite formats, the search of each position
// and its verdict, the banner and the summary.
#include "tools/test_suite.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "board/board.h"
#include "globals.h"
#include "interface/console/console.h"
#include "interface/console/display.h"
#include "interface/file_commands.h"
#include "interface/option.h"
#include "search/search.h"
#include "search/start.h"

namespace {

constexpr int kMaxSolutions = (int)std::size(solutions);

// Reads the next line of file into line: the newline removed, a carriage
// return turned into a blank. 1 for a line, 0 at the end of the file, -1 for a
// line too long for the buffer (its first part is kept, the rest skipped).
int ReadSuiteLine(FILE *file, char *line, int size) {
  if (!fgets(line, size, file)) return 0;
  size_t length = strlen(line);
  int status = 1;
  if (length && line[length - 1] == '\n') {
    line[--length] = '\0';
  } else if (!feof(file)) {
    int c;
    while ((c = fgetc(file)) != EOF && c != '\n') {
    }
    status = -1;
  }
  for (char *c = line; *c; c++)
    if (*c == '\r') *c = ' ';
  return status;
}

void ReportLongLine(int number) {
  Print(DISPLAY_ALL, "Error line %d is longer than %d characters, skipped\n", number,
        BUFFER_SIZE - 2);
}

// Keeps the book out of the suite's searches and puts it back afterwards. A
// book that a suite command opened meanwhile stays; the saved one is closed.
class BookOff {
 public:
  BookOff() : book_(book_file), books_(books_file) { book_file = books_file = nullptr; }
  ~BookOff() {
    Restore(&book_file, book_);
    Restore(&books_file, books_);
  }

 private:
  static void Restore(FILE **handle, FILE *saved) {
    if (*handle && saved && *handle != saved) fclose(saved);
    if (!*handle) *handle = saved;
  }
  FILE *book_;
  FILE *books_;
};

// Publishes the solution words as moves of the side to move in solutions;
// a word that is no legal move gets the parser's message and a board.
void ReadSolutions(TREE *tree, const std::vector<std::string> &words, int type) {
  number_of_solutions = 0;
  solution_type = type;
  std::string ignored;
  Print(DISPLAY_ALL, "solution ");
  for (const std::string &word : words) {
    if (number_of_solutions == kMaxSolutions) {
      ignored += " " + word;
      continue;
    }
    char text[ARG_SIZE];
    snprintf(text, sizeof(text), "%s", word.c_str());
    const int move = InputMove(tree, text, 0, wtm, 0, 0);
    if (!move) {
      DisplayChessBoard(stdout, tree->pos);
      continue;
    }
    solutions[number_of_solutions++] = move;
    Print(DISPLAY_ALL, "%d. %s%s", number_of_solutions, OutputMove(tree, move, 0, wtm),
          type ? "? " : "  ");
  }
  Print(DISPLAY_ALL, "\n");
  if (!ignored.empty())
    Print(DISPLAY_ALL, "Error more than %d solution moves, ignored:%s\n", kMaxSolutions,
          ignored.c_str());
}

// Searches the position as the engine's own move and judges the move chosen.
void SearchAndJudge(TREE *tree, SUITE_TOTALS *totals) {
  SearchTestPosition();
  totals->nodes += tree->nodes_searched;
  totals->depth_sum += iteration_depth;
  totals->time += end_time - start_time;
  const int chosen = tree->pv[0].pathl ? tree->pv[0].path[1] : 0;
  bool listed = false;
  for (int i = 0; i < number_of_solutions; i++) listed |= solutions[i] == chosen;
  if (solution_type ? !listed : listed) {
    totals->right++;
    Print(DISPLAY_ALL, "----------------------> solution correct (%d/%d).\n", totals->right,
          totals->right + totals->wrong);
  } else {
    totals->wrong++;
    Print(DISPLAY_ALL, "----------------------> solution incorrect (%d/%d).\n", totals->right,
          totals->right + totals->wrong);
  }
}

// Runs the line format from its first line (already in line) to the end of
// the file or an "end" line. Lines other than title/solution are commands.
void RunLineFormat(FILE *file, char *line, int status, TREE *tree, SUITE_TOTALS *totals) {
  for (int number = 1; status; status = ReadSuiteLine(file, line, BUFFER_SIZE), number++) {
    if (status < 0) {
      ReportLongLine(number);
      continue;
    }
    std::vector<std::string> words = SplitWords(line, " ;");
    if (words.empty()) continue;
    const std::string first = words[0];
    words.erase(words.begin());
    if (first == "end") break;
    if (first == "title") {
      SuiteBanner(words);
    } else if (first == "solution") {
      const int type = SolutionMarks(&words);
      ReadSolutions(tree, words, type);
      SearchAndJudge(tree, totals);
    } else if (first[0] == '!' || line[strspn(line, " \t")] == '!') {
      Print(DISPLAY_ALL, "Error shell lines are not run from a suite file: %s\n", line);
    } else {
      snprintf(buffer, sizeof(buffer), "%s", line);
      Option(tree);
    }
  }
}

// Sets the record's position up; false when it was refused (the set-up then
// fell back to another position).
bool SetUpRecord(TREE *tree, const SUITE_RECORD &record) {
  const char *words[4] = {"", "", "", ""};
  for (size_t i = 0; i < record.fen.size(); i++) words[i] = record.fen[i].c_str();
  SetBoard(tree, (int)record.fen.size(), words, 0);
  signed char expected[64];
  ParseFenPlacement(words[0], expected);
  return memcmp(tree->pos.board, expected, sizeof(expected)) == 0 && wtm == (record.fen[1] == "w");
}

int suite_running = 0;  // a suite's command may not start another suite

}  // namespace

void SearchTestPosition() { SearchGamePosition({.wtm = wtm, .fresh_tables = true}); }

void Test(const char *filename) {
  if (suite_running) {
    Print(DISPLAY_ALL, "Error a test suite cannot start another one: test %s refused\n", filename);
    return;
  }
  if (RefusedAsRunRecord(filename)) {
    early_exit = 99;
    return;
  }
  FILE *file = fopen(filename, "r");
  if (!file) {
    printf("file %s does not exist.\n", filename);
    early_exit = 99;
    return;
  }
  Print(DISPLAY_ALL, "\n");
  char line[BUFFER_SIZE];
  const int status = ReadSuiteLine(file, line, sizeof(line));
  // The line format starts with a title line; anything else is read as EPD
  // data (an EPD record whose id text holds "title" is still data).
  const std::vector<std::string> first = SplitWords(line, " ;");
  if (!status || first.empty() || first[0] != "title") {
    fclose(file);
    TestEPD(filename);
    return;
  }
  suite_running = 1;
  {
    BookOff book_off;
    SUITE_TOTALS totals;
    RunLineFormat(file, line, status, block[0], &totals);
    SuiteSummary(totals);
  }
  suite_running = 0;
  early_exit = 99;
  fclose(file);
}

void TestEPD(const char *filename) {
  FILE *file = fopen(filename, "r");
  if (!file) {
    printf("file %s does not exist.\n", filename);
    early_exit = 99;
    return;
  }
  TREE *tree = block[0];
  BookOff book_off;
  SUITE_TOTALS totals;
  char line[BUFFER_SIZE];
  int status;
  for (int number = 1; (status = ReadSuiteLine(file, line, sizeof(line))); number++) {
    if (status < 0) {
      ReportLongLine(number);
      continue;
    }
    SUITE_RECORD record;
    if (const char *error = ParseEPDRecord(line, &record)) {
      Print(DISPLAY_ALL, "Error %s, input string follows\n%s\n", error, line);
      continue;
    }
    if (record.has_id) SuiteBanner({record.title});
    if (!SetUpRecord(tree, record)) {
      Print(DISPLAY_ALL, "Error illegal position, input string follows\n%s\n", line);
      continue;
    }
    ReadSolutions(tree, record.moves, record.type);
    SearchAndJudge(tree, &totals);
  }
  SuiteSummary(totals);
  early_exit = 99;
  fclose(file);
}
