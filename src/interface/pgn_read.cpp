// The PGN token reader and the move readers built on it.
//
// Lines are cut into words at blanks and tabs; "{", "}", "(" and ")" are words
// of their own wherever they stand, so "e4{good}" still yields e4. A comment
// or variation is a group: its marks are counted, a closing mark without an
// opening one is ignored, and inside a brace comment only braces count.
#include "interface/pgn_read.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "board/board.h"
#include "globals.h"
#include "interface/console/console.h"
#include "interface/game_commands.h"

namespace {

constexpr int ANALYSIS_MOVE_SIZE = 65;  // a move found in a group: 64 characters
constexpr int MAX_GROUP_LINES = 99;     // further lines a group may span

char input_buffer[BUFFER_SIZE];  // the current line
size_t position;                 // its first unread character
int data;                        // 1 while the current line may hold more words
int line_pending;                // the current line is new and not yet looked at
int lines_read;

int IsBlank(char c) { return c == ' ' || c == '\t'; }
int IsMark(char c) { return c == '{' || c == '}' || c == '(' || c == ')'; }

// Reads the next line into input_buffer; 0 at the end of the input. Standard
// input is read through the console, which keeps lines already typed ahead.
int NextLine(FILE *input) {
  if (input == stdin) {
    if (Read(1, input_buffer) != 1) return 0;
  } else {
    if (!fgets(input_buffer, sizeof(input_buffer), input)) return 0;
    input_buffer[strcspn(input_buffer, "\n")] = 0;
  }
  // A byte-order mark that some editors put before the first line goes.
  if (lines_read == 0 && !strncmp(input_buffer, "\xEF\xBB\xBF", 3))
    memmove(input_buffer, input_buffer + 3, strlen(input_buffer + 3) + 1);
  for (char *c = input_buffer; *c; c++)
    if (*c == '\r') *c = ' ';
  lines_read++;
  position = 0;
  line_pending = 1;
  return 1;
}

// The next word of the current line into word (BUFFER_SIZE bytes); 0 when the
// line is used up.
int NextWord(char *word) {
  const char *p = input_buffer + position;
  while (IsBlank(*p)) p++;
  if (!*p) return 0;
  size_t length = 1;
  if (!IsMark(*p))
    while (p[length] && !IsBlank(p[length]) && !IsMark(p[length])) length++;
  memcpy(word, p, length);
  word[length] = 0;
  position = (size_t)(p + length - input_buffer);
  return 1;
}

// The first word of a tag line begins with "[".
int IsTagLine(const char *line) {
  while (IsBlank(*line)) line++;
  return *line == '[';
}

// A tag line met inside a group that was never closed: "[Name "value"]".
int LooksLikeTag(const char *line) {
  while (IsBlank(*line)) line++;
  if (*line != '[' || !isalpha((unsigned char)line[1])) return 0;
  const char *quote = strchr(line, '"');
  return quote && strchr(quote + 1, '"') && strchr(quote + 1, ']');
}

struct TAG_TARGET {
  const char *name;
  char *value;
};

// The tag value between the first quote and the next unescaped one, with
// its escapes (\" and \\) undone, cut to size-1 characters. 0 without both quotes.
int TagValue(const char *line, char *value, size_t size) {
  const char *p = strchr(line, '"');
  if (!p) return 0;
  size_t n = 0;
  for (p++; *p && *p != '"'; p++) {
    if (*p == '\\' && (p[1] == '"' || p[1] == '\\')) p++;
    if (n + 1 < size) value[n++] = *p;
  }
  value[n] = 0;
  return *p == '"';
}

// A tag line: the value of a known tag is kept, a FEN tag sets up the game's
// start. 1 when the line is an item for the caller, 0 for a FEN tag.
int ReadTag() {
  snprintf(buffer, BUFFER_SIZE, "%s", input_buffer);
  const char *name = strchr(input_buffer, '[') + 1;
  size_t name_length = strcspn(name, " \t\"]");
  static char value[BUFFER_SIZE];
  if (!TagValue(input_buffer, value, sizeof(value))) return 1;
  const TAG_TARGET targets[] = {
      {"Event", pgn_event}, {"Site", pgn_site},          {"Round", pgn_round},
      {"Date", pgn_date},   {"White", pgn_white},        {"WhiteElo", pgn_white_elo},
      {"Black", pgn_black}, {"BlackElo", pgn_black_elo}, {"Result", pgn_result},
  };
  for (const TAG_TARGET &t : targets) {
    if (strlen(t.name) == name_length && !strncmp(name, t.name, name_length)) {
      snprintf(t.value, PGN_TAG_SIZE, "%.*s", PGN_TAG_SIZE - 1, value);
      return 1;
    }
  }
  if (name_length == 3 && !strncmp(name, "FEN", 3)) {
    pgn_fen_setup(block[0], value);
    return 0;
  }
  return 1;
}

// Skips a move number glued to a word ("12." or "12..."); further leading
// digits and dots go too, unless the rest is castling written with zeros.
const char *StripMoveNumber(const char *word) {
  const char *p = word;
  while (isdigit((unsigned char)*p) || *p == '.') {
    if (!strncmp(p, "0-0", 3) && (p == word || p[-1] == '.')) break;
    p++;
  }
  return p;
}

int IsCastlingWithZeros(const char *text) {
  return !strncmp(text, "0-0", 3) && (text[3] == 0 || strchr("-+#!?", text[3]));
}

// A move token begins with a letter or contains "-" (castling, results).
int IsMoveToken(const char *token) {
  return isalpha((unsigned char)token[0]) || strchr(token, '-') != nullptr;
}

// A comment right after a move that says "{play N}" suggests N percent.
void SuggestedPercent() {
  const char *p = input_buffer + position;
  while (IsBlank(*p)) p++;
  if (*p != '{' || !strchr(p, '}')) return;
  for (p++; IsBlank(*p); p++) {
  }
  if (strncmp(p, "play", 4)) return;
  pgn_suggested_percent = atoi(p + 4);
}

struct GROUP {
  int braces, parens, brackets;
  int Open() const { return braces || parens || brackets; }
  // Counts the marks of one word; a closing mark never goes below zero.
  void Count(const char *word) {
    if (!strcmp(word, "{")) braces++;
    if (!strcmp(word, "}") && braces) braces--;
    if (braces) return;
    if (!strcmp(word, "(")) parens++;
    if (!strcmp(word, ")") && parens) parens--;
    for (const char *c = word; *c; c++) {
      if (*c == '[') brackets++;
      if (*c == ']' && brackets) brackets--;
    }
  }
};

// Keeps the first move-like word of a group.
void NoteAnalysisMove(const char *word, char *analysis_move) {
  if (analysis_move[0] || IsMark(word[0])) return;
  const char *text = IsCastlingWithZeros(word) ? word : StripMoveNumber(word);
  if (IsCastlingWithZeros(text) || isalpha((unsigned char)text[0]))
    snprintf(analysis_move, ANALYSIS_MOVE_SIZE, "%.*s", ANALYSIS_MOVE_SIZE - 1, text);
}

// Reads a comment or variation that begins with opener to its end. Returns
// PGN_END at the end of the input, PGN_SIDE_MOVE with option 1 and a move
// found (in buffer), else PGN_MOVE to go on reading.
int ReadGroup(FILE *input, const char *opener, int option) {
  GROUP group{0, 0, 0};
  group.Count(opener);
  char analysis_move[ANALYSIS_MOVE_SIZE] = "";
  static char word[BUFFER_SIZE];
  int first_line = lines_read;
  while (group.Open()) {
    if (!NextWord(word)) {
      if (!NextLine(input)) return PGN_END;
      if (LooksLikeTag(input_buffer)) {
        Print(DISPLAY_ALL, "ERROR.  comment or variation from line %d not closed before line %d\n",
              first_line, lines_read);
        data = 0;
        return PGN_MOVE;
      }
      line_pending = 0;
      if (lines_read - first_line > MAX_GROUP_LINES) {
        Print(DISPLAY_ALL, "ERROR.  comment spans over 100 lines, starting at line %d\n",
              first_line);
        return PGN_MOVE;
      }
      continue;
    }
    group.Count(word);
    NoteAnalysisMove(word, analysis_move);
  }
  if (option == PGN_WITH_COMMENTS && analysis_move[0]) {
    snprintf(buffer, BUFFER_SIZE, "%s", analysis_move);
    return PGN_SIDE_MOVE;
  }
  return PGN_MOVE;
}

}  // namespace

void (*pgn_fen_setup)(TREE *tree, const char *fen) = SetUpGame;

int ReadPGN(FILE *input, int option) {
  pgn_suggested_percent = 0;
  if (!input) {
    lines_read = 0;
    data = 0;
    line_pending = 0;
    return 0;
  }
  if (option == PGN_LINE_NUMBER) return lines_read;
  if (option == PGN_SKIP_LINE) data = 0;
  static char word[BUFFER_SIZE];
  while (true) {
    if (!data && !line_pending && !NextLine(input)) return PGN_END;
    if (line_pending) {
      line_pending = 0;
      data = 1;
      if (IsTagLine(input_buffer)) {
        data = 0;
        if (ReadTag()) return PGN_TAG;
        continue;
      }
      // An escape line ("%" in the first column) is ignored.
      if (input_buffer[0] == '%') data = 0;
      continue;
    }
    if (!NextWord(word)) {
      data = 0;
      continue;
    }
    if (word[0] == '{' || word[0] == '(') {
      int result = ReadGroup(input, word, option);
      if (result != PGN_MOVE) return result;
      continue;
    }
    if (word[0] == ';') {  // a comment to the end of the line
      data = 0;
      continue;
    }
    const char *token = StripMoveNumber(word);
    if (!IsMoveToken(token) || !strcmp(token, "e.p.")) continue;  // "exd6 e.p."
    snprintf(buffer, BUFFER_SIZE, "%s", token);
    SuggestedPercent();
    return PGN_MOVE;
  }
}

int PGNResultToken(const char *text) {
  static const char *const results[] = {"-0", "-1", "/2-1/2", "1-0", "0-1", "1/2-1/2", "*"};
  for (const char *r : results)
    if (!strcmp(text, r)) return 1;
  return 0;
}

const char *PGNGameResult(const char *text) {
  for (const char *result : {"1-0", "0-1", "1/2-1/2", "*"})
    if (!strcmp(text, result)) return result;
  return "*";
}

int ReadNextMove(TREE *tree, const char *text, int ply, int wtm) {
  const char *p = text;
  if (!IsCastlingWithZeros(text)) p += strspn(text, "0123456789./-");
  if (!IsCastlingWithZeros(p) && !isalpha((unsigned char)p[0])) return 0;
  if (!strcmp(p, "exit")) return -1;
  char move_text[ARG_SIZE];
  if (strlen(p) >= sizeof(move_text)) return 0;
  strcpy(move_text, p);
  return InputMove(tree, move_text, ply, wtm, 1, 0);
}

// One blank-separated word of input into word (size bytes, cut to fit);
// 0 at the end of the input.
static int ReadWord(FILE *input, char *word, size_t size) {
  int c;
  do c = getc(input);
  while (c != EOF && isspace(c));
  if (c == EOF) return 0;
  size_t n = 0;
  for (; c != EOF && !isspace(c); c = getc(input))
    if (n + 1 < size) word[n++] = (char)c;
  word[n] = 0;
  return 1;
}

int ReadChessMove(TREE *tree, FILE *input, int wtm, int one_move) {
  char word[ARG_SIZE];
  while (ReadWord(input, word, sizeof(word))) {
    int move = ReadNextMove(tree, word, 0, wtm);
    if (move || one_move) return move;
  }
  return -1;
}

void RestoreGame() {
  int number = move_number;
  ReplayGame(block[0], history_length);
  move_number = number;
}
