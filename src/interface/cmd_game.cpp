// Game control commands: the side to move, take-backs, set-up, new game,
// resignation and the end of the program, the search depth and the mode.
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/attacks.h"
#include "board/board.h"
#include "book/learn.h"
#include "globals.h"
#include "interface/commands.h"
#include "interface/console/console.h"
#include "interface/edit.h"
#include "interface/game_commands.h"
#include "interface/newgame.h"
#include "interface/option.h"
#include "search/parallel.h"

constexpr int MAX_RESIGN = 300;  // pawns: -100 x resign stays a score

long long Number(const char *text) {
  constexpr long long bound = 1000000000000LL;
  long long value = strtoll(text, nullptr, 10);
  return value < -bound ? -bound : value > bound ? bound : value;
}

bool InRange(const char *what, double value, long long low, long long high) {
  if (value >= static_cast<double>(low) && value <= static_cast<double>(high)) return true;
  Print(DISPLAY_ALL, "ERROR, %s must be >= %lld and <= %lld\n", what, low, high);
  return false;
}

int RunLine(TREE *tree, const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(buffer, BUFFER_SIZE, fmt, ap);
  va_end(ap);
  return Option(tree);
}

// ---- side to move

// Hands the turn to the other side without a move. A side in check cannot
// pass (the other side could take its king), and a pass ends any right to
// capture en passant, so the target and its key term go.
static void HandTurnOver(TREE *tree) {
  if (Attacked(tree, tree->pos.kingsq[wtm], !wtm)) {
    Print(DISPLAY_ALL, "ERROR side to move is in check, it cannot pass\n");
    return;
  }
  SEARCH_POSITION &state = tree->position[0];
  if (state.enpassant_target) {
    tree->pos.hash_key ^= enpassant_random[state.enpassant_target];
    state.enpassant_target = 0;
  }
  Pass();
}

int CmdWhite(TREE *tree) {
  ForgetVariation();
  if (!wtm) HandTurnOver(tree);
  force = 0;
  return COMMAND_DONE;
}

int CmdBlack(TREE *tree) {
  ForgetVariation();
  if (wtm) HandTurnOver(tree);
  force = 0;
  return COMMAND_DONE;
}

// ---- take-backs and replay

// Replays the recorded game from its start up to half-move h (records
// 0 .. h-1), never past what was actually recorded.
void ReplayGame(TREE *tree, int h) {
  if (initial_position[0]) {
    char fen[sizeof(initial_position)];
    snprintf(fen, sizeof(fen), "%s", initial_position);
    int n = ReadParse(fen, args, " ;");
    SetBoard(tree, n, args, 1);
  } else {
    InitializeChessBoard(tree);
  }
  // A game that starts with Black to move begins with White's pass: that
  // pass is part of the start, not a move to take back.
  if (!wtm && h < 1) h = 1;
  wtm = 1;
  move_number = 1;
  int recorded = history_length;
  if (h > recorded) h = recorded;
  for (int i = 0; i < h; i++) {
    char text[16];
    if (!HistoryRead(i, text, sizeof(text))) break;
    if (!strcmp(text, "pass")) {
      wtm = !wtm;
      if (wtm) move_number++;
      continue;
    }
    int move = InputMove(tree, text, 0, wtm, 0, 0);
    if (!move) {
      printf("ERROR!  move %s is illegal\n", text);
      break;
    }
    MakeMoveRoot(tree, move, wtm);
    wtm = !wtm;
    if (wtm) move_number++;
  }
  history_length = recorded;
}

int CmdReset(TREE *tree) {
  if (nargs < 2) {
    printf("usage:  reset <movenumber>\n");
    return COMMAND_DONE;
  }
  long long n = Number(args[1]);
  if (n < 0) {
    printf("usage:  reset <movenumber>\n");
    return COMMAND_DONE;
  }
  // Nothing lies beyond the recorded game: the move after its last half-move.
  long long last = (history_length + 2) / 2 + 1;
  if (n > last) n = last;
  ForgetVariation();
  last_mate_score = 0;
  over = 0;
  move_number = static_cast<int>(n);
  if (n == 0) {
    move_number = 1;
    return COMMAND_DONE;
  }
  int h = static_cast<int>(2 * n - wtm - 1);
  root_wtm = !wtm;
  ReplayGame(tree, h);
  moves_out_of_book = 0;
  CountMovesToControl();
  return COMMAND_DONE;
}

// True at the first half-move of the game: nothing to take back.
static int AtGameStart() {
  if (move_number != 1) return 0;
  if (wtm) return 1;
  char text[16];
  return HistoryRead(0, text, sizeof(text)) && !strcmp(text, "pass");
}

int CmdUndo(TREE *tree) {
  if (AtGameStart()) return COMMAND_DONE;
  wtm = !wtm;
  RunLine(tree, "reset %d", wtm ? move_number : move_number - 1);
  return COMMAND_DONE;
}

int CmdRemove(TREE *tree) {
  if (move_number <= 1) return COMMAND_DONE;
  move_number--;
  RunLine(tree, "reset %d", move_number);
  return COMMAND_DONE;
}

int CmdMn(TREE *) {
  if (nargs < 2) {
    printf("usage:  mn <number>\n");
    return COMMAND_DONE;
  }
  long long n = Number(args[1]);
  if (!InRange("move number", static_cast<double>(n), 1, MAX_MOVE_NUMBER)) return COMMAND_DONE;
  move_number = static_cast<int>(n);
  Print(DISPLAY_GENERAL, "move number set to %d\n", move_number);
  return COMMAND_DONE;
}

// ---- set-up

// The common ending of every set-up: the game starts here at move 1.
void RestartGameRecord() {
  move_number = 1;
  history_length = 0;
  if (!wtm) {
    wtm = 1;
    HistoryWrite(0, "pass");
    wtm = 0;
  }
}

void StartFromPosition(TREE *tree) {
  RestartGameRecord();
  ForgetVariation();
  // What "savepos *" does, called directly: a nested run of the interpreter
  // would overwrite the words of the command that set the position up.
  SavePositionAsStart(tree);
}

void SetUpGame(TREE *tree, const char *fen) {
  SetBoardFromText(tree, fen, 0);
  over = 0;
  StartFromPosition(tree);
}

static int SetUp(TREE *tree, int first_word) {
  char line[BUFFER_SIZE];
  snprintf(line, sizeof(line), "%s", buffer);
  int n = ReadParse(line, args, " \t;=");
  SetBoard(tree, n - first_word, args + first_word, 0);
  over = 0;
  StartFromPosition(tree);
  return COMMAND_DONE;
}

int CmdEdit(TREE *tree) {
  if (Edit() < 0) return COMMAND_DONE;  // input ended mid-edit: the end command follows
  StartFromPosition(tree);
  return COMMAND_DONE;
}

int CmdSetboard(TREE *tree) { return SetUp(tree, 1); }

int CmdBareFen(TREE *tree) { return SetUp(tree, 0); }

int CmdWild(TREE *tree) {
  if (nargs < 2) {
    printf("usage:  wild <value>\n");
    return COMMAND_DONE;
  }
  if (atoi(args[1]) == 7)
    RunLine(tree, "setboard 4k/5ppp/////PPP/3K/ w");
  else
    printf("sorry, only wild7 implemented at present\n");
  return COMMAND_DONE;
}

// ---- new game

int CmdNew(TREE *) {
  new_game = 1;
  if (Searching()) return COMMAND_STOP_SEARCH;
  if (max_threads) {
    Print(DISPLAY_GENERAL, "parallel threads terminated.\n");
    EndHelperThreads(1);
  }
  NewGame(0);
  return COMMAND_STOP_SEARCH;
}

// ---- resign

int CmdResign(TREE *) {
  if (nargs < 2) {
    if (varkel_is_white) {
      AnnounceResult("1-0", "result 1-0");
    } else {
      AnnounceResult("0-1", "result 0-1");
    }
    return COMMAND_DONE;
  }
  long long n = Number(args[1]);
  if (!InRange("resign", static_cast<double>(n), 0, MAX_RESIGN)) return COMMAND_DONE;
  int count = resign_count;
  if (nargs == 3 && !NumberArgument(args[2], "resign count", 0, INT_MAX, &count))
    return COMMAND_DONE;
  resign = static_cast<int>(n);
  resign_count = count;
  if (resign)
    Print(DISPLAY_GENERAL, "resign after %d consecutive moves with score < %d.\n", resign_count,
          -resign);
  else
    Print(DISPLAY_GENERAL, "disabled resignations.\n");
  return COMMAND_DONE;
}

// ---- end of the program

// Ends the program: learns from the game, closes the book, game-history and
// log files.
static int EndProgram() {
  abort_search = 1;
  // The helper threads are inside the tree while a search runs: the search
  // stops first, and the line runs again once it has.
  if (Searching()) return COMMAND_STOP_SEARCH;
  quit = 1;
  // The last score, from White's side, is learned for the book line played.
  if (moves_out_of_book)
    LearnBook(varkel_is_white ? last_search_value : -last_search_value, 0, 0, 1);
  if (book_file) fclose(book_file);
  if (books_file) fclose(books_file);
  book_file = books_file = normal_bs_file = nullptr;
  if (history_file) fclose(history_file);
  history_file = nullptr;
  if (log_file) fclose(log_file);
  log_file = nullptr;
  VarkelExit(0);
}

int CmdEnd(TREE *) { return EndProgram(); }

int CmdQuit(TREE *) { return EndProgram(); }

// ---- search depth and mode

int CmdDepth(TREE *) {
  if (nargs < 2) {
    printf("usage:  depth <n>\n");
    return COMMAND_DONE;
  }
  if (!NumberArgument(args[1], "depth", 0, INT_MAX, &search_depth)) return COMMAND_DONE;
  Print(DISPLAY_GENERAL, "search depth set to %d.\n", search_depth);
  return COMMAND_DONE;
}

static void NormalMode() {
  mode = normal_mode;
  book_weight_learn = 1.0;
  book_weight_freq = 1.0;
  book_weight_eval = 0.5;
}

int CmdMode(TREE *) {
  if (nargs > 1) {
    if (!strcmp(args[1], "tournament")) {
      mode = tournament_mode;
      printf("use 'settc' command if a game is restarted after Varkel\n");
      printf("has been terminated for any reason.\n");
    } else if (!strcmp(args[1], "normal")) {
      NormalMode();
    } else if (!strcmp(args[1], "match")) {
      mode = normal_mode;
      book_weight_learn = 1.0;
      book_weight_freq = 0.2;
      book_weight_eval = 0.1;
    } else {
      printf("usage:  mode normal|tournament|match\n");
      NormalMode();
    }
  }
  printf(mode == tournament_mode ? "tournament mode.\n" : "normal mode.\n");
  return COMMAND_DONE;
}
