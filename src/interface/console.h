// Console services every layer prints and polls through: line input from
// standard input or a command file, the tokenizer, the input poll, Print with
// its verbosity mask and log copy, the exit routine and reverse video.
#pragma once

#include <cstdint>

#include "chess.h"

// Prints when vb meets display_options; copies to the open log.
void Print(int vb, const char *fmt, ...) __attribute__((format(printf, 2, 3)));

// Ends the program with status, after stopping the search threads.
[[noreturn]] void VarkelExit(int status);
// Installed by the parallel search once it has started helper threads: ends
// and joins them before the program exits with status.
extern void (*end_helper_threads_hook)(int status);

// Monotonic clock in centiseconds.
unsigned int ReadClock();

// Moves the next line of cmd_buffer into line (BUFFER_SIZE bytes).
// wait set: 1 a line, -1 end of the current input. wait 0: 1 a line, 0 none
// waiting, -1 when standard input has ended and no complete line is left.
int Read(int wait, char *line);
// One read of input_stream into cmd_buffer: 1 bytes arrived, 0 end of input.
int ReadInput();
// Empties cmd_buffer.
void ReadClear();
// Splits text at runs of delimiters into the MAX_ARGS word buffers; returns the
// number of words. Every buffer is emptied first; a word is cut at ARG_SIZE-1.
int ReadParse(const char *text, char *words[], const char *delimiters);
// 1 when standard input has ended and no complete line is left: the game
// loop then runs the end command (a command file's end is not the end of input).
int InputEnded();
// Non-zero when input is waiting on standard input (or standard input has
// ended); never blocks.
int CheckInput();
// 0 when standard input is not polled (before start-up has finished, or in
// batch mode): a search without a time limit must not wait for input then.
// A terminal, a pipe or a file is polled.
int InputPolled();
// Number of bytes of string equal to testchar.
int StrCnt(const char *string, char testchar);
// Handler of the child-ended signal: reaps finished children.
void SignalInterrupt(int sigtype);
// Texts that switch the console to reverse video and back ("" without ansi).
const char *Reverse();
const char *Normal();

// The command interpreter as seen from below: the search hands lines typed
// during a search to it. Start-up installs Option here.
typedef int (*OPTION_HOOK)(TREE *tree);
extern OPTION_HOOK option_hook;

// 1 when the line now in buffer was typed at an interactive terminal (not read
// from a file, the rc file or a pipe); the shell escape runs only such lines.
int LineFromTerminal(const char *line);
