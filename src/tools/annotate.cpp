// The game annotator: the command's words, the replay of each game, the
// searches of an examined move and of the moves the game's comments suggest,
// and the annotation blocks written when a better move was found.
#include "tools/annotate.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/board.h"
#include "globals.h"
#include "interface/console/console.h"
#include "interface/console/history.h"
#include "interface/file_commands.h"
#include "interface/game_commands.h"
#include "interface/pgn_read.h"
#include "search/search.h"
#include "search/start.h"
#include "tools/annotate_output.h"
#include "tools/annotate_support.h"
#include "tools/test_suite.h"

namespace {

constexpr const char *kUsage = "usage: annotate <file> <color> <moves> <margin> <time> [nmoves]\n";
constexpr const char *kTooFewWords = "too few words";
constexpr int NO_SCORE = -999999;   // the played move's score before it is known
constexpr int ALL_MOVES = 999;      // the default last move number
constexpr double LARGEST = 1e7;     // bound of margins and times in their units
constexpr int COLOR_WORD_SIZE = 2;  // a longer side word names a player
constexpr int BOTH_SIDES = 2;       // annotate_wtm: White's and Black's moves

// The results of the searches of the move being examined. They stay from one
// examined move to the next until overwritten: the first pass's depth sets
// the depth of the later searches of a move and of suggested moves (before
// the first pass of the run: the depth limit in force, 0 none).
struct MOVE_RESULTS {
  int annotate_score[ANNOTATE_MAX_PASSES];
  PATH temp[ANNOTATE_MAX_PASSES];
  int searches_done;
  int player_score;
  PATH player_pv;
  int search_player;
};

// One run: its settings and files, and the state of the game being read.
struct ANNOTATE_RUN {
  ANNOTATE_SETTINGS settings;
  FILE *input = nullptr;
  FILE *output = nullptr;
  int temp_search_depth = 0;
  MOVE_RESULTS results{};
  ANNOTATE_GAME_TAGS tags;
  int annotate_wtm = BOTH_SIDES;  // whose moves this game examines
  int side = 1;                   // the side to move in the game
  int move_num = 0;               // the output line was ended early
  int line2 = ALL_MOVES;          // this game's copy of the last move number
  int history_index = 0;          // the game-history record of the next move
};

// The FEN tag of the game being read. The reader hands the tag over here; the
// position is set up once the game's tags are all read, so that a game
// without one starts from the normal position.
std::string game_fen;
bool fen_tag_read = false;

void NoteFenTag(TREE *, const char *fen) {
  game_fen = fen;
  fen_tag_read = true;
}

// Centipawns or centiseconds of an argument in pawns or seconds, truncated
// toward zero and kept in a range that no sum or triple of it overflows.
int ToHundredths(const char *text, int scale) {
  const double value = atof(text) * scale;
  if (std::isnan(value)) return 0;
  return (int)std::clamp(value, -LARGEST, LARGEST);
}

// An integer at *p in the manner of "%d": 0 when none converts (*p unmoved).
bool ScanInt(const char **p, int *value) {
  char *end = nullptr;
  const long v = strtol(*p, &end, 10);
  if (end == *p) return false;
  *value = (int)std::clamp<long>(v, -MAX_MOVE_NUMBER, MAX_MOVE_NUMBER);
  *p = end;
  return true;
}

// The engine settings a run changes, put back when it ends: the search time
// and pondering of the user included.
class RunSettings {
 public:
  RunSettings()
      : swindle_(swindle_mode),
        depth_(search_depth),
        time_(search_time_limit),
        ponder_(ponder),
        fen_setup_(pgn_fen_setup) {
    annotate_mode = 1;
    swindle_mode = 0;
    ponder = 0;
    pgn_fen_setup = NoteFenTag;
    fen_tag_read = false;
  }
  ~RunSettings() {
    annotate_mode = 0;
    swindle_mode = swindle_;
    search_depth = depth_;
    search_time_limit = time_;
    search_move = 0;
    thinking = 0;
    ponder = ponder_;
    ForgetVariation();
    pgn_fen_setup = fen_setup_;
  }
  RunSettings(const RunSettings &) = delete;
  RunSettings &operator=(const RunSettings &) = delete;

 private:
  int swindle_, depth_, time_, ponder_;
  void (*fen_setup_)(TREE *, const char *);
};

// One search of the game position for side, from empty hash tables and depth 1.
int AnnotationSearch(int side, int root_list_done) {
  return SearchGamePosition({.wtm = side,
                             .type = annotate,
                             .root_list_done = root_list_done,
                             .role = ROLE_NONE,
                             .fresh_tables = true});
}

// Takes move out of the root list; the moves behind it move up.
void RemoveRootMove(int move) {
  const int index = RootMoveIndex(move);
  if (index < 0) return;
  for (int i = index; i + 1 < n_root_moves; i++) root_moves[i] = root_moves[i + 1];
  n_root_moves--;
}

// The passes over all remaining moves, each finding the next best move.
void SearchPasses(ANNOTATE_RUN &run, TREE *tree, int move) {
  const ANNOTATE_SETTINGS &s = run.settings;
  MOVE_RESULTS &r = run.results;
  const int passes = std::abs(s.best_moves);
  r.searches_done = 0;
  for (int pass = 0; pass < passes; pass++) {
    if (pass > 0) {
      search_time_limit = 3 * s.annotate_search_time_limit;
      search_depth = r.temp[0].pathd;
    }
    Print(DISPLAY_ALL, "\n              Searching all legal moves.");
    Print(DISPLAY_ALL, "----------------------------------\n");
    r.annotate_score[pass] = AnnotationSearch(run.side, 1);
    const PATH &pv = tree->pv[0];
    if (pv.pathl && pv.path[1] == move) {
      r.player_score = r.annotate_score[pass];
      r.player_pv = pv;
      r.search_player = 0;
    }
    r.temp[pass] = pv;
    RemoveRootMove(pv.path[1]);
    if (n_root_moves == 0) {
      r.searches_done = pass + 1;
      return;
    }
    if (s.annotate_margin >= 0 && s.best_moves > 0 &&
        r.player_score + s.annotate_margin > r.annotate_score[pass]) {
      r.searches_done = pass;
      return;
    }
    r.searches_done = pass + 1;
  }
}

// The played move searched by itself, when no pass chose it.
void SearchPlayedMove(ANNOTATE_RUN &run, TREE *tree, int move) {
  MOVE_RESULTS &r = run.results;
  const int time = run.settings.annotate_search_time_limit;
  Print(DISPLAY_ALL, "\n              Searching only the move played in game.");
  Print(DISPLAY_ALL, "--------------------\n");
  search_move = move;
  root_moves[0] = ROOT_MOVE{0, move, 0};
  n_root_moves = 1;
  search_depth = r.temp[0].pathd;
  search_time_limit = search_depth == run.temp_search_depth ? time : 3 * time;
  r.player_score = AnnotationSearch(run.side, 1);
  r.player_pv = tree->pv[0];
  search_depth = run.temp_search_depth;
  search_time_limit = time;
  search_move = 0;
}

// True when the searches found a move better than the played one by the margin.
bool BlockWanted(const ANNOTATE_RUN &run) {
  const ANNOTATE_SETTINGS &s = run.settings;
  const MOVE_RESULTS &r = run.results;
  return s.best_moves != 0 && r.player_pv.pathd > 1 && r.player_pv.pathl > 0 &&
         r.player_score + s.annotate_margin < r.annotate_score[0] &&
         (r.temp[0].path[1] != r.player_pv.path[1] || s.annotate_margin < 0 || s.best_moves != 1);
}

// The annotation block: the played line, then every counted pass that chose
// another move.
void WriteBlock(ANNOTATE_RUN &run, TREE *tree, int move) {
  const ANNOTATE_SETTINGS &s = run.settings;
  const MOVE_RESULTS &r = run.results;
  if (run.side) {
    run.move_num = 1;
    WriteLineEnd(s, run.output);
  }
  if (s.html_mode) AnnotatePositionHTML(tree, run.side, run.output);
  if (s.latex) AnnotatePositionTeX(tree, run.side, run.output);
  WriteAnnotationLine(s, tree, run.side, r.player_pv, r.player_score, run.output);
  for (int i = 0; i < r.searches_done; i++)
    if (r.temp[i].path[1] != move)
      WriteAnnotationLine(s, tree, run.side, r.temp[i], r.annotate_score[i], run.output);
  if (s.html_mode) fprintf(run.output, "<br>\n");
  if (run.line2 < 0) run.line2--;
}

// Searches the position before the played move and writes a block when the
// best move found was better by more than the margin.
void ExamineMove(ANNOTATE_RUN &run, TREE *tree, int move) {
  MOVE_RESULTS &r = run.results;
  thinking = 1;
  tree->position[1] = tree->position[0];
  RootMoveList(run.side);
  search_time_limit = run.settings.annotate_search_time_limit;
  search_depth = run.temp_search_depth;
  r.player_score = NO_SCORE;
  r.search_player = 1;
  SearchPasses(run, tree, move);
  if (r.search_player) SearchPlayedMove(run, tree, move);
  thinking = 0;
  if (BlockWanted(run)) WriteBlock(run, tree, move);
}

// Searches a move that a comment or variation suggests (its text in buffer)
// and writes its line; a text that is no legal move is skipped.
void SearchSuggestedMove(ANNOTATE_RUN &run, TREE *tree) {
  const ANNOTATE_SETTINGS &s = run.settings;
  char text[BUFFER_SIZE];
  snprintf(text, sizeof(text), "%s", buffer);
  const int move = InputMove(tree, text, 0, run.side, 1, 0);
  if (!move) return;
  thinking = 1;
  Print(DISPLAY_ALL, "\n              Searching only the move suggested.");
  Print(DISPLAY_ALL, "--------------------\n");
  search_move = move;
  search_time_limit = 3 * s.annotate_search_time_limit;
  search_depth = run.results.temp[0].pathd;
  const int score = AnnotationSearch(run.side, 0);
  run.results.annotate_score[0] = score;
  search_depth = run.temp_search_depth;
  search_time_limit = s.annotate_search_time_limit;
  search_move = 0;
  thinking = 0;
  const PATH pv = tree->pv[0];
  if (pv.pathl == 0 || pv.pathd <= 1) return;
  if (run.side && !run.move_num) {
    run.move_num = 1;
    WriteLineEnd(s, run.output);
  }
  std::vector<std::string> moves;
  int side = run.side;
  for (int ply = 1; ply <= pv.pathl; ply++, side = !side) {
    moves.push_back(OutputMove(tree, pv.path[ply], ply, side));
    MakeMove(tree, ply, pv.path[ply], side);
  }
  for (int ply = pv.pathl; ply >= 1; ply--) {
    side = !side;
    UnmakeMove(tree, ply, pv.path[ply], side);
  }
  WriteSuggestedLine(s, pv.pathd, score, run.side, moves, run.output);
}

// The full-move number of a FEN text (its sixth field), 1 when it has none.
int FenMoveNumber(const std::string &fen) {
  const std::vector<std::string> fields = SplitWords(fen, " \t");
  if (fields.size() < 6) return 1;
  const char *p = fields[5].c_str();
  int number = 1;
  if (!ScanInt(&p, &number) || *p || number < 1) return 1;
  return number;
}

// The FEN text of the game's start as set up (the position itself, so a tag
// that was refused is not copied), with its move counters.
std::string StartFen(TREE *tree) {
  return StartPositionFen(tree->position[0].rule_50_moves, move_number);
}

// Sets up the game's start after its tags: the position of its FEN tag, or
// the normal start. Side and move number come from that position.
void StartGame(ANNOTATE_RUN &run, TREE *tree) {
  ForgetVariation();
  run.results.player_pv.pathl = 0;
  run.results.player_pv.pathd = 0;
  tree->pv[0].pathl = 0;
  tree->pv[0].pathd = 0;
  run.line2 = run.settings.line2;
  if (fen_tag_read) {
    SetUpGame(tree, game_fen.c_str());
  } else {
    initial_position[0] = 0;
    InitializeChessBoard(tree);
    over = 0;
    RestartGameRecord();
  }
  tree->position[1] = tree->position[0];
  run.side = wtm;
  run.history_index = wtm ? 0 : 1;  // a game begun by Black starts after White's pass
  run.move_num = !wtm;              // so its first move is written with its number
  move_number = fen_tag_read ? FenMoveNumber(game_fen) : 1;
  run.tags = CurrentGameTags();
  if (fen_tag_read) run.tags.fen = StartFen(tree);
  fen_tag_read = false;
}

// The side whose moves the game examines; -1 (after its message) when the
// run's choice does not fit.
int ExaminedSide(const ANNOTATE_RUN &run) {
  const ANNOTATE_SETTINGS &s = run.settings;
  if (!s.pname.empty()) {
    if (run.tags.white.find(s.pname) != std::string::npos) return 1;
    if (run.tags.black.find(s.pname) != std::string::npos) return 0;
    Print(DISPLAY_ALL, "Player name doesn't match any PGN name tag, retry\n");
    return -1;
  }
  if (s.colors == "w") return 1;
  if (s.colors == "b") return 0;
  if (s.colors == "wb" || s.colors == "bw") return BOTH_SIDES;
  Print(DISPLAY_ALL, "invalid color specification, retry\n");
  return -1;
}

bool Examined(const ANNOTATE_RUN &run) {
  const ANNOTATE_SETTINGS &s = run.settings;
  const bool in_range = s.line1 <= move_number && (move_number <= run.line2 || run.line2 < 0);
  return in_range && (run.annotate_wtm == BOTH_SIDES || run.annotate_wtm == run.side);
}

// Reads on to the next game: the item that begins it (a tag line, or the
// first move of a game whose only tag is its FEN), or the end of the file.
int SkipRestOfGame(ANNOTATE_RUN &run) {
  fen_tag_read = false;
  int item;
  do item = ReadPGN(run.input, PGN_MAIN_LINE);
  while (item == PGN_MOVE && !fen_tag_read);
  return item;
}

// The played move: game-history record, console line and move line.
void RecordMove(ANNOTATE_RUN &run, TREE *tree, int move) {
  char text[ARG_SIZE];
  snprintf(text, sizeof(text), "%s", OutputMove(tree, move, 0, run.side));
  HistoryWrite(run.history_index++, text);
  Print(DISPLAY_ALL, "%s(%d): %s\n", run.side ? "White" : "Black", move_number, text);
  WriteMoveLine(move_number, run.side, run.settings.latex ? EscapeTeX(text).c_str() : text,
                &run.move_num, run.output);
}

// Replays and annotates the moves of a game, the first one in buffer. Returns
// the item that follows the game.
int AnnotateMoves(ANNOTATE_RUN &run, TREE *tree) {
  for (;;) {
    fflush(run.output);
    const int move = ReadNextMove(tree, buffer, 0, run.side);
    if (move <= 0) {
      if (!PGNResultToken(buffer))
        Print(DISPLAY_ALL, "Illegal move: %s (line %d), rest of the game skipped\n", buffer,
              ReadPGN(run.input, PGN_LINE_NUMBER));
      return SkipRestOfGame(run);
    }
    RecordMove(run, tree, move);
    if (Examined(run)) ExamineMove(run, tree, move);
    fen_tag_read = false;
    int item = ReadPGN(run.input, PGN_WITH_COMMENTS);
    for (; item == PGN_SIDE_MOVE; item = ReadPGN(run.input, PGN_WITH_COMMENTS))
      SearchSuggestedMove(run, tree);
    if (!run.settings.latex && run.move_num) WriteLineEnd(run.settings, run.output);
    MakeMoveRoot(tree, move, run.side);
    if (!run.side) move_number++;
    run.side = !run.side;
    if (item != PGN_MOVE || fen_tag_read) return item;
    if (run.line2 < -1) return SkipRestOfGame(run);
  }
}

// Annotates one game from item, the first item of its tags or moves; returns
// the item that follows it, or PGN_END when the run must end.
int AnnotateGame(ANNOTATE_RUN &run, TREE *tree, int item) {
  while (item == PGN_TAG) item = ReadPGN(run.input, PGN_MAIN_LINE);
  if (item == PGN_END) return PGN_END;
  StartGame(run, tree);
  WriteGameHead(run.settings, run.tags, run.output);
  run.annotate_wtm = ExaminedSide(run);
  if (run.annotate_wtm < 0) return PGN_END;
  item = AnnotateMoves(run, tree);
  WriteGameFoot(run.settings, run.tags, tree, run.side, run.output);
  // The engine's game is the one replayed: its side to move, and its move
  // counter counted from the game record's start.
  wtm = run.side;
  move_number = run.history_index / 2 + 1;
  return item;
}

bool OpenFiles(ANNOTATE_RUN &run) {
  const ANNOTATE_SETTINGS &s = run.settings;
  run.input = OpenInputFile(s.input_name.c_str());  // not a directory or an endless device
  if (!run.input) {
    Print(DISPLAY_ALL, "unable to open %s for input\n", s.input_name.c_str());
    return false;
  }
  run.output = fopen(s.output_name.c_str(), "w");
  if (!run.output) {
    Print(DISPLAY_ALL, "unable to open %s for output\n", s.output_name.c_str());
    fclose(run.input);
    return false;
  }
  return true;
}

void RunAnnotation(ANNOTATE_RUN &run) {
  const ANNOTATE_SETTINGS &s = run.settings;
  if (s.html_mode) AnnotateHeaderHTML(s.output_name.c_str(), run.output);
  if (s.latex) AnnotateHeaderTeX(s.output_name.c_str(), run.output);
  {
    RunSettings settings;
    run.temp_search_depth = search_depth;
    run.results.temp[0].pathd =
        (unsigned char)std::clamp(search_depth, 0, UCHAR_MAX);  // until the first pass
    TREE *tree = block[0];
    ReadPGN(nullptr, 0);
    int item = ReadPGN(run.input, PGN_MAIN_LINE);
    while (item != PGN_END) item = AnnotateGame(run, tree, item);
  }
  if (s.html_mode) AnnotateFooterHTML(run.output);
  if (s.latex) AnnotateFooterTeX(run.output);
  fclose(run.output);
  fclose(run.input);
}

}  // namespace

void ParseMoveRange(const char *text, int *line1, int *line2) {
  *line1 = 1;
  *line2 = ALL_MOVES;
  if (strchr(text, 'b')) *line2 = -1;
  const char *p = text;
  if (!strchr(text, '-')) {
    ScanInt(&p, line1);
    *line2 = ALL_MOVES;
    return;
  }
  if (!ScanInt(&p, line1) || *p != '-') return;
  p++;
  ScanInt(&p, line2);
}

const char *ParseAnnotateWords(const std::vector<std::string> &words, ANNOTATE_SETTINGS *s) {
  if (words.size() < 6) return kTooFewWords;
  s->html_mode = words[0] == "annotateh";
  s->latex = words[0] == "annotatet";
  s->input_name = words[1];
  s->output_name = words[1] + (s->html_mode ? ".html" : s->latex ? ".tex" : ".can");
  s->colors.clear();
  s->pname.clear();
  if (words[2].size() <= COLOR_WORD_SIZE)
    s->colors = words[2];
  else
    s->pname = words[2];
  ParseMoveRange(words[3].c_str(), &s->line1, &s->line2);
  s->annotate_margin = ToHundredths(words[4].c_str(), pawn_value);
  s->annotate_search_time_limit = ToHundredths(words[5].c_str(), 100);
  s->best_moves = 1;
  if (words.size() > 6) {
    const char *p = words[6].c_str();
    if (!ScanInt(&p, &s->best_moves) || *p || std::abs(s->best_moves) > ANNOTATE_MAX_PASSES)
      return "nmoves must be a whole number from -100 to 100";
  }
  return nullptr;
}

void Annotate() {
  ANNOTATE_RUN run;
  if (const char *error = ParseAnnotateWords(SplitWords(buffer, " \t;"), &run.settings)) {
    printf("%s", kUsage);
    if (error != kTooFewWords) printf("%s\n", error);
    fflush(stdout);
    return;
  }
  if (!OpenFiles(run)) return;
  WriteDocumentSupport(run.settings);
  RunAnnotation(run);
}
