// Book files written directly by the tests: records keyed by the moves they
// name, laid out as the builder lays them out, and a game position to look
// them up from.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/board.h"
#include "book/book_file.h"
#include "globals.h"
#include "tools/engine_started.h"

// A record of the book: the move text after a line of moves from the start.
struct BOOK_LINE {
  std::vector<std::string> line;  // moves before the book move
  std::string move;
  uint32_t status_played;
  float learn = 0;
  std::string fen = "";  // the line starts here instead of at the start position
};

// Sets tree to the position after the moves (SAN) from fen, or from the
// start; returns the side to move. The game's side to move is kept.
inline int PlayLine(TREE *tree, const std::vector<std::string> &moves, const std::string &fen) {
  int saved_wtm = wtm;
  initial_position[0] = 0;
  if (fen.empty())
    InitializeChessBoard(tree);
  else
    SetBoardFromText(tree, fen.c_str(), 0);
  tree->position[1] = tree->position[0];
  int s = wtm;
  for (const std::string &m : moves) {
    char text[64];
    snprintf(text, sizeof(text), "%s", m.c_str());
    int move = InputMove(tree, text, 0, s, 1, 0);
    EXPECT_NE(move, 0) << m;
    MakeMoveRoot(tree, move, s);
    s = !s;
  }
  tree->position[1] = tree->position[0];
  wtm = saved_wtm;
  return s;
}

// A scratch tree at the position after the moves from fen (or the start);
// side gets the side to move.
inline TREE *PositionAfter(const std::vector<std::string> &moves, int *side,
                           const std::string &fen = "") {
  static TREE scratch;
  *side = PlayLine(&scratch, moves, fen);
  return &scratch;
}

// The book key of a move word (SAN) or move (MOVE) after the line.
inline BITBOARD KeyOf(TREE *tree, int side, int m) {
  BITBOARD before = tree->pos.hash_key;
  MakeMove(tree, 0, m, side);
  BITBOARD key = BookKey(before, tree->pos.hash_key, side);
  UnmakeMove(tree, 0, m, side);
  return key;
}

inline BITBOARD KeyOf(const std::vector<std::string> &line, const std::string &move,
                      const std::string &fen = "") {
  int side;
  TREE *tree = PositionAfter(line, &side, fen);
  char text[64];
  snprintf(text, sizeof(text), "%s", move.c_str());
  int m = InputMove(tree, text, 0, side, 1, 0);
  EXPECT_NE(m, 0) << move;
  return KeyOf(tree, side, m);
}

inline void PutWord(std::string &bytes, size_t at, int value) {
  memcpy(&bytes[at], BookOut32(value), 4);
}

// The bytes of a book file holding records, clustered and ordered by key.
inline std::string BookImage(std::vector<BOOK_POSITION> records, int version = BOOK_MIN_VERSION) {
  std::sort(records.begin(), records.end(),
            [](const BOOK_POSITION &a, const BOOK_POSITION &b) { return a.position < b.position; });
  std::string bytes(BOOK_INDEX_BYTES, '\0');
  for (int i = 0; i < BOOK_INDEX_ENTRIES; i++) PutWord(bytes, 4 * i, -1);
  for (size_t i = 0; i < records.size();) {
    int index = BookIndexValue(records[i].position);
    size_t end = i;
    while (end < records.size() && BookIndexValue(records[end].position) == index) end++;
    PutWord(bytes, 4 * index, (int)bytes.size());
    bytes.append(4, '\0');
    PutWord(bytes, bytes.size() - 4, (int)(end - i));
    for (; i < end; i++) {
      bytes.append((const char *)BookOut64(records[i].position), 8);
      bytes.append((const char *)BookOut32((int)records[i].status_played), 4);
      bytes.append((const char *)BookOut32f(records[i].learn), 4);
    }
  }
  bytes.append((const char *)BookOut32(version), 4);
  return bytes;
}

inline std::vector<BOOK_POSITION> Records(const std::vector<BOOK_LINE> &lines) {
  std::vector<BOOK_POSITION> records;
  for (const BOOK_LINE &l : lines)
    records.push_back({KeyOf(l.line, l.move, l.fen), l.status_played, l.learn});
  return records;
}

inline uint32_t Played(int status, int played) { return (uint32_t)status << 24 | (uint32_t)played; }

inline std::string ReadAll(const std::string &path) {
  std::stringstream text;
  text << std::ifstream(path, std::ios::binary).rdbuf();
  return text.str();
}

inline void WriteAll(const std::string &path, const std::string &bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A scratch directory for one test's files, removed with them.
class BookDir {
 public:
  BookDir() {
    char dir[] = "/tmp/varkel_book_XXXXXX";
    EXPECT_NE(mkdtemp(dir), nullptr);
    path_ = dir;
  }
  ~BookDir() {
    std::string command = "rm -rf '" + path_ + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
  }
  std::string File(const std::string &name) const { return path_ + "/" + name; }
  const std::string &path() const { return path_; }
  // The names of the files in the directory, sorted.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    std::string command = "ls -A '" + path_ + "'";
    FILE *ls = popen(command.c_str(), "r");
    char name[512];
    while (ls && fgets(name, sizeof(name), ls)) {
      name[strcspn(name, "\n")] = 0;
      names.push_back(name);
    }
    if (ls) pclose(ls);
    return names;
  }

 private:
  std::string path_;
};

// Runs the program in dir on input (after the shell commands of prefix);
// standard output and error. status gets the exit status, else it must be 0.
inline std::string RunIn(const BookDir &dir, const std::string &input,
                         const std::string &prefix = "", int *status = nullptr) {
  WriteAll(dir.File("in.txt"), input);
  std::string command = "cd '" + dir.path() + "' && export HOME='" + dir.path() + "' TMPDIR='" +
                        dir.path() + "' && " + prefix +
                        " " VARKEL_BINARY " < in.txt > out.txt 2>&1";
  int code = std::system(command.c_str());
  code = WIFEXITED(code) ? WEXITSTATUS(code) : -1;
  if (status)
    *status = code;
  else
    EXPECT_EQ(code, 0) << command;
  std::string out = ReadAll(dir.File("out.txt"));
  unlink(dir.File("in.txt").c_str());
  unlink(dir.File("out.txt").c_str());
  return out;
}
