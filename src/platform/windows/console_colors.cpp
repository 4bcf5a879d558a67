// Reverse video at the Windows console: the colours change when these are
// called, so a caller calls Reverse before and Normal after what it brackets.
#include <windows.h>

#include <cstdio>

#include "globals.h"
#include "interface/console/console.h"

namespace {

constexpr WORD BLACK_ON_WHITE = 0xF0;
constexpr WORD LIGHT_GREY_ON_BLACK = 0x07;

// Text already printed keeps the colour it was printed in.
void SetTextColour(WORD attribute) {
  if (!ansi) return;
  fflush(stdout);
  SetConsoleTextAttribute(GetStdHandle(STD_OUTPUT_HANDLE), attribute);
}

}  // namespace

const char *Reverse() {
  SetTextColour(BLACK_ON_WHITE);
  return "";
}

const char *Normal() {
  SetTextColour(LIGHT_GREY_ON_BLACK);
  return "";
}
