// The kit's one instance of global state, shared by its own source files only.
#pragma once

#include "epd/epdkit.h"

// The current position and its history.
extern rbT EPDboard;
extern eseT ese;
extern tseT tse;
extern siT ply;

// The move tree and the two stacks an executed move pushes onto.
extern mT *treebaseptr, *treeptr;
extern tseT *tsebaseptr, *tseptr;
extern eseT *esebaseptr, *eseptr;

// Result scratch of EPDFetchBoard and EPDFetchMove.
extern rbT ret_rb;
extern mT ret_m;

// The list of open game records.
extern gamT *head_gamptr, *tail_gamptr;

// Bordered index of a real square.
inline int EPDXSquare(sqT sq) { return 68 + 16 * (sq >> 3) + (sq & 7); }

inline cT EPDColorOf(cpT cp) { return cv_c_cpv[cp]; }

// True when two moves are the same move (flags aside).
inline bool EPDSameMove(const mT *a, const mT *b) {
  return a->m_frsq == b->m_frsq && a->m_tosq == b->m_tosq && a->m_frcp == b->m_frcp &&
         a->m_tocp == b->m_tocp && a->m_scmv == b->m_scmv;
}

// Unlinks an operation from its record (it is not released).
void EPDUnlinkEOP(epdT *epdptr, eopT *eopptr);

// Opening of the file frame's output: refuses an output that names the input.
FILE *EPDOpenOutput(const char *fn0, const char *fn1);
