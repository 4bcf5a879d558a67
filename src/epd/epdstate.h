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

// Links a node at the tail of a doubly linked list with head and tail pointers.
template <typename Node>
inline void EPDLinkAtTail(Node *&head, Node *&tail, Node *node, Node *Node::*prev,
                          Node *Node::*next) {
  node->*prev = tail;
  node->*next = nullptr;
  if (tail)
    tail->*next = node;
  else
    head = node;
  tail = node;
}

// Unlinks a node from such a list; the node itself is kept.
template <typename Node>
inline void EPDUnlink(Node *&head, Node *&tail, Node *node, Node *Node::*prev, Node *Node::*next) {
  if (node->*prev)
    (node->*prev)->*next = node->*next;
  else
    head = node->*next;
  if (node->*next)
    (node->*next)->*prev = node->*prev;
  else
    tail = node->*prev;
}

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

// The file frame: reads fn0 a record a line, applies step to each (NULL for
// none) and writes it normalised to fn1; 1 when both files opened and every
// line succeeded. *openfault (when given) tells 1 for an input and 2 for an
// output that could not be opened.
typedef siT (*EPDStepT)(epdT *epdptr, void *context);
siT EPDProcessFile(const char *fn0, const char *fn1, EPDStepT step, void *context, siT *openfault);
