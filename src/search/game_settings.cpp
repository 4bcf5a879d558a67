// Defaults of the game settings the search reads, for builds without the game
// layer; the game layer's own definitions take their place when it is linked.
#include "search/game_settings.h"

__attribute__((weak)) int post = 0;
__attribute__((weak)) int mode = 0;
__attribute__((weak)) int computer_opponent = 0;
