// The Windows build's test for waiting input on standard input: a pipe is
// examined for bytes, a console for key or input events. Never blocks.
#pragma once

// 0 when nothing waits, else a positive count (bytes of a pipe, events of a
// console in xboard mode, 1 otherwise). A pipe that cannot be examined (its
// writer has gone, or standard input is a file) answers 1, so that the reader
// reads on and meets the end of input.
int StdinWaiting();

// The console part of StdinWaiting, apart for its tests: events pending at
// an xboard console count only from two on.
int ConsoleEventsWaiting(unsigned long events);
