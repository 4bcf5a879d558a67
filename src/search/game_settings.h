// Game settings that the search reads but the game layer owns: xboard
// thinking output, the playing mode and whether the opponent is a computer.
#pragma once

extern int post, mode, computer_opponent;

// The playing mode in which the engine never shortens its time against a human.
constexpr int TOURNAMENT_MODE = 1;
