// The static evaluation: a score in centipawns from the side to move's view,
// built from material, pawn structure (cached in the pawn hash), passed pawns
// and races, piece terms, king safety, development and the draw rules.
#pragma once

#include "chess.h"
#include "globals.h"

// Phase index of the {middlegame, endgame} weight pairs.
constexpr int MG = 0;
constexpr int EG = 1;

// ---- driver, material and draw scaling
int Evaluate(TREE *tree, int ply, int wtm, int alpha, int beta);
void EvaluateMaterial(TREE *tree, int wtm);
void EvaluateMaterialDynamic(TREE *tree, int side);
void EvaluateMate(TREE *tree, int side);
int EvaluateDraws(TREE *tree, int ply, int can_win, int score);
// wtm is the side to move at the evaluated node (its tempo matters for rook pawns).
int EvaluateWinningChances(TREE *tree, int side, int wtm);
// The piece material of both sides, at most 62 (62 = pure middlegame weight).
int EvaluatePhase(const TREE *tree);

// ---- pawn structure
// Leaves the facts of the current pawn structure in tree->pawn_score (through
// the thread's one-entry cache and the shared pawn hash) and adds its scores.
void EvaluatePawnStructure(TREE *tree);
void EvaluatePawns(TREE *tree, int side);
int EvaluateKingsFile(TREE *tree, int whichfile, int side);

// ---- passed pawns and races
void EvaluatePassedPawns(TREE *tree, int side);
void EvaluatePassedPawnRaces(TREE *tree, int wtm);
int EvaluateHasOpposition(int on_move, int king, int enemy_king);

// ---- pieces, development and king safety
void EvaluateKnights(TREE *tree, int side);
void EvaluateBishops(TREE *tree, int side);
void EvaluateRooks(TREE *tree, int side);
void EvaluateQueens(TREE *tree, int side);
void EvaluateKings(TREE *tree, int ply, int side);
void EvaluateDevelopment(TREE *tree, int ply, int side);
void InitializeKingSafety();

// ---- pre-evaluation, draw recognition, symmetry test
void PreEvaluate(TREE *tree);
// 0 not drawn, 1 drawish (equal pawnless material), 2 drawn (no win possible).
int Drawn(TREE *tree, int value);
// Mirrors the position of tree (ply 0 state included) and rebuilds it:
// flip swaps colours and ranks, flop swaps files and drops castling rights.
void FlipPosition(TREE *tree);
void FlopPosition(TREE *tree);
// Sets up the FEN words, evaluates as is, flopped, flipped and both (the
// tree ends up back where it started) and leaves the four scores. 1 when
// they agree.
int EVTestPosition(TREE *tree, int nwords, char words[][ARG_SIZE], int scores[4]);
// Called when PreEvaluate must turn the transposition table's scores into
// move hints; the search installs it (null: nothing to clear).
extern void (*clear_hash_scores_hook)(void);

// ---- evaluation noise at reduced skill: a generator per thread, so the
// search threads never share state (keys and book use Random32).
uint32_t EvalRandom32();
