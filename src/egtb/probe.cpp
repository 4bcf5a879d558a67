// Tablebase probe without tablebase files: nothing is registered.
#include "egtb/probe.h"

#include "globals.h"

int EGTBProbe(TREE *, int, int, int *) { return 0; }

int IInitializeTb(const char *) {
  cbEGTBCompBytes = 0;
  return 0;
}

int FTbSetCacheSize(void *, size_t bytes) { return bytes < 32 ? 0 : 1; }
