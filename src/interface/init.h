// Program start-up: the environment, the two passes over the command line and
// the rc file, and the one-time set-up of every table and file.
#pragma once

constexpr int MAX_LOG_ID = 9999;  // highest number of a log and game-history file

// main's start-up half; afterwards the game loop runs.
void StartUp(int argc, char **argv);
// Builds the tables and opens the files, in a fixed order (later tables are
// computed from earlier ones).
void Initialize();
// The number of the log and game-history files to open next. The first call
// of a run searches for the first free number (taking back a short log that
// no running engine holds, locked from then on); later calls count on.
int InitializeGetLogID();
// Opens log_file and history_file under the next free number, creating each
// file afresh so that no other run's files are overwritten. Returns 0 when the
// game-history file cannot be created (log_file may then be open).
int OpenLogFiles();
// Closes log_file and removes its file (log_filename), giving the number up.
void RemoveLogFile();
