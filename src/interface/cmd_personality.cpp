// The "personality" command: lists the table, sets one row, and saves all
// rows to or loads them from a personality file.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "eval/evaluate.h"
#include "globals.h"
#include "interface/commands.h"
#include "interface/console/console.h"
#include "interface/option.h"
#include "interface/personality.h"

namespace {

constexpr int MAX_LOAD_NESTING = 8;  // personality files that load one another
int silent;                          // a file loads: no old/new echo
int load_nesting;

// The file name with ".cpf" appended unless it already holds it.
std::string PersonalityFileName(const char *name) {
  std::string file = name;
  if (!strstr(name, ".cpf")) file += ".cpf";
  return file;
}

// Every value of a row lies within the score range: no term is worth more
// than a mate, and the king-safety table's products of two rows still fit.
constexpr int MAX_TERM_VALUE = 32767;
constexpr int SKILL_ROW = 24;

// Reads the count values of a row into values; false (with a message) when
// one lies outside the row's range.
bool ReadRowValues(int row, const personality_term &t, int count, int *values) {
  const int low = row == SKILL_ROW ? 1 : -MAX_TERM_VALUE;
  const int high = row == SKILL_ROW ? 100 : MAX_TERM_VALUE;
  for (int i = 0; i < count; i++)
    if (!NumberArgument(args[i + 2], t.description, low, high, &values[i])) return false;
  return true;
}

// The row a word names: a number of a row that has a value, else -1.
int RowNamed(const char *word) {
  const size_t digits = strspn(word, "0123456789");
  if (digits == 0 || word[digits]) return -1;
  const long long row = strtoll(word, nullptr, 10);  // saturates: a long number is no row
  return row < PERSONALITY_ROWS && personality_packet[row].value ? static_cast<int>(row) : -1;
}

void SetRow(const char *row_text) {
  const int n = RowNamed(row_text);
  if (n < 0) {
    Print(DISPLAY_ALL, "ERROR.  evaluation term %s is not defined\n", row_text);
    return;
  }
  const personality_term *t = &personality_packet[n];
  const int count = nargs - 2;
  std::vector<int> values(t->size ? t->size : 1);
  if (t->size == 0) {
    if (count != 1) {
      printf("this eval term requires exactly 1 value.\n");
      return;
    }
    if (!ReadRowValues(n, *t, 1, values.data())) return;
    if (!silent)
      Print(DISPLAY_GENERAL, "%-37s old:%d  new:%d\n", t->description, *t->value, values[0]);
    *t->value = values[0];
  } else {
    if (count != t->size) {
      printf("this eval term (%s [%d]) requires exactly %d values, found %d.\n", t->description, n,
             t->size, count);
      return;
    }
    if (!ReadRowValues(n, *t, count, values.data())) return;
    for (int i = 0; i < t->size; i++) t->value[i] = values[i];
  }
  InitializeKingSafety();
}

void Save(const char *name) {
  const std::string file = PersonalityFileName(name);
  FILE *out = fopen(file.c_str(), "w");
  if (!out) {
    printf("ERROR.  Unable to open %s for writing\n", name);
    return;
  }
  printf("saving to file \"%s\"\n", file.c_str());
  fprintf(out, "# Varkel v%s personality file\n", version);
  for (int row = 0; row < PERSONALITY_ROWS; row++) {
    const personality_term &t = personality_packet[row];
    if (!t.description || !t.value) continue;
    if (t.size > 1) {
      fprintf(out, "personality %3d ", row);
      for (int i = 0; i < t.size; i++) fprintf(out, "%d ", t.value[i]);
      fprintf(out, "\n");
    } else {
      fprintf(out, "personality %3d %7d\n", row, *t.value);
    }
  }
  fprintf(out, "exit\n");
  fclose(out);
}

// Reads the next line of file into line (BUFFER_SIZE bytes), without its
// newline; a carriage return becomes a blank and "->" starts a remark that is
// cut off. A line too long for the buffer is skipped whole. False at the end.
bool ReadFileLine(FILE *file, char *line) {
  while (fgets(line, BUFFER_SIZE, file)) {
    char *nl = strchr(line, '\n');
    if (!nl && !feof(file)) {
      int c;
      while ((c = fgetc(file)) != EOF && c != '\n') {
      }
      Print(DISPLAY_ALL, "ERROR.  personality file line longer than %d characters ignored\n",
            BUFFER_SIZE - 2);
      continue;
    }
    if (nl) *nl = 0;
    char *remark = strstr(line, "->");
    if (remark) *remark = 0;
    for (char *cr = strchr(line, '\r'); cr; cr = strchr(cr, '\r')) *cr = ' ';
    return true;
  }
  return false;
}

// The file's closing "exit" (any word the interpreter reads as "exit") ends
// this file only: it is not run, so the file that holds the load line and
// lines already read from standard input are not touched.
bool EndsPersonalityFile(const char *line) {
  nargs = ReadParse(line, args, " \t;=");
  if (nargs == 0) return false;
  const int index = OptionFind();
  return index >= 0 && option_table[index].handler == CmdExit;
}

void Load(TREE *tree, const char *name) {
  const std::string file = PersonalityFileName(name);
  Print(DISPLAY_GENERAL, "Loading personality file %s\n", file.c_str());
  if (load_nesting >= MAX_LOAD_NESTING) {
    Print(DISPLAY_ALL, "ERROR.  personality files nested more than %d deep\n", MAX_LOAD_NESTING);
    return;
  }
  FILE *in = fopen(file.c_str(), "r");
  if (!in) return;
  const int was_silent = silent;
  silent = 1;
  load_nesting++;
  while (ReadFileLine(in, buffer) && !EndsPersonalityFile(buffer)) Option(tree);
  load_nesting--;
  silent = was_silent;
  fclose(in);
}

}  // namespace

int CmdPersonality(TREE *tree) {
  if (nargs == 2 && !strcmp(args[1], "list")) {
    PersonalityList();
  } else if (nargs >= 3 && !strcmp(args[1], "load")) {
    const std::string name = args[2];
    Load(tree, name.c_str());
  } else if (nargs == 3 && !strcmp(args[1], "save")) {
    Save(args[2]);
  } else if (nargs < 2 || !strcmp(args[1], "load") || !strcmp(args[1], "save")) {
    printf("usage:  personality list|load <file>|save <file>|<row> <values>\n");
  } else {
    SetRow(args[1]);
  }
  return COMMAND_DONE;
}
