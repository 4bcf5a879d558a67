// The tree search: iterative deepening, the root search, the interior
// alpha-beta search and its extensions. Every routine works on the TREE of
// the thread that runs it; the main thread searches on block[0].
#pragma once

#include "chess.h"

// Kinds of search, passed to Iterate and TimeSet.
enum SEARCH_TYPE { think = 1, puzzle = 2, book = 3, annotate = 4 };

// Status bits of a root move. The fail bits live on root_moves[0] only.
constexpr unsigned ROOT_FAIL_LOW_1 = 0x1;
constexpr unsigned ROOT_FAIL_LOW_2 = 0x2;
constexpr unsigned ROOT_FAIL_LOW_3 = 0x4;
constexpr unsigned ROOT_FAIL_HIGH_1 = 0x8;
constexpr unsigned ROOT_FAIL_HIGH_2 = 0x10;
constexpr unsigned ROOT_FAIL_HIGH_3 = 0x20;
constexpr unsigned ROOT_FAIL_LOW = ROOT_FAIL_LOW_1 | ROOT_FAIL_LOW_2 | ROOT_FAIL_LOW_3;
constexpr unsigned ROOT_FAIL_HIGH = ROOT_FAIL_HIGH_1 | ROOT_FAIL_HIGH_2 | ROOT_FAIL_HIGH_3;
constexpr unsigned ROOT_BIG_TREE = 0x40;
constexpr unsigned ROOT_REDUCIBLE = 0x80;
constexpr unsigned ROOT_TAKEN = 0x100;

constexpr int SCORE_INFINITE = MATE + 1;  // the full window is (-32769, 32769)

// Iterative deepening: returns the search score; the move is pv[0].path[1] of block[0].
int Iterate(int wtm, int search_type, int root_list_done);
int SetRootAlpha(unsigned status, int old_root_alpha);
int SetRootBeta(unsigned status, int old_root_beta);

// Root of the search (ply 1).
void RootMoveList(int wtm);
int SearchRoot(TREE *tree, int alpha, int beta, int wtm, int depth);
int NextRootMove(TREE *tree, TREE *mytree, int wtm);
int NextRootMoveParallel();
int RootMoveIndex(int move);  // index of move in root_moves, -1 when absent
// The root list as the threads of a root split change it, under lock_root:
// a move's node count, a move cut short (no longer taken), and a new best
// score (reported through Output when it beats root_value).
void SetRootMoveNodes(int move, uint64_t nodes);
void RootMoveUntake(int move);
void RootMoveImproved(TREE *tree, int value, int beta);

// Interior search (ply 2 and deeper).
int Search(TREE *tree, int alpha, int beta, int wtm, int depth, int ply, int do_null);
int SearchExtensions(TREE *tree, int wtm, int ply, int depth);
// Futility pruning and razoring of the move just made at ply: true when the
// move is to be searched by the quiescence search; razoring lowers *change.
bool FutilityPrune(TREE *tree, int wtm, int ply, int depth, int alpha, int ext, int *change);
// The main thread's poll, counted down per node: reads input and, when the
// time or node limit is reached (the hard limit in every iteration), stops the search.
bool PollStop(TREE *tree, int ply);

// Quiescence searches.
int Quiesce(TREE *tree, int alpha, int beta, int wtm, int ply);
int QuiesceChecks(TREE *tree, int alpha, int beta, int wtm, int ply);
int QuiesceEvasions(TREE *tree, int alpha, int beta, int wtm, int ply);

// True when the tablebases may be probed at ply: no side has a castling right
// left and the number of men is within limit.
bool TbProbeAllowed(TREE *tree, int ply, int limit);

// The opening book at the root: the book layer sits above the search, so it
// installs itself here at start-up. A null hook means "no book move".
typedef int (*BookHook)(TREE *tree, int wtm, int root_list_done);
extern BookHook book_hook;

// Where a principal variation ends (PATH::pathh): a node searched, a hash
// table hit (the display follows the table's moves on), a tablebase hit.
enum PV_ORIGIN { PV_SEARCHED = 0, PV_HASH = 1, PV_TABLEBASE = 2 };

// Ends the principal variation of pv[ply-1] at this node.
void ClosePV(TREE *tree, int ply, PV_ORIGIN origin);
// Backs the variation of pv[ply] up into pv[ply-1].
void BackUpPV(TREE *tree, int ply);
