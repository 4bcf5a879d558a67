// Commands of the xboard/winboard protocol and of chess-server (ICS) play:
// the handshake, force mode, pondering switches, draw offers, results,
// opponent information and the server-side player lists.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/board.h"
#include "book/learn.h"
#include "globals.h"
#include "interface/commands.h"
#include "interface/console/console.h"
#include "interface/game_commands.h"
#include "interface/newgame.h"
#include "search/ponder.h"

// Answers the words that an xboard front end, a chess server or a console user sends, chiefly by
// setting globals that steer pondering, drawing, resigning and book choice. Handlers take their
// words from args and nargs and return a code that tells whether the word was taken. CmdList fills
// fixed tables of player names, and CmdName later looks the opponent up in them and adjusts the
// same globals, possibly opening a book stream and loading a personality. A special player's book
// is shared between books_file and special_book, so it has to be released through
// CloseSpecialPlayerBook.
static int CpuCount() { return max_threads < 1 ? 1 : max_threads; }

// Forgets the expected reply and the kept variation: the game changed.
void ForgetVariation() {
  ponder_move = 0;
  last_pv.pathl = 0;
  last_pv.pathd = 0;
}

// Outside xboard the word is handed back as no command; under xboard a fixed line of zeros is the
// whole reply.
int CmdDot(TREE *) {
  if (!xboard) return NOT_A_COMMAND;
  printf("stat01: 0 0 0 0 0\n");
  fflush(stdout);
  return COMMAND_DONE;
}

int CmdAccepted(TREE *) { return COMMAND_DONE; }
int CmdEot(TREE *) { return COMMAND_DONE; }
int CmdQuestion(TREE *) { return COMMAND_DONE; }
// This word and the next two are swallowed without effect under xboard, but at the console they
// are handed back as no command.
int CmdBeep(TREE *) { return xboard ? COMMAND_DONE : NOT_A_COMMAND; }
int CmdBogus(TREE *) { return xboard ? COMMAND_DONE : NOT_A_COMMAND; }
int CmdRandom(TREE *) { return xboard ? COMMAND_DONE : NOT_A_COMMAND; }

int CmdBk(TREE *) {
  printf("\t%s\n\n", book_hint);
  fflush(stdout);
  return xboard ? COMMAND_DONE : NOT_A_COMMAND;
}

int CmdComputer(TREE *) {
  Print(DISPLAY_GENERAL, "playing a computer!\n");
  computer_opponent = 1;
  accept_draws = 1;
  resign = 5;
  resign_counter = 4;
  book_selection_width = 1;
  usage_level = 0;
  // Without a separate book for computer opponents the normal one stays in use, so books_file is
  // not set to null by a missing file.
  books_file = computer_bs_file ? computer_bs_file : normal_bs_file;
  return COMMAND_DONE;
}

int CmdDraw(TREE *) {
  if (nargs < 2) {
    // A bare "draw" is the opponent's offer. It is noted as pending, and if the engine has already
    // made an offer of its own the two together end the game at once.
    draw_offer_pending = 1;
    if (draw_offered) {
      AnnounceResult("1/2-1/2", "1/2-1/2 {Draw agreed}");
    }
    return COMMAND_DONE;
  }
  if (!strcmp(args[1], "accept")) {
    accept_draws = 1;
    Print(DISPLAY_GENERAL, "accept draw offers\n");
  } else if (!strcmp(args[1], "decline")) {
    accept_draws = 0;
    Print(DISPLAY_GENERAL, "decline draw offers\n");
  } else if (!strcmp(args[1], "offer")) {
    offer_draws = 1;
    Print(DISPLAY_GENERAL, "offer draws\n");
  } else if (!strcmp(args[1], "nooffer")) {
    offer_draws = 0;
    Print(DISPLAY_GENERAL, "do not offer draws\n");
  } else {
    Print(DISPLAY_GENERAL, "usage: draw accept|decline|offer|nooffer\n");
  }
  return COMMAND_DONE;
}

int CmdEasy(TREE *) {
  ponder = 0;
  Print(DISPLAY_GENERAL, "pondering disabled.\n");
  return COMMAND_DONE;
}

int CmdHard(TREE *) {
  ponder = 1;
  Print(DISPLAY_GENERAL, "pondering enabled.\n");
  return COMMAND_DONE;
}

// Console form of "force": replaces the last move of the game.
static void ReplaceLastMove(TREE *tree) {
  // Keeps the typed move across the "reset" command, which RunLine runs while this one is still
  // being handled.
  char text[ARG_SIZE];
  ForgetVariation();
  snprintf(text, sizeof(text), "%s", args[1]);
  int saved_wtm = wtm, saved_move_number = move_number;
  // The last move was Black's of the previous number if White is to move, else White's of the
  // current number. With White to move at move 10 it is Black's 9th: wtm flips to 0, "reset 9"
  // goes back to it, and the new move is written at history index 2 * 9 - 0 - 1 = 17.
  int last_move_number = wtm ? move_number - 1 : move_number;
  wtm = !wtm;
  RunLine(tree, "reset %d", last_move_number);
  int move = InputMove(tree, text, 0, wtm, 0, 0);
  if (move) {
    if (input_stream != stdin) printf("%s\n", OutputMove(tree, move, 0, wtm));
    HistoryWrite(2 * move_number - wtm - 1, OutputMove(tree, move, 0, wtm));
    MakeMoveRoot(tree, move, wtm);
    ForgetVariation();
    // MakeMoveRoot leaves the side to move and the move number to its caller. One move replaced
    // another, so both are again what they were before the command.
    wtm = saved_wtm;
    move_number = saved_move_number;
  } else {
    if (input_stream == stdin) printf("illegal move.\n");
    // Put the replaced move back: replay the whole recorded game again.
    wtm = saved_wtm;
    RunLine(tree, "reset %d", saved_move_number);
  }
}

int CmdForce(TREE *tree) {
  // Under xboard "force" takes no move: it sets the mode and returns the code that also stops a
  // running search.
  if (xboard) {
    force = 1;
    return COMMAND_STOP_SEARCH;
  }
  if (nargs < 2) {
    printf("usage:  force <move>\n");
    return COMMAND_DONE;
  }
  ReplaceLastMove(tree);
  return COMMAND_DONE;
}

int CmdHint(TREE *) {
  if (hint[0]) {
    printf("Hint: %s\n", hint);
    fflush(stdout);
  }
  return COMMAND_DONE;
}

int CmdIcs(TREE *) {
  ics = 1;
  // The mask can only clear bits, so display options that were already off stay off.
  display_options &= DISPLAY_ALL & ~DISPLAY_MOVES;
  return COMMAND_DONE;
}

// While a search or the analysis loop runs in place of the main loop, the
// answer goes at once; otherwise the main loop answers before its next move.
// Either way the answer echoes the word as sent, so any number comes back
// unchanged, however long it is.
int CmdPing(TREE *) {
  if (pondering || analyze_mode)
    Print(DISPLAY_ALL, "pong %s\n", args[1]);
  else
    snprintf(pong, sizeof(pong), "%s", args[1]);
  return COMMAND_DONE;
}

int CmdPlayother(TREE *) {
  force = 0;
  return COMMAND_DONE;
}

int CmdPonder(TREE *tree) {
  if (nargs < 2) {
    printf("usage:  ponder off|on|<move>\n");
    return COMMAND_DONE;
  }
  if (!strcmp(args[1], "on")) {
    ponder = 1;
    Print(DISPLAY_GENERAL, "pondering enabled.\n");
  } else if (!strcmp(args[1], "off")) {
    ponder = 0;
    Print(DISPLAY_GENERAL, "pondering disabled.\n");
  } else {
    ponder_move = InputMove(tree, args[1], 0, wtm, 0, 0);
    // The kept variation does not belong to the newly given move. ForgetVariation can't be called
    // here, as it would also clear the ponder_move just set.
    last_pv.pathl = 0;
    last_pv.pathd = 0;
  }
  return COMMAND_DONE;
}

int CmdPost(TREE *) {
  post = 1;
  return COMMAND_DONE;
}

int CmdNopost(TREE *) {
  post = 0;
  return COMMAND_DONE;
}

int CmdProtover(TREE *) {
  // Text that is not a number gives 0 and is reported as bogus. Version 1 is accepted silently,
  // since feature lines are sent only for 2 and 3.
  int n = atoi(args[1]);
  if (n < 1 || n > 3) {
    Print(DISPLAY_ALL, "ERROR, bogus xboard protocol version received.\n");
  } else if (n > 1) {
    Print(DISPLAY_ALL, "feature ping=1 setboard=1 san=1 time=1 draw=1\n");
    Print(DISPLAY_ALL, "feature sigint=0 sigterm=0 reuse=1 analyze=1\n");
    Print(DISPLAY_ALL, "feature myname=\"Varkel-%s\" name=1\n", version);
    Print(DISPLAY_ALL, "feature playother=1 colors=0\n");
    Print(DISPLAY_ALL, "feature variants=\"normal,nocastle\"\n");
    // This has to be the last feature line, because it tells the front end that the list is
    // complete.
    Print(DISPLAY_ALL, "feature done=1\n");
    done = 1;
  }
  return COMMAND_DONE;
}

int CmdRating(TREE *) {
  if (nargs < 3) {
    printf("usage:  rating <Varkel> <opponent>\n");
    return COMMAND_DONE;
  }
  varkel_rating = atoi(args[1]);
  opponent_rating = atoi(args[2]);
  // Defaults replace the ratings only when both are 0; a single 0 is used as it stands.
  if (varkel_rating == 0 && opponent_rating == 0) {
    varkel_rating = 2500;
    opponent_rating = 2300;
  }
  // The opponent's kind is looked at only now, so "computer" or "name" must come before "rating"
  // to have an effect here.
  if (computer_opponent) {
    abs_draw_score = 1;
  } else {
    // Widened before subtracting, so extreme ratings can't overflow an int. The default ratings
    // give d = 200, which falls in the 100 to 299 band and sets abs_draw_score to -20; a
    // higher-rated opponent gives 20.
    long long d = static_cast<long long>(varkel_rating) - opponent_rating;
    abs_draw_score = d < 0 ? 20 : d < 100 ? 1 : d < 300 ? -20 : d < 500 ? -30 : -50;
  }
  if (log_file) {
    fprintf(log_file, "Varkel's rating: %d.\n", varkel_rating);
    fprintf(log_file, "opponent's rating: %d.\n", opponent_rating);
  }
  return COMMAND_DONE;
}

int CmdRejected(TREE *) {
  Print(DISPLAY_ALL, "ERROR.  feature %s rejected by xboard\n", args[1]);
  return COMMAND_DONE;
}

int CmdResult(TREE *) {
  if (nargs < 2) return COMMAND_DONE;
  // Set before the result is examined, so a result such as "*" still ends the game, though it
  // leaves pgn_result alone and teaches the book nothing.
  over = 1;  // the front end has ended the game: a move still searched is not played
  const char *r = args[1];
  int value;
  if (!strcmp(r, "1-0"))
    value = 300;
  else if (!strcmp(r, "0-1"))
    value = -300;
  else if (!strcmp(r, "1/2-1/2"))
    value = 0;
  else
    return COMMAND_DONE;
  snprintf(pgn_result, sizeof(pgn_result), "%s", r);
  // The value is signed from White's side: 300 for a White win, -300 for a Black win, 0 for a
  // draw.
  LearnBook(value, 0, 1, 2);
  return COMMAND_DONE;
}

// The variant is recorded by the front end's set-up; it never starts a search.
int CmdVariant(TREE *) {
  printf("command=[%s]\n", buffer);
  fflush(stdout);
  return COMMAND_DONE;
}

int CmdXboard(TREE *) {
  // A repeated "xboard" or "winboard" does nothing, so the greeting is sent only once.
  if (xboard) return COMMAND_DONE;
  // The default action of SIGINT would end the process, so an interrupt from the front end is
  // ignored.
  signal(SIGINT, SIG_IGN);
  xboard = 1;
  // A front end shows its own times, variations and statistics.
  display_options &=
      DISPLAY_ALL & ~(DISPLAY_TIME | DISPLAY_CHANGES | DISPLAY_VARIATION | DISPLAY_STATS |
                      DISPLAY_EXTSTATS | DISPLAY_MOVES | DISPLAY_GENERAL);
  ansi = 0;
  printf("\n");
  printf("tellicsnoalias set 1 Varkel v%s (%d cpus)\n", version, CpuCount());
  printf("tellicsnoalias kibitz Hello from Varkel v%s! (%d cpus)\n", version, CpuCount());
  fflush(stdout);
  return COMMAND_DONE;
}

int CmdWinboard(TREE *tree) { return CmdXboard(tree); }

// ---- server-side player lists

constexpr int LIST_SIZE = 128;
// A slot is either null or a heap string owned by the table. Removal leaves holes, so searches
// have to run over the whole table and not stop at the first null.
static char *AK_list[LIST_SIZE], *B_list[LIST_SIZE], *C_list[LIST_SIZE];
static char *GM_list[LIST_SIZE], *IM_list[LIST_SIZE];
// Runs parallel to SP_list: the same index belongs to the same player.
static char *SP_opening_filename[LIST_SIZE];
// The special players and the personality file of each.
char *SP_list[LIST_SIZE], *SP_personality_filename[LIST_SIZE];

// The book stream opened for a special player; closed when replaced.
static FILE *special_book;

void CloseSpecialPlayerBook() {
  if (!special_book) return;
  // books_file may be the very stream about to be closed, so it is first moved back to the normal
  // book. If it already points elsewhere it is left alone.
  if (books_file == special_book) books_file = normal_bs_file;
  fclose(special_book);
  special_book = nullptr;
}

// Returns the slot index, or -1 if absent. The comparison is case-sensitive.
static int InList(char **list, const char *name) {
  for (int i = 0; i < LIST_SIZE; i++)
    if (list[i] && !strcmp(list[i], name)) return i;
  return -1;
}

// The caller owns the copy and must free it; the result is null when memory runs out.
static char *Copy(const char *text) {
  size_t n = strlen(text) + 1;
  char *p = static_cast<char *>(malloc(n));
  if (p) memcpy(p, text, n);
  return p;
}

static void FreeSlot(char **list, int i) {
  free(list[i]);
  // Null marks the slot as free for the next name that CmdList adds.
  list[i] = nullptr;
  if (list == SP_list) {
    // The special player's files go with his name.
    free(SP_opening_filename[i]);
    free(SP_personality_filename[i]);
    SP_opening_filename[i] = SP_personality_filename[i] = nullptr;
  }
}

// What the engine changes against a titled player: a narrower book, an earlier
// resignation, no kibitzing, and draw offers accepted.
struct TITLE_SETTINGS {
  char **list;
  const char *message;
  // most_resign is a ceiling, not a value to assign: against a GM a resign of 9 drops to 6, while
  // 5 stays 5.
  int book_selection_width, most_resign, resign_count, draw_count;
};
static const TITLE_SETTINGS title_settings[] = {
    {GM_list, "playing a GM!\n", 3, 6, 4, 4},
    {IM_list, "playing an IM!\n", 4, 9, 5, 4},
};

static void ApplyTitle(const TITLE_SETTINGS &title) {
  Print(DISPLAY_GENERAL, "%s", title.message);
  book_selection_width = title.book_selection_width;
  resign = resign < title.most_resign ? resign : title.most_resign;
  resign_count = title.resign_count;
  draw_count = title.draw_count;
  accept_draws = 1;
  kibitz = 0;
}

static void ApplySpecialPlayer(TREE *tree, int i, const char *name) {
  Print(DISPLAY_GENERAL, "playing a special player!\n");
  if (SP_opening_filename[i]) {
    // The new book is opened before the old one is released, so a failed open leaves the current
    // book in use.
    FILE *f = fopen(SP_opening_filename[i], "rb");
    if (!f) {
      Print(DISPLAY_ALL, "Error!  unable to open %s for player %s.\n", SP_opening_filename[i],
            name);
    } else {
      // Must come before the assignment below; afterwards it would close the new stream and lose
      // the old one.
      CloseSpecialPlayerBook();
      special_book = books_file = f;
    }
  }
  if (SP_personality_filename[i])
    RunLine(tree, "personality load %s\n", SP_personality_filename[i]);
}

int CmdName(TREE *tree) {
  if (nargs < 2) {
    printf("usage:  name <name>\n");
    return COMMAND_DONE;
  }
  // A private copy, because it is put into lower case below for the list lookup while the PGN tag
  // keeps the spelling as sent. CmdList stores names as typed, so an entry has to be in lower case
  // to match.
  char name[ARG_SIZE];
  snprintf(name, sizeof(name), "%s", args[1]);
  // The side to move is taken to be the opponent's, so with White to move the engine is entered as
  // Black.
  char *own = wtm ? pgn_black : pgn_white;
  char *opponent = wtm ? pgn_white : pgn_black;
  // The size comes from the array because opponent is only a pointer; this relies on both name
  // tags having the same size.
  snprintf(opponent, sizeof(pgn_white), "%s", name);
  snprintf(own, sizeof(pgn_white), "Varkel %s", version);
  Print(DISPLAY_GENERAL, "Varkel %s vs %s\n", version, name);
  for (char *p = name; *p; p++)
    if (*p >= 'A' && *p <= 'Z') *p = *p - 'A' + 'a';
  // In tournament mode the lists change nothing. Otherwise the order counts: a titled player who
  // is also on the AK list ends with kibitz at 0, not 4.
  if (mode != tournament_mode) {
    if (InList(AK_list, name) >= 0) kibitz = 4;
    if (InList(C_list, name) >= 0) {
      Print(DISPLAY_GENERAL, "playing a computer!\n");
      computer_opponent = 1;
      book_selection_width = 1;
      usage_level = 0;
    }
    for (const TITLE_SETTINGS &title : title_settings)
      if (InList(title.list, name) >= 0) ApplyTitle(title);
    int sp = InList(SP_list, name);
    if (sp >= 0) ApplySpecialPlayer(tree, sp, name);
  }
  printf("tellicsnoalias kibitz Hello from Varkel v%s! (%d cpus)\n", version, CpuCount());
  fflush(stdout);
  return COMMAND_DONE;
}

static void ShowList(const char *title, char **list) {
  printf("%s List:\n", title);
  for (int i = 0; i < LIST_SIZE; i++) {
    if (!list[i]) continue;
    printf("%s", list[i]);
    if (list == SP_list) {
      if (SP_opening_filename[i]) printf("  book=%s", SP_opening_filename[i]);
      if (SP_personality_filename[i]) printf("  personality=%s", SP_personality_filename[i]);
    }
    printf("\n");
  }
  fflush(stdout);
}

// Attaches a book or personality file to the special player in slot sp.
static int AttachFile(int sp, int is_book, const char *word) {
  // With book_path "books", the word "gm" becomes "books/gm.bin". A personality word gets ".cpf"
  // but no directory.
  char path[2 * ARG_SIZE + 160];
  if (is_book)
    snprintf(path, sizeof(path), "%s/%s%s", book_path, word, strstr(word, ".bin") ? "" : ".bin");
  else
    snprintf(path, sizeof(path), "%s%s", word, strstr(word, ".cpf") ? "" : ".cpf");
  FILE *f = fopen(path, "r");
  if (!f) {
    Print(DISPLAY_ALL,
          is_book ? "ERROR  book file %s can not be opened\n"
                  : "ERROR  personality file %s can not be opened\n",
          path);
    return 0;
  }
  // The file was opened only to prove that it can be read; ApplySpecialPlayer uses the stored path
  // later.
  fclose(f);
  char **slot = is_book ? &SP_opening_filename[sp] : &SP_personality_filename[sp];
  // Reached only once the new file has opened, so a bad name leaves the earlier attachment in
  // place. Freeing a null slot is harmless.
  free(*slot);
  *slot = Copy(path);
  return 1;
}

int CmdList(TREE *) {
  static const char *names[] = {"AK", "B", "C", "GM", "IM", "SP"};
  char **lists[] = {AK_list, B_list, C_list, GM_list, IM_list, SP_list};
  int which = -1;
  for (int i = 0; i < 6; i++)
    if (!strcmp(args[1], names[i])) which = i;
  if (which < 0) {
    printf("usage:  list AK|B|C|GM|IM|P|SP +name1 -name2 etc\n");
    return COMMAND_DONE;
  }
  const char *title = names[which];
  char **list = lists[which];
  if (nargs == 2) {
    ShowList(title, list);
    return COMMAND_DONE;
  }
  // Slot of the special player added by this command, or -1. In "list SP +guest book gm" the
  // "+guest" sets it and "book" then attaches to that slot; a "book" with no such name before it
  // is an error.
  int sp = -1;
  for (int w = 2; w < nargs; w++) {
    const char *word = args[w];
    if (word[0] == '-') {
      int i = InList(list, word + 1);
      if (i >= 0) {
        FreeSlot(list, i);
        Print(DISPLAY_GENERAL, "%s removed from %s list.\n", word + 1, title);
      }
    } else if (word[0] == '+') {
      if (InList(list, word + 1) >= 0)
        Print(DISPLAY_GENERAL, "Warning: %s is already in %s list.\n", word + 1, title);
      int i = 0;
      while (i < LIST_SIZE && list[i]) i++;
      if (i == LIST_SIZE) {
        Print(DISPLAY_GENERAL, "ERROR!  %s list is full at 128 entries\n", title);
        continue;
      }
      list[i] = Copy(word + 1);
      Print(DISPLAY_GENERAL, "%s added to %s list.\n", word + 1, title);
      if (list == SP_list) sp = i;
    } else if (!strcmp(word, "clear")) {
      for (int i = 0; i < LIST_SIZE; i++)
        if (list[i]) FreeSlot(list, i);
    } else if ((!strcmp(word, "book") || !strcmp(word, "personality")) && sp >= 0 &&
               w + 1 < nargs) {
      // A file that can't be opened ends the command, but the words handled before it keep their
      // effect.
      if (!AttachFile(sp, word[0] == 'b', args[w + 1])) return COMMAND_DONE;
      // Steps over the file name, which would otherwise be read as a word without a flag.
      w++;
    } else {
      printf("error, name must be preceeded by +/- flag.\n");
      return COMMAND_DONE;
    }
  }
  return COMMAND_DONE;
}

// ---- analysis mode, as xboard and the console start it

int CmdAnalyze(TREE *) {
  // Runs its own loop in place of the main one, so the command is done only when analysis ends;
  // meanwhile CmdPing answers directly.
  Analyze();
  return COMMAND_DONE;
}
