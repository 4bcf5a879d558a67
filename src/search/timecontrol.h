// Time control: the time target and hard limit of a search, the in-search
// stop test, and charging a move's time to a clock.
#pragma once

#include "chess.h"

enum PLAYER { varkel = 0, opponent = 1 };

void TimeSet(int search_type);
// The same limits without the report, for the work a search does before TimeSet.
void TimeSetProvisional(int search_type);
// The hard limit is used up (never while pondering or analysing): the stop of
// a runaway search that TimeCheck leaves alone in the first iterations.
bool HardLimitPassed();
int TimeCheck(TREE *tree, int abort);
// The root moves handed out so far and the first move's status (under lock_root).
int RootMovesTaken(unsigned *first_status);
void TimeAdjust(int used, int player);
// The engine's moves left to the next time control at move number, counted
// from the start of the game through the secondary controls.
int MovesToNextControl(int number);
