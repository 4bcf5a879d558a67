// Console and pipe polling of standard input.
#include "platform/windows/console_poll.h"

#include <conio.h>
#include <io.h>
#include <process.h>
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "chess.h"
#include "globals.h"

namespace {

constexpr DWORD WINDOW_AND_MOUSE_INPUT = ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT;  // 0x18

HANDLE input;
int examined;          // the handle has been looked at
int input_is_pipe;     // standard input is not a console (a pipe or a file)
int console_prepared;  // window and mouse events are off, the old ones flushed

// Input that can be neither peeked nor read as a console (under wine a host
// pipe answers the peek with "not supported") is read by a thread of its
// own into a buffer, which the poll examines and StdinRead drains. Once the
// reader runs, nothing else reads standard input. Only the main thread polls
// and reads, so reader_running needs no lock; the rest is under reader_lock.
int reader_running;
SRWLOCK reader_lock = SRWLOCK_INIT;
CONDITION_VARIABLE bytes_arrived = CONDITION_VARIABLE_INIT;
CONDITION_VARIABLE room_made = CONDITION_VARIABLE_INIT;
char pending[BUFFER_SIZE];
int pending_bytes;
int reader_ended;  // the last read found the end of input (or failed)
int reader_error;  // errno of a failed read, 0 at the end of input

unsigned __stdcall ReadStandardInput(void *) {
  char chunk[sizeof(pending)];
  for (;;) {
    AcquireSRWLockExclusive(&reader_lock);
    while (pending_bytes == (int)sizeof(pending))
      SleepConditionVariableSRW(&room_made, &reader_lock, INFINITE, 0);
    unsigned room = (unsigned)(sizeof(pending) - pending_bytes);
    ReleaseSRWLockExclusive(&reader_lock);
    int got = _read(0, chunk, room);  // only this thread appends, so room stays
    int error = errno;
    AcquireSRWLockExclusive(&reader_lock);
    if (got > 0) {
      memcpy(pending + pending_bytes, chunk, (size_t)got);
      pending_bytes += got;
    } else {
      reader_ended = 1;
      reader_error = got < 0 ? error : 0;
    }
    WakeAllConditionVariable(&bytes_arrived);
    ReleaseSRWLockExclusive(&reader_lock);
    if (got <= 0) return 0;
  }
}

int StartReader() {
  uintptr_t thread = _beginthreadex(nullptr, 0, ReadStandardInput, nullptr, 0, nullptr);
  if (!thread) return 0;
  CloseHandle(reinterpret_cast<HANDLE>(thread));
  reader_running = 1;
  return 1;
}

// The bytes the reader holds; 1 once it has met the end, so that the line
// reader reads on and meets it too.
int ReaderBytesWaiting() {
  AcquireSRWLockShared(&reader_lock);
  int waiting = pending_bytes ? pending_bytes : reader_ended;
  ReleaseSRWLockShared(&reader_lock);
  return waiting;
}

// An xboard front end at a console: only its keys are input.
void PrepareConsole() {
  DWORD mode = 0;
  if (GetConsoleMode(input, &mode)) SetConsoleMode(input, mode & ~WINDOW_AND_MOUSE_INPUT);
  FlushConsoleInputBuffer(input);
  console_prepared = 1;
}

// A broken pipe is the end of input: the answer 1 lets the reader meet it.
// Any other failure hands standard input to the reader thread.
int PipeBytesWaiting() {
  DWORD bytes = 0;
  if (PeekNamedPipe(input, nullptr, 0, nullptr, &bytes, nullptr))
    return bytes > 0x7fffffff ? 0x7fffffff : (int)bytes;
  if (GetLastError() == ERROR_BROKEN_PIPE || !StartReader()) return 1;
  return ReaderBytesWaiting();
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
  if (reader_running) return ReaderBytesWaiting();
  if (input_is_pipe) return PipeBytesWaiting();
  if (!xboard) return _kbhit();
  if (!console_prepared) PrepareConsole();
  DWORD events = 0;
  if (!GetNumberOfConsoleInputEvents(input, &events)) return 0;
  return ConsoleEventsWaiting(events);
}

int StdinRead(char *data, int size) {
  if (!reader_running) return _read(0, data, (unsigned)size);
  AcquireSRWLockExclusive(&reader_lock);
  while (!pending_bytes && !reader_ended)
    SleepConditionVariableSRW(&bytes_arrived, &reader_lock, INFINITE, 0);
  int taken = pending_bytes < size ? pending_bytes : size;
  memcpy(data, pending, (size_t)taken);
  memmove(pending, pending + taken, (size_t)(pending_bytes - taken));
  pending_bytes -= taken;
  WakeAllConditionVariable(&room_made);
  int error = reader_error;
  ReleaseSRWLockExclusive(&reader_lock);
  if (taken || !error) return taken;
  errno = error;
  return -1;
}
