// The book builder's external sort: moves are collected in runs sorted by
// key, written to run files in a private temporary directory, and merged back
// into one stream in key order. The run files exist only during a build.
#pragma once

#include <cstdint>

#include "chess.h"

// One move of a game as the builder collects it (host byte order; run files
// never leave the machine that made them).
#pragma pack(push, 1)
struct BB_POSITION {
  BITBOARD position;           // the move's book key
  unsigned char status;        // annotation marks and the game's result bits
  unsigned char percent_play;  // bit 7: White moved; bits 0-6: suggested percentage
};
#pragma pack(pop)
static_assert(sizeof(BB_POSITION) == 10, "run records are 10 bytes");

constexpr unsigned char BB_WHITE_MOVED = 0x80;
constexpr int MERGE_WAY = 99;             // run files merged at once
constexpr int MERGE_READ_RECORDS = 1000;  // records read at once from each run
constexpr int SORT_RUN_RECORDS = 4000000;

// Records per run; tests make it small to force many runs and merge levels.
extern int book_sort_run_records;

// Creates the private directory of the run files; 0 when it cannot be made.
int BookRunsBegin();
// Removes every run file and the directory. Safe to call more than once.
void BookRunsEnd();
// The same from a signal handler: only removes the files.
void BookRunsRemoveNow();
// Sorts number records by key and writes them as run file fileno (1, 2, ...):
// 1 when the whole run was written.
int BookSort(BB_POSITION *buffer, int number, int fileno);
int BookUpCompare(const void *pos1, const void *pos2);
// The merged stream of run files 1..files. With init set, the runs are opened
// first (more than MERGE_WAY of them are first merged into fewer). Returns 1
// with the next record in key order in next, 0 at the end or on a read
// error (error is then set).
int BookUpNextPosition(int files, int init, BB_POSITION *next, int *error);
