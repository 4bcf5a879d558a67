// Program entry: start-up, then the game loop.
#include "globals.h"
#include "interface/game_loop.h"
#include "interface/init.h"

int main(int argc, char **argv) {
  StartUp(argc, argv);
  GameLoop(block[0]);
}
