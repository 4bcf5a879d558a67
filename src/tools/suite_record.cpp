// Reading the records of a test suite: EPD lines with a bm or am operation,
// the FEN fields they set up, and the marks of the line format's solutions.
#include <cstring>
#include <string>
#include <vector>

#include "tools/test_suite.h"

namespace {

constexpr const char *kPieceLetters = "kqrbnp PNBRQK";  // code = index - 6

// The position of the opcode word (preceded by a blank or ";", followed by a
// blank or a quote) in text, never at its very start; npos when absent.
size_t FindOpcode(const std::string &text, const char *opcode) {
  const size_t length = strlen(opcode);
  for (size_t at = text.find(opcode, 1); at != std::string::npos; at = text.find(opcode, at + 1)) {
    const char before = text[at - 1];
    const char after = at + length < text.size() ? text[at + length] : '\0';
    if ((before == ' ' || before == ';') && (after == ' ' || after == '"' || after == '\0'))
      return at;
  }
  return std::string::npos;
}

bool CastlingFieldOk(const std::string &field) {
  if (field == "-") return true;
  for (char c : field)
    if (!strchr("KQkq", c)) return false;
  return !field.empty();
}

bool EnPassantFieldOk(const std::string &field) {
  if (field == "-") return true;
  return field.size() == 2 && field[0] >= 'a' && field[0] <= 'h' && field[1] >= '1' &&
         field[1] <= '8';
}

}  // namespace

std::vector<std::string> SplitWords(const std::string &text, const char *delimiters) {
  std::vector<std::string> words;
  size_t at = text.find_first_not_of(delimiters);
  while (at != std::string::npos) {
    const size_t end = text.find_first_of(delimiters, at);
    words.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    at = end == std::string::npos ? end : text.find_first_not_of(delimiters, end);
  }
  return words;
}

bool ParseFenPlacement(const char *text, signed char board[64]) {
  memset(board, 0, 64);
  int rank = RANK8, file = FILEA;
  for (const char *c = text; *c; c++) {
    if (*c == '/') {
      if (file != 8 || rank == RANK1) return false;
      rank--;
      file = FILEA;
    } else if (*c >= '1' && *c <= '8') {
      file += *c - '0';
      if (file > 8) return false;
    } else {
      const char *letter = strchr(kPieceLetters, *c);
      if (!letter || *c == ' ' || file >= 8) return false;
      board[Square(rank, file++)] = (signed char)(letter - kPieceLetters - 6);
    }
  }
  return rank == RANK1 && file == 8;
}

const char *ParseEPDRecord(const char *line, SUITE_RECORD *record) {
  *record = SUITE_RECORD();
  const std::string text(line);
  size_t operation = text.find(" bm ");
  if (operation == std::string::npos) operation = text.find(" am ");
  if (operation == std::string::npos) return "am/bm field missing";
  std::string position = text.substr(0, operation);

  // The id operation ends the part it stands in; its quoted text is the title.
  size_t operation_end = text.find(';', operation + 1);
  const size_t id = FindOpcode(text, "id");
  if (id != std::string::npos) {
    record->has_id = true;
    const size_t open = text.find('"', id);
    const size_t close = open == std::string::npos ? open : text.find('"', open + 1);
    if (close != std::string::npos) record->title = text.substr(open + 1, close - open - 1);
    if (id < operation)
      position = text.substr(0, id);
    else if (id < operation_end)
      operation_end = id;
  }

  // The operation runs to its ";": "bm" or "am", then the solution words.
  const size_t from = operation + 1;
  const size_t length =
      operation_end == std::string::npos ? std::string::npos : operation_end - from;
  std::vector<std::string> words = SplitWords(text.substr(from, length), " \t;");
  record->type = words[0] == "am" ? 1 : 0;
  record->moves.assign(words.begin() + 1, words.end());

  // The position part is data: FEN fields only, nothing else is looked at.
  std::vector<std::string> fen = SplitWords(position, " \t");
  signed char board[64];
  if (fen.size() < 2 || !ParseFenPlacement(fen[0].c_str(), board))
    return "position is not FEN text";
  if (fen[1] != "w" && fen[1] != "b") return "side to move is not w or b";
  if (fen.size() > 2 && !CastlingFieldOk(fen[2])) return "castling field is bad";
  if (fen.size() > 3 && !EnPassantFieldOk(fen[3])) return "en passant field is bad";
  if (fen.size() > 4) fen.resize(4);
  record->fen = fen;
  return nullptr;
}

int SolutionMarks(std::vector<std::string> *words) {
  int type = 0;
  for (std::string &word : *words) {
    if (word.empty()) continue;
    if (word.back() == '?') {
      type = 1;
      word.pop_back();
    } else if (word.back() == '!') {
      type = 0;
      word.pop_back();
    }
  }
  return type;
}
