// Commands that move games and positions between the engine and files: PGN
// games read in ("read", "reada") and saved ("savegame"), positions saved as
// "setboard" lines ("savepos"), the PGN tags ("pgn", "tags") and the move
// list ("history").
#include <cerrno>
#include <cstring>
#include <ctime>
#include <sstream>
#include <string>

#include "board/board.h"
#include "globals.h"
#include "interface/commands.h"
#include "interface/console/console.h"
#include "interface/file_commands.h"
#include "interface/game_commands.h"
#include "interface/newgame.h"
#include "interface/pgn_read.h"

constexpr int MOVE_TEXT_LINE = 59;  // a line of saved move text ends past this width

static int HalfMoves() { return 2 * move_number - wtm - 1; }

// ---- positions

std::string PositionText(const TREE *tree, int wtm) {
  static const char letters[] = " PNBRQK";
  std::string fen;
  for (int rank = RANK8; rank >= RANK1; rank--) {
    int run = 0;
    for (int file = FILEA; file <= FILEH; file++) {
      int piece = tree->pos.board[Square(rank, file)];
      if (!piece) {
        run++;
        continue;
      }
      if (run) fen += static_cast<char>('0' + run);
      run = 0;
      char letter = letters[piece > 0 ? piece : -piece];
      fen += piece > 0 ? letter : static_cast<char>(letter - 'A' + 'a');
    }
    if (run) fen += static_cast<char>('0' + run);
    if (rank > RANK1) fen += '/';
  }
  fen += wtm ? " w " : " b ";
  const SEARCH_POSITION &root = tree->position[0];
  const std::string before = fen;
  for (int i = 0; i < 4; i++) {
    int side = i < 2 ? white : black, bit = i % 2 ? 2 : 1;
    if (root.castle[side] > 0 && (root.castle[side] & bit)) fen += "KQkq"[i];
  }
  if (fen == before) fen += " -";
  if (root.enpassant_target) {
    fen += ' ';
    fen += static_cast<char>('a' + File(root.enpassant_target));
    fen += static_cast<char>('1' + Rank(root.enpassant_target));
  } else {
    fen += " -";
  }
  return fen;
}

std::string StartPositionFen(int rule_50_moves, int move) {
  std::istringstream fields(initial_position);
  std::string fen, field;
  while (fields >> field) fen += field + " ";
  return fen + std::to_string(rule_50_moves) + " " + std::to_string(move);
}

void SavePositionAsStart(const TREE *tree) {
  snprintf(initial_position, sizeof(initial_position), "%s", PositionText(tree, wtm).c_str());
}

int CmdSavepos(TREE *tree) {
  std::string name = LineWord(1);
  if (name == "*") {
    SavePositionAsStart(tree);
    return COMMAND_DONE;
  }
  FILE *out = stdout;
  if (!name.empty() && !(out = OpenOutputFile(name.c_str()))) return COMMAND_DONE;
  fprintf(out, "setboard %s\n", PositionText(tree, wtm).c_str());
  if (out != stdout) {
    fprintf(out, "exit\n");
    fclose(out);
  }
  printf("FEN save complete.\n");
  return COMMAND_DONE;
}

// ---- tags

// A tag value in PGN form: quotes and backslashes escaped.
static std::string Quoted(const char *value) {
  std::string text = "\"";
  for (const char *c = value; *c; c++) {
    if (*c == '"' || *c == '\\') text += '\\';
    text += *c;
  }
  return text + "\"";
}

static void WriteTags(FILE *out) {
  time_t now = time(nullptr);
  struct tm today;
  localtime_r(&now, &today);
  fprintf(out, "[Event %s]\n[Site %s]\n", Quoted(pgn_event).c_str(), Quoted(pgn_site).c_str());
  fprintf(out, "[Date \"%4d.%02d.%02d\"]\n", today.tm_year + 1900, today.tm_mon + 1, today.tm_mday);
  fprintf(out, "[Round %s]\n[White %s]\n", Quoted(pgn_round).c_str(), Quoted(pgn_white).c_str());
  fprintf(out, "[WhiteElo %s]\n[Black %s]\n", Quoted(pgn_white_elo).c_str(),
          Quoted(pgn_black).c_str());
  fprintf(out, "[BlackElo %s]\n[Result %s]\n", Quoted(pgn_black_elo).c_str(),
          Quoted(PGNGameResult(pgn_result)).c_str());
}

int CmdTags(TREE *) {
  WriteTags(stdout);
  return COMMAND_DONE;
}

int CmdPgn(TREE *) {
  std::string tag = LineWord(1, " \t"), first = LineWord(2, " \t");
  if (first.empty()) {
    printf("usage:  pgn <tag> <value>\n");
    return COMMAND_DONE;
  }
  struct {
    const char *name;
    char *value;
    int all_words;
  } const tags[] = {{"Event", pgn_event, 1},       {"Site", pgn_site, 1},
                    {"White", pgn_white, 1},       {"Black", pgn_black, 1},
                    {"Round", pgn_round, 0},       {"WhiteElo", pgn_white_elo, 0},
                    {"BlackElo", pgn_black_elo, 0}};
  for (const auto &t : tags) {
    if (tag != t.name) continue;
    std::string value = first;
    if (t.all_words) {
      value.clear();
      for (int i = 2; !LineWord(i, " \t").empty(); i++) value += LineWord(i, " \t") + " ";
    }
    snprintf(t.value, PGN_TAG_SIZE, "%.*s", PGN_TAG_SIZE - 1, value.c_str());
  }
  return COMMAND_DONE;
}

// ---- the game record

// The game began with Black to move: its first record is White's pass.
static int BlackBegan() {
  char text[16];
  return (move_number >= 2 || !wtm) && HistoryRead(0, text, sizeof(text)) && !strcmp(text, "pass");
}

int CmdHistory(TREE *) {
  printf("    white       black\n");
  for (int i = 0; i < HalfMoves(); i++) {
    char text[16];
    HistoryRead(i, text, sizeof(text));
    if (i % 2 == 0) printf("%3d", i / 2 + 1);
    printf("  %-10s", text);
    if (i % 2) printf("\n");
  }
  if (!wtm) printf("  ...\n");
  return COMMAND_DONE;
}

int CmdSavegame(TREE *) {
  std::string name = LineWord(1);
  FILE *out = stdout;
  if (!name.empty() && !(out = OpenOutputFile(name.c_str()))) return COMMAND_DONE;
  WriteTags(out);
  int black_began = BlackBegan();
  // A set-up clears the fifty-move count and starts the record at move 1.
  if (initial_position[0])
    fprintf(out, "[FEN \"%s\"]\n[SetUp \"1\"]\n", StartPositionFen(0, 1).c_str());
  else if (black_began)
    fprintf(out,
            "[FEN \"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1\"]\n"
            "[SetUp \"1\"]\n");
  fprintf(out, "\n");
  std::string line = black_began ? "1... " : "";
  for (int i = black_began; i < HalfMoves(); i++) {
    char text[16];
    HistoryRead(i, text, sizeof(text));
    if (i % 2 == 0) line += std::to_string(i / 2 + 1) + ". ";
    line += std::string(text) + " ";
    if ((int)line.size() > MOVE_TEXT_LINE) {
      fprintf(out, "%s\n", line.c_str());
      line.clear();
    }
  }
  fprintf(out, "%s%s\n", line.c_str(), PGNGameResult(pgn_result));
  if (out != stdout) fclose(out);
  printf("PGN save complete.\n");
  return COMMAND_DONE;
}

// ---- reading a game

// Reads the next PGN item; at the console the prompt names the side to move.
static int NextItem(FILE *input) {
  if (input == stdin) {
    printf("read.%s(%d): ", wtm ? "White" : "Black", move_number);
    fflush(stdout);
  }
  return ReadPGN(input, PGN_MAIN_LINE);
}

// "read" starts again from the game's start position.
static void RestartGame(TREE *tree) {
  InitializeChessBoard(tree);
  over = 0;
  RestartGameRecord();
}

// Plays the moves of the game up to its result, "exit", the next game or the
// end of input. A move that does not read ends the game with a message.
static void ReadMoves(TREE *tree, FILE *input, int item) {
  for (; item == PGN_MOVE && !PGNResultToken(buffer); item = NextItem(input)) {
    int move = ReadNextMove(tree, buffer, 0, wtm);
    if (move < 0) break;
    if (!move) {
      Print(DISPLAY_ALL, "Illegal move: %s (line %d)\n", buffer, ReadPGN(input, PGN_LINE_NUMBER));
      break;
    }
    char san[32];
    snprintf(san, sizeof(san), "%s", OutputMove(tree, move, 0, wtm));
    if (input != stdin) printf("%s ", san);
    HistoryWrite(HalfMoves(), san);
    MakeMoveRoot(tree, move, wtm);
    if (!wtm && input != stdin && move_number % 8 == 0) printf("\n");
    wtm = !wtm;
    if (wtm) move_number++;
  }
}

static int ReadGame(TREE *tree, int append) {
  std::string name = LineWord(1);
  ponder_move = 0;
  ForgetVariation();
  FILE *input = stdin;
  errno = 0;
  if (name.empty()) {
    printf("type \"exit\" to terminate.\n");
  } else if (!(input = OpenInputFile(name.c_str()))) {
    // A name that is no file has been reported already.
    if (errno) printf("file %s does not exist.\n", name.c_str());
    return COMMAND_DONE;
  }
  if (!append) RestartGame(tree);
  ReadPGN(nullptr, 0);
  int item;
  do item = NextItem(input);
  while (item == PGN_TAG);
  ReadMoves(tree, input, item);
  moves_out_of_book = 0;
  CountMovesToControl();
  root_wtm = !wtm;
  if (input != stdin) {
    printf("\n");
    fclose(input);
  }
  return COMMAND_DONE;
}

int CmdRead(TREE *tree) { return ReadGame(tree, 0); }

int CmdReada(TREE *tree) { return ReadGame(tree, 1); }
