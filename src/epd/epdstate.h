// The kit's one instance of global state, shared by its own source files only.
#pragma once

#include "epd/epdkit.h"

namespace epdkit {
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
}  // namespace epdkit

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

inline cT EPDColorOf(cpT cp) { return epdkit::cv_c_cpv[cp]; }

// The kit's own sources name its data unqualified.
using namespace epdkit;
