// Time control: the time target and hard limit of a search, the in-search
// stop test, and charging a move's time to a clock.
#pragma once

#include "chess.h"

enum PLAYER { varkel = 0, opponent = 1 };

void TimeSet(int search_type);
int TimeCheck(TREE *tree, int abort);
void TimeAdjust(int time_used, int player);
