// Console input: the raw buffer cut into lines, the stack of input sources,
// the tokenizer and the poll.
//
// A command file read by "input" goes on top of the source that named it:
// that source's unread lines (standard input may have delivered several at
// once) wait in a buffer of their own and are read when the file ends or is
// closed, so a command file's lines always come before them. A file that
// "input" names from a command file counts one more in the chain of files
// opened one from another (it also counts when it replaces the file that
// named it), and a chain longer than MAX_INPUT_DEPTH is refused: a file that
// inputs itself ends there instead of running for ever.
//
// cmd_buffer is always NUL-terminated text of at most BUFFER_SIZE-1 bytes: a
// read takes no more than the room left, NUL bytes arriving are turned into
// blanks, and a line that fills the whole buffer without a newline is dropped
// with a message (up to its newline). At the end of any input an unterminated
// last line is completed, so no bytes of one input source are carried into
// the next.
#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include "platform/windows/console_poll.h"
#else
#include <sys/select.h>
#endif

#include <cstdio>
#include <cstring>

#include "globals.h"
#include "interface/console/console.h"

// Raw input not yet cut into lines.
static char cmd_buffer[BUFFER_SIZE];

static int stdin_ended;         // standard input has reached its end
static int discarding;          // dropping the rest of an overlong line, up to its newline
static int last_from_terminal;  // the line last delivered was typed at a terminal
static int untrusted_bytes;     // leading bytes of cmd_buffer not typed at a terminal
static char terminal_line[BUFFER_SIZE];

// A source waiting beneath the current one, with its unread bytes.
struct INPUT_SOURCE {
  FILE *stream;
  char text[BUFFER_SIZE];
  int discarding, untrusted_bytes;
  int chain;
  FILE *above;  // the file opened on top of it
};
static INPUT_SOURCE beneath[MAX_INPUT_DEPTH];
static int depth;            // sources waiting beneath the current one
static int chain;            // command files opened one from another to reach this input
static int line_chain;       // the chain of the source that delivered the last line
static int ended_with_line;  // the current file has ended; its last line is still buffered

static int HasNewline() { return strchr(cmd_buffer, '\n') != nullptr; }

static int InputIsTerminal() { return input_stream == stdin && isatty(fileno(stdin)); }

// Appends n bytes of data to cmd_buffer (the caller made room for them). Bytes
// that were not typed at a terminal mark everything up to them as untrusted.
static void Append(const char *data, int n, int typed) {
  int held = (int)strlen(cmd_buffer);
  for (int i = 0; i < n; i++) cmd_buffer[held++] = data[i] ? data[i] : ' ';
  cmd_buffer[held] = 0;
  if (!typed) untrusted_bytes = held;
}

int InputPushFile(FILE *file) {
  if (depth == MAX_INPUT_DEPTH || line_chain >= MAX_INPUT_DEPTH) return 0;
  INPUT_SOURCE &saved = beneath[depth++];
  saved.stream = input_stream ? input_stream : stdin;
  memcpy(saved.text, cmd_buffer, sizeof(saved.text));
  saved.discarding = discarding;
  saved.untrusted_bytes = untrusted_bytes;
  saved.chain = chain;
  saved.above = file;
  input_stream = file;
  chain = line_chain + 1;
  cmd_buffer[0] = 0;
  discarding = untrusted_bytes = ended_with_line = 0;
  return 1;
}

void InputCloseFile() {
  if (!input_stream || input_stream == stdin) return;
  fclose(input_stream);
  ended_with_line = 0;
  if (depth == 0 || beneath[depth - 1].above != input_stream) {
    // A file made the input directly: the bytes left are its own.
    input_stream = stdin;
    cmd_buffer[0] = 0;
    discarding = untrusted_bytes = chain = 0;
    return;
  }
  const INPUT_SOURCE &saved = beneath[--depth];
  input_stream = saved.stream;
  memcpy(cmd_buffer, saved.text, sizeof(cmd_buffer));
  discarding = saved.discarding;
  untrusted_bytes = saved.untrusted_bytes;
  chain = saved.chain;
}

#ifndef _WIN32
int IsSameFile(const char *name, FILE *file) {
  struct stat named, open;
  return file && stat(name, &named) == 0 && fstat(fileno(file), &open) == 0 &&
         named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}
#endif

int InputReadsFile(const char *name) {
  if (input_stream != stdin && IsSameFile(name, input_stream)) return 1;
  for (int i = 0; i < depth; i++)
    if (beneath[i].stream != stdin && IsSameFile(name, beneath[i].stream)) return 1;
  return 0;
}

// End of the current input. Standard input has ended for good. A file is
// closed and the source beneath it comes back; an unterminated last line is
// completed first and the file is closed once that line has been read.
static void EndOfInput() {
  int typed = InputIsTerminal();
  discarding = 0;
  int held = (int)strlen(cmd_buffer);
  if (held > 0 && cmd_buffer[held - 1] != '\n' && held < BUFFER_SIZE - 1) Append("\n", 1, typed);
  if (input_stream == stdin) {
    stdin_ended = 1;
  } else if (HasNewline()) {
    ended_with_line = 1;
  } else {
    InputCloseFile();
  }
}

// The Windows build's standard input may be held by a reading thread of the
// platform layer (StdinRead).
static ssize_t ReadSome(FILE *stream, char *data, int size) {
#ifdef _WIN32
  if (stream == stdin) return StdinRead(data, size);
#endif
  return read(fileno(stream), data, (size_t)size);
}

int ReadInput() {
  if (!input_stream) input_stream = stdin;
  if (ended_with_line) return 0;
  int room = BUFFER_SIZE - 1 - (int)strlen(cmd_buffer);
  if (room <= 0) return 1;
  char local[BUFFER_SIZE];
  ssize_t bytes;
  do bytes = ReadSome(input_stream, local, room);
  while (bytes < 0 && errno == EINTR);
  if (bytes < 0 && input_stream != stdin) {
    Print(DISPLAY_ALL, "ERROR.  command file is unreadable, returning to standard input\n");
    InputCloseFile();
    return 0;
  }
  if (bytes < 0) {
    Print(DISPLAY_ALL, "ERROR!  input I/O stream is unreadable, exiting.\n");
    VarkelExit(1);
  }
  if (bytes == 0) {
    EndOfInput();
    return 0;
  }
  const char *start = local;
  int n = (int)bytes;
  if (discarding) {
    const char *nl = (const char *)memchr(local, '\n', (size_t)n);
    if (!nl) return 1;
    discarding = 0;
    n -= (int)(nl + 1 - local);
    start = nl + 1;
  }
  Append(start, n, InputIsTerminal());
  return 1;
}

void ReadClear() {
  while (depth > 0 && input_stream != stdin) InputCloseFile();
  depth = chain = 0;
  cmd_buffer[0] = 0;
  ended_with_line = 0;
  discarding = 0;
  untrusted_bytes = 0;
}

// Drops a line that fills the whole buffer without a newline.
static void DropOverlongLine() {
  Print(DISPLAY_ALL, "ERROR.  input line longer than %d characters ignored\n", BUFFER_SIZE - 1);
  cmd_buffer[0] = 0;
  untrusted_bytes = 0;
  discarding = 1;
}

int Read(int wait, char *line) {
  line[0] = 0;
  while (!HasNewline()) {
    if ((int)strlen(cmd_buffer) >= BUFFER_SIZE - 1) {
      DropOverlongLine();
      continue;
    }
    if (!wait) {
      if (!CheckInput()) return 0;
      int got = ReadInput();
      if (!HasNewline()) {
        // The end of standard input stops a search that has no time limit;
        // the main loop then reads the end and runs the end command.
        if (!got && stdin_ended && (pondering || analyze_mode)) abort_search = 1;
        return 0;
      }
      break;
    }
    if (!ReadInput() && !HasNewline()) return -1;
  }
  char *nl = strchr(cmd_buffer, '\n');
  *nl = 0;
  char *cr = strchr(cmd_buffer, '\r');
  if (cr) *cr = ' ';
  strcpy(line, cmd_buffer);
  line_chain = chain;
  int consumed = (int)(nl + 1 - cmd_buffer);
  memmove(cmd_buffer, nl + 1, strlen(nl + 1) + 1);
  last_from_terminal = untrusted_bytes == 0 && InputIsTerminal();
  untrusted_bytes = untrusted_bytes > consumed ? untrusted_bytes - consumed : 0;
  if (last_from_terminal)
    strcpy(terminal_line, line);
  else
    terminal_line[0] = 0;
  if (ended_with_line && !HasNewline()) InputCloseFile();
  return 1;
}

int LineFromTerminal(const char *line) {
  if (!last_from_terminal || strcmp(line, terminal_line)) return 0;
  terminal_line[0] = 0;  // a line is accepted once
  return 1;
}

int InputEnded() { return stdin_ended && input_stream == stdin && !HasNewline(); }

int ReadParse(const char *text, char *words[], const char *delimiters) {
  static char scratch[BUFFER_SIZE];
  snprintf(scratch, sizeof(scratch), "%s", text);
  for (int i = 0; i < MAX_ARGS; i++) words[i][0] = 0;
  int count = 0;
  char *p = scratch;
  while (count < MAX_ARGS) {
    p += strspn(p, delimiters);
    if (!*p) break;
    size_t length = strcspn(p, delimiters);
    size_t kept = length < (size_t)ARG_SIZE - 1 ? length : (size_t)ARG_SIZE - 1;
    memcpy(words[count], p, kept);
    words[count][kept] = 0;
    count++;
    p += length;
  }
  return count;
}

// A console script (a pipe or a file outside the protocols): its lines are
// all queued at once, not typed when the engine is ready for them.
static int InputFromScript() {
  return !xboard && !ics && input_stream == stdin && !isatty(fileno(stdin));
}

// The Windows build polls its console or pipe instead (StdinWaiting).
static int StdinReadable() {
#ifdef _WIN32
  return StdinWaiting();
#else
  fd_set readfds;
  FD_ZERO(&readfds);
  FD_SET(fileno(stdin), &readfds);
  struct timeval tv = {0, 0};
  return select(fileno(stdin) + 1, &readfds, nullptr, nullptr, &tv) > 0;
#endif
}

// Standard input is polled whatever it is: a terminal or a pipe answers
// select() when bytes have arrived, a regular file is always readable (the
// read then finds its next bytes or its end). Polling starts once start-up
// has finished; before that nothing reads input.
int InputPolled() { return initialized && !batch_mode; }

int CheckInput() {
  if (!InputPolled()) return 0;
  if (InputFromScript() && thinking && !pondering && !analyze_mode) {
    // While the engine thinks on its own move a script's queued lines wait
    // for the main loop; only the script's end stops the search.
    if (!HasNewline() && !stdin_ended && StdinReadable()) ReadInput();
    return InputEnded();
  }
  if (HasNewline() || stdin_ended) return 1;
  return StdinReadable();
}

int StrCnt(const char *string, char testchar) {
  int count = 0;
  for (; *string; string++) count += *string == testchar;
  return count;
}
