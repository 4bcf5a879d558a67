// The Windows build's test for waiting input on standard input: a pipe is
// examined for bytes, a console for key or input events. Never blocks.
#pragma once

// 0 when nothing waits, else a positive count (bytes of a pipe, events of a
// console in xboard mode, 1 otherwise). A pipe whose writer has gone answers
// 1, so that the reader reads on and meets the end of input. Input that can
// be neither peeked nor read as a console (a file, or a host pipe under wine)
// is from then on read by a thread of its own, and the count is that of the
// bytes it holds (1 once it has met the end).
int StdinWaiting();

// Reads up to size bytes of standard input, as read() does: from the reading
// thread's bytes once it runs (waiting for them), else straight from the
// input. 0 at the end of input, -1 with errno set when the input failed.
int StdinRead(char *data, int size);

// The console part of StdinWaiting, apart for its tests: events pending at
// an xboard console count only from two on.
int ConsoleEventsWaiting(unsigned long events);
