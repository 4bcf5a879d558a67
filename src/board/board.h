// The board machinery: tables, set-up, move generation, make/unmake,
// attack tests, static exchange and move notation. Everything above the
// board layer includes this one header.
#pragma once

#include <cstdio>

#include "board/attacks.h"
#include "board/make.h"
#include "board/tables.h"
#include "chess.h"
#include "globals.h"

// ---- start-up tables (called once, before any position)
// Builds every table below, in order: what start-up and the tests call.
void InitializeBoardTables();
void InitializeMagic();
void InitializeMasks();
void InitializeAttackBoards();
void InitializePawnMasks();
void InitializeRandomHash();

// Magic table builders (used by InitializeMagic; exposed for tests).
BITBOARD InitializeMagicOccupied(const int *squares, int numSquares, BITBOARD linoccupied);
BITBOARD InitializeMagicBishop(int square, BITBOARD occupied);
BITBOARD InitializeMagicRook(int square, BITBOARD occupied);
// Nothing in the program calls it.
int InitializeFindAttacks(int square, int blockers, int length);

// ---- random numbers and keys
unsigned int Random32();
BITBOARD Random64();

// ---- position set-up and checks
void SetChessBitBoards(TREE *tree);
void InitializeChessBoard(TREE *tree);
// fields[0] is the placement, fields[1] the side, fields[2] castling, fields[3] en passant.
void SetBoard(TREE *tree, int nfields, const char *const fields[], int special);
void SetBoard(TREE *tree, int nfields, char fields[][ARG_SIZE], int special);
// Splits text at blanks and ";" and hands the words to SetBoard.
void SetBoardFromText(TREE *tree, const char *text, int special);
// A new game position: no mate announced, killers and repetition keys cleared,
// no principal variation, no moves out of book.
void ClearGameState(TREE *tree);
int InvalidPosition(TREE *tree);
void ValidatePosition(TREE *tree, int ply, int move, const char *caller);
// The checks of ValidatePosition without the report and exit: the number of
// faults found (each printed through Print(DISPLAY_GENERAL, ...) when print is set).
int PositionErrors(TREE *tree, int ply, int print);
// The two keys of tree->pos computed from scratch with the state of position[ply].
BITBOARD HashKeyFromScratch(TREE *tree, int ply);
BITBOARD PawnHashKeyFromScratch(TREE *tree);

// ---- pawn races
int KingPawnSquare(int pawn, int king, int queen, int ptm);

// ---- make and unmake (MakeMove and UnmakeMove are inline, in board/make.h)
void MakeMoveRoot(TREE *tree, int move, int wtm);

// ---- generators: append at move, return the new end of the list
int *GenerateCaptures(TREE *tree, int ply, int wtm, int *move);
int *GenerateNoncaptures(TREE *tree, int ply, int wtm, int *move);
int *GenerateChecks(TREE *tree, int ply, int wtm, int *move);
int *GenerateCheckEvasions(TREE *tree, int ply, int wtm, int *move);
BITBOARD InterposeSquares(int check_direction, int king_square, int checking_square);
int PinnedOnKing(TREE *tree, int wtm, int square);

// ---- static exchange
int Swap(TREE *tree, int source, int target, int wtm);

// ---- validity, legality, game over
int ValidMove(TREE *tree, int ply, int wtm, int move);
int VerifyMove(TREE *tree, int ply, int wtm, int move);
int GameOver(int wtm);

// ---- move notation
// text is cut in place at its first "!" and "?".
int InputMove(TREE *tree, char *text, int ply, int wtm, int silent, int ponder_list);
int InputMoveICS(TREE *tree, char *text, int ply, int wtm, int silent, int ponder_list);
// The result lives in a per-thread buffer, overwritten by the next call on that thread.
char *OutputMove(TREE *tree, int move, int ply, int wtm);
int OutputGood(TREE *tree, const char *text, int ply, int wtm);
// The move in coordinates ("e7e8q"). Nothing in the program calls it.
char *OutputMoveICS(int move);
