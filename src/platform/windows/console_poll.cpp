// Console and pipe polling of standard input.
#include "platform/windows/console_poll.h"

#include <conio.h>
#include <windows.h>

#include "globals.h"

namespace {

constexpr DWORD WINDOW_AND_MOUSE_INPUT = ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT;  // 0x18

HANDLE input;
int examined;          // the handle has been looked at
int input_is_pipe;     // standard input is not a console (a pipe or a file)
int console_prepared;  // window and mouse events are off, the old ones flushed

// An xboard front end at a console: only its keys are input.
void PrepareConsole() {
  DWORD mode = 0;
  if (GetConsoleMode(input, &mode)) SetConsoleMode(input, mode & ~WINDOW_AND_MOUSE_INPUT);
  FlushConsoleInputBuffer(input);
  console_prepared = 1;
}

int PipeBytesWaiting() {
  DWORD bytes = 0;
  if (!PeekNamedPipe(input, nullptr, 0, nullptr, &bytes, nullptr)) return 1;
  return bytes > 0x7fffffff ? 0x7fffffff : (int)bytes;
}

}  // namespace

int ConsoleEventsWaiting(unsigned long events) { return events < 2 ? 0 : (int)events; }

// Whatever the mode, input that is not a console is polled as a pipe: an ICS
// interface program also feeds the engine through one.
int StdinWaiting() {
  if (!examined) {
    input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    input_is_pipe = !GetConsoleMode(input, &mode);
    examined = 1;
  }
  if (input_is_pipe) return PipeBytesWaiting();
  if (!xboard) return _kbhit();
  if (!console_prepared) PrepareConsole();
  DWORD events = 0;
  if (!GetNumberOfConsoleInputEvents(input, &events)) return 0;
  return ConsoleEventsWaiting(events);
}
