// Board and value display.
#include "interface/console/display.h"

#include <climits>
#include <cstdlib>

#include "interface/console/console.h"

constexpr int TEXT_SIZE = 32;

// Minutes:seconds from one minute on, else seconds with two decimals; narrow
// selects the unpadded kibitz form.
static char *FormatTime(char *out, size_t size, unsigned int time, int narrow) {
  // Times are in hundredths of a second: 5999 still prints as 59.99, while 7550 gives 7550 / 6000
  // = 1 and 75 % 60 = 15, so 1:15 with the leftover hundredths dropped.
  if (time > 5999)
    snprintf(out, size, narrow ? "%u:%02u" : "%3u:%02u", time / 6000, time / 100 % 60);
  else
    snprintf(out, size, narrow ? "%.2f" : "%6.2f", time / 100.0);
  return out;
}

char *DisplayTime(unsigned int time) {
  // The padded and kibitz forms have separate buffers, so one print can use both; two calls of
  // this routine in one argument list would both show whichever ran last.
  thread_local char out[TEXT_SIZE];
  return FormatTime(out, sizeof(out), time, 0);
}

char *DisplayTimeKibitz(unsigned int time) {
  thread_local char out[TEXT_SIZE];
  return FormatTime(out, sizeof(out), time, 1);
}

char *DisplayHHMM(unsigned int time) {
  thread_local char out[TEXT_SIZE];
  // An hour is 360000 hundredths and a minute 6000, so 540000 gives 1 and 90 % 60 = 30, printed as
  // 1:30; leftover seconds are dropped.
  snprintf(out, sizeof(out), "%3u:%02u", time / 360000, time / 6000 % 60);
  return out;
}

char *DisplayKM(unsigned int value) {
  thread_local char out[TEXT_SIZE];
  // The K form truncates and the M form rounds to one decimal: 1999 prints as 1K, 999999 as 999K
  // and 1500000 as 1.5M.
  if (value < 1000)
    snprintf(out, sizeof(out), "%u", value);
  else if (value > 999999)
    snprintf(out, sizeof(out), "%.1fM", value / 1000000.0);
  else
    snprintf(out, sizeof(out), "%uK", value / 1000);
  return out;
}

char *PrintKM(size_t size, int realK) {
  thread_local char out[TEXT_SIZE];
  // M is used for exact multiples alone, so no part of a size is hidden there: with realK set,
  // 2097152 prints as 2M but 1572864 as 1536K. The K form does drop a remainder.
  const size_t mega = realK ? 1 << 20 : 1000000, kilo = realK ? 1024 : 1000;
  if (size >= mega && size % mega == 0)
    snprintf(out, sizeof(out), "%4zuM", size / mega);
  else if (size < kilo)
    snprintf(out, sizeof(out), "%5zu", size);
  else
    snprintf(out, sizeof(out), "%4zuK", size / kilo);
  return out;
}

// The score from White's view, in pawns, or as a mate distance in moves.
// narrow selects the short kibitz form.
static char *FormatEvaluation(char *out, size_t size, int value, int wtm, int narrow) {
  // The score arrives from the side to move's view; negating it for Black gives White's view, so
  // 150 with Black to move prints as -1.50.
  int v = wtm ? value : -value;
  // The size of the score picks the form, while v supplies the sign. The plain mate case must test
  // value instead of v, since MATE - 2 (the mover mates with this move) and -(MATE - 1) (the mover
  // is already mated) are relative to the side to move.
  int magnitude = abs(value);
  if (magnitude <= MATE - 301)
    snprintf(out, size, narrow ? "%+.2f" : "%7.2f", v / 100.0);
  else if (magnitude > MATE)
    snprintf(out, size, "%s",
             v >= 0 ? (narrow ? "+infnty" : " +infnty") : (narrow ? "-infnty" : " -infnty"));
  else if (value == MATE - 2 || value == -(MATE - 1))
    snprintf(out, size, "%s",
             v > 0 ? (narrow ? "Mate" : "   Mate") : (narrow ? "-Mate" : "  -Mate"));
  else {
    // The distance to mate is in half-moves, so MATE - 4 gives 4 / 2 = 2 and prints as Mat02 when
    // White is winning.
    int n = (MATE - magnitude) / 2;
    snprintf(out, size,
             v > 0 ? (narrow ? "Mat%.2d" : "  Mat%.2d") : (narrow ? "-Mat%.2d" : " -Mat%.2d"), n);
  }
  return out;
}

char *DisplayEvaluation(int value, int wtm) {
  thread_local char out[TEXT_SIZE];
  return FormatEvaluation(out, sizeof(out), value, wtm, 0);
}

char *DisplayEvaluationKibitz(int value, int wtm) {
  thread_local char out[TEXT_SIZE];
  return FormatEvaluation(out, sizeof(out), value, wtm, 1);
}

void DisplayChessMove(const char *title, int move) {
  Print(DISPLAY_ALL, "%s  piece=%d, from=%d, to=%d, captured=%d, promote=%d\n", title, Piece(move),
        From(move), To(move), Captured(move), Promote(move));
}

void DisplayChessBoard(FILE *display_file, POSITION pos) {
  // Indexed by piece code + 6: negative codes, the black pieces, come first in angle brackets, the
  // empty square is entry 6, and white pieces follow between dashes.
  static const char *const cells[13] = {"<K>", "<Q>", "<R>", "<B>", "<N>", "<P>", "   ",
                                        "-P-", "-N-", "-B-", "-R-", "-Q-", "-K-"};
  const char *rule = "       +---+---+---+---+---+---+---+---+\n";
  fprintf(display_file, "\n%s", rule);
  for (int rank = RANK8; rank >= RANK1; rank--) {
    fprintf(display_file, "   %2d  ", rank + 1);
    for (int file = FILEA; file <= FILEH; file++) {
      int code = pos.board[Square(rank, file)];
      // A code outside -6 to 6 would index past the table, so it is shown as an empty square.
      if (code < -6 || code > 6) code = 0;
      const char *cell = cells[code + 6];
      // Empty squares whose rank and file have equal parity, such as a1, are the dark ones and get
      // a dot.
      if (code == 0 && (rank & 1) == (file & 1)) cell = " . ";
      fprintf(display_file, "|%s", cell);
    }
    fprintf(display_file, "|\n%s", rule);
  }
  fprintf(display_file, "         a   b   c   d   e   f   g   h\n\n");
}

void DisplayBitBoard(BITBOARD board) {
  for (int rank = RANK8; rank >= RANK1; rank--) {
    for (int file = FILEA; file <= FILEH; file++)
      printf("%s", (board >> Square(rank, file)) & 1 ? "X " : "- ");
    printf("\n");
  }
}

// Within a rank the cells run from the h-file down to the a-file.
static void PrintBitBoardRank(BITBOARD board, int rank) {
  for (int file = FILEH; file >= FILEA; file--)
    printf("%s", (board >> Square(rank, file)) & 1 ? "X " : "- ");
}

void Display2BitBoards(BITBOARD board1, BITBOARD board2) {
  for (int rank = RANK8; rank >= RANK1; rank--) {
    PrintBitBoardRank(board1, rank);
    printf("    ");
    PrintBitBoardRank(board2, rank);
    printf("\n");
  }
}

// Values in lines of 10, 16 or 8 "%3d " items; a negative size prints an 8x8
// board of -size (64) values with rank 8 on top.
void DisplayArray(const int *array, int size) {
  if (size < 0) {
    for (int rank = RANK8; rank >= RANK1; rank--) {
      printf("    ");
      for (int file = FILEA; file <= FILEH; file++) printf("%3d ", array[Square(rank, file)]);
      printf(" | %d\n", rank + 1);
    }
    printf("    ---------------------------------\n");
    printf("      a   b   c   d   e   f   g   h\n");
    return;
  }
  // The tests run in order, so 10 wins when both divide: 160 values go 10 to a line, 64 go 16 and
  // 24 go 8.
  int per_line = size % 10 == 0 ? 10 : size % 16 == 0 ? 16 : 8;
  for (int i = 0; i < size; i++) {
    if (i % per_line == 0) printf("    ");
    printf("%3d ", array[i]);
    // The second test ends a last line that is not full, as when 12 values leave 4 on the second
    // line of 8.
    if (i % per_line == per_line - 1 || i == size - 1) printf("\n");
  }
}

// Middlegame and endgame tables side by side.
void DisplayArrayX2(const int *array, const int *array2, int size) {
  if (size == 256) {
    printf("    ----------- Middlegame -----------   ");
    printf("    ------------- Endgame -----------\n");
    for (int rank = RANK8; rank >= RANK1; rank--) {
      printf("    ");
      for (int file = FILEA; file <= FILEH; file++) printf("%3d ", array[Square(rank, file)]);
      printf("  |  %d  |", rank + 1);
      for (int file = FILEA; file <= FILEH; file++) printf("%3d ", array2[Square(rank, file)]);
      printf("\n");
    }
    return;
  }
  if (size == 32 || size <= 20) {
    // Each table supplies half of size, so 20 prints 10 values from each; size 32 prints the first
    // 8 of each.
    int pairs = size == 32 ? 8 : size / 2;
    printf("    ----------- Middlegame -----------   ");
    printf("    ------------- Endgame -----------\n    ");
    for (int i = 0; i < pairs; i++) printf("%3d ", array[i]);
    printf("      ");
    for (int i = 0; i < pairs; i++) printf("%3d ", array2[i]);
    printf("\n");
    return;
  }
  Print(DISPLAY_ALL, "ERROR, invalid size = -%d in packet\n", size);
}

int ParseTime(const char *text) {
  long long value = 0, acc = 0;
  const long long cap = INT_MAX;
  for (; *text; text++) {
    if (*text >= '0' && *text <= '9') {
      value = value * 10 + (*text - '0');
      // Clamping after each digit keeps the next multiplication by ten well inside long long,
      // however long the digit string is.
      if (value > cap) value = cap;
    } else if (*text == ':') {
      // Each colon folds the finished field into the total in base 60: 1:30:00 makes acc 1, then
      // 90, and the final step returns 90 * 60 + 0 = 5400. Empty text returns 0.
      acc = acc * 60 + value;
      if (acc > cap) acc = cap;
      value = 0;
    } else
      Print(DISPLAY_ALL, "illegal character in time, please re-enter\n");
  }
  long long result = acc * 60 + value;
  return (int)(result > cap ? cap : result);
}
