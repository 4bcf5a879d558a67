// Console services every layer prints and polls through: line input from
// standard input or a command file, the tokenizer, the input poll, Print with
// its verbosity mask and log copy, the exit routine and reverse video.
#pragma once

#include <cstdint>
#include <cstdio>

#include "chess.h"

// Message classes of Print, which are also the bits of display_options: a
// message is shown when its class meets the mask.
enum DISPLAY_CLASS {
  DISPLAY_TIME = 1,       // time used for each move played
  DISPLAY_CHANGES = 2,    // principal variation each time it changes
  DISPLAY_VARIATION = 4,  // principal variation at the end of each iteration
  DISPLAY_STATS = 8,      // basic search statistics after each search
  DISPLAY_EXTSTATS = 16,  // extended search statistics after each search
  DISPLAY_MOVES = 32,     // ply-1 moves as they are searched (progress line)
  DISPLAY_MOVENUM = 64,   // move numbers in variations
  DISPLAY_GENERAL = 128,  // general informational messages
  DISPLAY_NODES = 256,    // ply-1 node counts after each iteration
  DISPLAY_PLY1 = 512,     // ply-1 moves and evaluations
  DISPLAY_ALL = 4095,     // every class: shown unless the whole mask is clear
  DISPLAY_DEFAULT = DISPLAY_ALL & ~(DISPLAY_NODES | DISPLAY_PLY1),  // 3327
};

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
// Empties cmd_buffer (and forgets every source waiting beneath the current one).
// Nothing in the program calls it.
void ReadClear();
// Makes file (open for reading) the current input, for the console to close
// at its end. The unread lines of the source it replaces wait beneath it and
// come back when the file ends or InputCloseFile closes it. 0 when too many
// files are open on top of one another, or when the line being run comes from
// the last of MAX_INPUT_DEPTH command files opened one from another (nothing
// changes).
constexpr int MAX_INPUT_DEPTH = 8;
int InputPushFile(FILE *file);
// Closes the file being read (not standard input): reading goes on with the
// source beneath it, its unread lines intact.
void InputCloseFile();
// 1 when name names the file that the open stream file reads or writes.
int IsSameFile(const char *name, FILE *file);
// 1 when name names a file that an input source is reading.
int InputReadsFile(const char *name);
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

// What the command interpreter did with a line: the result of Option and of
// every command handler.
enum COMMAND_RESULT {
  NOT_A_COMMAND = 0,        // the caller may read the line as a move
  COMMAND_DONE = 1,         // the command ran
  COMMAND_THINK = -1,       // the engine must start thinking now
  COMMAND_BUSY = 2,         // cannot run while a search runs; nothing was done
  COMMAND_STOP_SEARCH = 3,  // a running search must stop so the line runs again
};

// The command interpreter as seen from below: the search hands lines typed
// during a search to it. Start-up installs Option here.
typedef int (*OPTION_HOOK)(TREE *tree);
extern OPTION_HOOK option_hook;

// 1 when the line now in buffer was typed at an interactive terminal (not read
// from a file, the rc file or a pipe); the shell escape runs only such lines.
int LineFromTerminal(const char *line);
