// The game-history records, written by game play and by analysis mode.
#include "interface/console/history.h"

#include <cstdio>

#include "globals.h"

void HistoryWrite(int index, const char *text) {
  if (!history_file || index < 0) return;
  char record[16];
  // The precision cuts longer text to nine characters, so a record is ten bytes with its newline
  // and cannot spill into the next one.
  snprintf(record, sizeof(record), "%9.9s\n", text);
  fseek(history_file, 10L * index, SEEK_SET);
  fputs(record, history_file);
  fflush(history_file);
  history_length = index + 1;
}

int HistoryRead(int index, char *text, int size) {
  text[0] = 0;
  if (!history_file || index < 0 || index >= history_length) return 0;
  // Zero filling leaves the ten bytes read terminated for sscanf, which skips the padding blanks.
  char record[16] = {0}, word[16];
  fseek(history_file, 10L * index, SEEK_SET);
  if (fread(record, 1, 10, history_file) != 10) return 0;
  if (sscanf(record, "%15s", word) != 1) return 0;
  snprintf(text, size, "%s", word);
  return 1;
}
