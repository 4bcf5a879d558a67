// The tablebase index functions of every family, three to six men: for a
// table's material, T followed by the numbers of white's and black's men
// (kings included), the template arguments the PIECE numbers of the other men
// in the order of the table's name. IndCalcW numbers side 0 (white to move),
// IndCalcB side 1; the colour-symmetric six-man tables with pawns read side 1
// through IndCalcBF. The tables must exist first (VInitEnumerations).
#pragma once

#include "egtb/enumerate.h"
#include "egtb/index_five.h"
#include "egtb/index_small.h"
#include "egtb/index_t33.h"
#include "egtb/index_t42.h"
#include "egtb/index_types.h"
