// What the search shows: principal variations, kibitz and xboard thinking
// lines, the root progress line, the tree-state dump and the tablebase line.
#pragma once

#include "chess.h"

void Output(TREE *tree, int value, int bound);
void DisplayPV(TREE *tree, int level, int wtm, int time, int value, PATH *pv);
void Kibitz(int level, int wtm, int depth, int time, int value, uint64_t nodes, int tb_hits,
            const char *pv);
void PrintRootProgress(TREE *tree, int wtm);
void DisplayTreeState(TREE *tree, int sply, int spos, int maxply);
// A line per node for tracing a search. Nothing in the program calls it.
void Trace(TREE *tree, int ply, int depth, int wtm, int alpha, int beta, const char *name,
           int phase);
char *FormatPV(TREE *tree, int wtm, PATH pv);
void EGTBPV(TREE *tree, int wtm);
