// One way to start a search of the game: the caller says what kind of search
// it wants, and the shared set-up and tear-down around Iterate happen here.
#pragma once

#include "search/search.h"

// The flag raised while the search runs; time control, the output and the
// book read it to know what kind of search this is.
enum SEARCH_ROLE { ROLE_NONE, ROLE_THINKING, ROLE_PONDERING, ROLE_BOOKING, ROLE_PUZZLING };

// How the variation kept from the last search enters this one.
enum KEPT_PV {
  PV_FORGET,     // no preferred line: the search starts at depth 1 from nothing
  PV_DEPTH_ONE,  // the line still orders the first moves, but depth 1 starts
  PV_KEEP,       // line and depth kept: the ponder search continues the last one
};

struct SEARCH_REQUEST {
  int wtm;                   // the side to move at the root
  SEARCH_TYPE type = think;  // for the time control
  int root_list_done = 0;    // 1 when the caller has set root_moves up
  SEARCH_ROLE role = ROLE_THINKING;
  KEPT_PV kept_pv = PV_FORGET;
  // The root's castling, en passant and fifty-move state are the game's (ply
  // 0); false when the caller already set the root (a ponder move made, or a
  // search inside another search).
  bool root_is_game = true;
  bool fresh_tables = false;  // empty hash tables first
};

// Searches block[0]'s position as asked and returns Iterate's score; the
// line found is the tree's pv[0]. The role's flag is down again on return.
int SearchGamePosition(const SEARCH_REQUEST &request);
