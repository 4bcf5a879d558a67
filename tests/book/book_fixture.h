// Book files written directly by the tests: records keyed by the moves they
// name, laid out as the builder lays them out, and a game position to look
// them up from.
#pragma once

#include <dirent.h>
#include <gtest/gtest.h>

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
#include "support/engine_started.h"
#include "support/program.h"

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

inline void WriteAll(const std::string &path, const std::string &bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The names of the files in dir, sorted.
inline std::vector<std::string> FilesIn(const std::string &dir) {
  std::vector<std::string> names;
  if (DIR *d = opendir(dir.c_str())) {
    while (dirent *e = readdir(d))
      if (strcmp(e->d_name, ".") && strcmp(e->d_name, "..")) names.push_back(e->d_name);
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Runs the program in dir on input, with its temporary files in dir too.
// With limits (shell ulimit options such as "-f 200") the program runs under
// those limits, a file that grows past its limit failing to be written.
inline RUN_RESULT RunIn(const TempDir &dir, const std::string &input,
                        const std::string &limits = "") {
  PROGRAM_SETUP setup;
  setup.env = {"TMPDIR=" + dir.path()};
  if (!limits.empty()) {
    setup.binary = "/bin/sh";
    setup.arguments = {"-c", "trap '' XFSZ; ulimit " + limits + " && exec " VARKEL_BINARY};
  }
  return RunProgram(dir.path(), input, setup);
}
