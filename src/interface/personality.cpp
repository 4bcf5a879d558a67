// The personality table and its listing layouts.
#include "interface/personality.h"

#include <array>
#include <cstdio>

#include "globals.h"

// Keeps the tunable search and evaluation settings as a sparse list of numbered rows, spreads that
// list into a 256-slot table at compile time, and prints the table to standard output. A row holds
// a pointer to its setting, not a copy, so PersonalityList shows the values in force when it is
// called. Control runs from there through DisplayRow, which prints headers, single values and
// pairs itself, to DisplayTable, which picks a layout and works out where each phase starts. These
// four ints have internal linkage, so code elsewhere reaches them only through the pointers in
// rows 12 to 15.
static int knight_value = 325, bishop_value = 325, rook_value = 500, queen_value = 970;

namespace {

// Pairs a term with its slot, so the list can leave gaps between groups without spelling out the
// empty rows.
struct NUMBERED_TERM {
  int row;
  personality_term term;
};

// The used rows, grouped by tens; every other row is empty.
constexpr NUMBERED_TERM personality_terms[] = {
    {0, {"search options", PT_HEADER, 0, nullptr}},
    {1, {"check extension", PT_INT, 0, &check_depth}},
    {2, {"null-move reduction", PT_INT, 0, &null_depth}},
    {3, {"razoring margin", PT_INT, 0, &razor_margin}},
    {4, {"futility margin", PT_INT, 0, &futility_margin}},
    {5, {"extended futility margin", PT_INT, 0, &extended_futility_margin}},
    {6, {"LMR min distance to frontier", PT_INT, 0, &LMR_min_depth}},
    {7, {"LMR reduction", PT_INT, 0, &LMR_depth}},
    {10, {"raw piece values", PT_HEADER, 0, nullptr}},
    {11, {"pawn value", PT_INT, 0, &pawn_value}},
    {12, {"knight value", PT_INT, 0, &knight_value}},
    {13, {"bishop value", PT_INT, 0, &bishop_value}},
    {14, {"rook value", PT_INT, 0, &rook_value}},
    {15, {"queen value", PT_INT, 0, &queen_value}},
    {20, {"miscellaneous scoring values", PT_HEADER, 0, nullptr}},
    {21, {"bad trade bonus/penalty", PT_INT, 0, &bad_trade}},
    {22, {"wtm bonus", PT_PAIR, 2, wtm_bonus}},
    {23, {"draw score", PT_INT, 0, &abs_draw_score}},
    {24, {"skill level setting", PT_INT, 0, &skill}},
    {30, {"pawn evaluation", PT_HEADER, 0, nullptr}},
    {31, {"pawn piece/square table (white)", PT_PIECE_SQUARE, 256, &pval[0][0][0]}},
    {32, {"connected passed pawn [rank]", PT_PAIR, 2, connected_passed_pawn_value}},
    {33, {"passed pawn [rank]", PT_RANKS, 32, &passed_pawn_value[0][0][0]}},
    {34, {"blockading a passed pawn [rank]", PT_RANKS, 32, &blockading_passed_pawn_value[0][0][0]}},
    {35, {"pawn duo", PT_PAIR, 2, pawn_duo}},
    {36, {"pawn isolated", PT_PAIR, 2, pawn_isolated}},
    {37, {"pawn weak", PT_PAIR, 2, pawn_weak}},
    {38, {"pawn islands [0-4]", PT_ISLANDS, 10, &pawn_islands[0][0]}},
    {39, {"pawn can promote", PT_INT, 0, &pawn_can_promote}},
    {40, {"split passed pawn bonus", PT_PAIR, 2, split_passed}},
    {41, {"outside passed pawn", PT_PAIR, 2, outside_passed}},
    {42, {"hidden passed pawn", PT_PAIR, 2, passed_pawn_hidden}},
    {43, {"doubled pawn", PT_PAIR, 2, doubled_pawn_value}},
    {50, {"knight scoring", PT_HEADER, 0, nullptr}},
    {51, {"knight piece/square table (white)", PT_PIECE_SQUARE, 256, &nval[0][0][0]}},
    {52, {"knight outpost [square]", PT_SQUARES, 128, &knight_outpost[0][0]}},
    {53, {"knight king tropism [distance]", PT_ARRAY, 8, king_tropism_n}},
    {54, {"knight mobility", PT_ARRAY, 4, mobility_score_n}},
    {60, {"bishop scoring", PT_HEADER, 0, nullptr}},
    {61, {"bishop piece/square table (white)", PT_PIECE_SQUARE, 256, &bval[0][0][0]}},
    {62, {"bishop king tropism [distance]", PT_ARRAY, 8, king_tropism_b}},
    {63, {"bishop mobility/square table", PT_ARRAY, 4, &mobility_score_b[0][0]}},
    {64, {"bishop mobility/square (pair)", PT_ARRAY, 4, &mobility_score_b[0][0]}},
    {65, {"bishop with wing pawns", PT_PAIR, 2, bishop_with_wing_pawns}},
    {66, {"bishop trapped", PT_INT, 0, &bishop_trapped}},
    {70, {"rook scoring", PT_HEADER, 0, nullptr}},
    {71, {"rook open file [2[[9][8]", PT_ROOK_FILES, 144, &rook_open_file[0][0][0]}},
    {72, {"rook king tropism [distance]", PT_ARRAY, 8, king_tropism_r}},
    {73, {"rook mobility/square table", PT_ARRAY, 4, mobility_score_r}},
    {74, {"rook half open file", PT_PAIR, 2, rook_half_open_file}},
    {75, {"rook on 7th", PT_PAIR, 2, rook_on_7th}},
    {76, {"rook behind passed pawn", PT_PAIR, 2, rook_behind_passed_pawn}},
    {77, {"rook trapped", PT_INT, 0, &rook_trapped}},
    {80, {"queen scoring", PT_HEADER, 0, nullptr}},
    {81, {"queen piece/square table (white)", PT_PIECE_SQUARE, 256, &qval[0][0][0]}},
    {82, {"queen king tropism [distance]", PT_ARRAY, 8, king_tropism_q}},
    {90, {"king scoring", PT_HEADER, 0, nullptr}},
    {91, {"king piece/square normal", PT_SQUARES, 128, &kval_n[0][0]}},
    {92, {"king piece/square kside pawns", PT_SQUARES, 128, &kval_k[0][0]}},
    {93, {"king piece/square qside pawns", PT_SQUARES, 128, &kval_q[0][0]}},
    {94, {"king safety pawn-shield vector", PT_ARRAY, 16, safety_vector}},
    {95, {"king safety tropism vector", PT_ARRAY, 16, tropism_vector}},
    {96, {"king safe open file [file]", PT_ARRAY, 8, open_file}},
    {97, {"king safe half-open file [file]", PT_ARRAY, 8, half_open_file}},
    {98, {"king king tropism (endgame)", PT_INT, 0, &king_king_tropism}},
    {99, {"king safety trojan horse threat", PT_INT, 0, &king_safety_mate_threat}},
    {110, {"development scoring", PT_HEADER, 0, nullptr}},
    {111, {"development thematic", PT_INT, 0, &development_thematic}},
    {112, {"development losing castle rights", PT_INT, 0, &development_losing_castle}},
    {113, {"development not castled", PT_INT, 0, &development_not_castled}},
};

// Runs during compilation, as the constinit table below demands, so the table is ready before any
// dynamic initialiser runs. A row number of 256 or more would index past the array and fail to
// compile; a repeated number compiles, and the later entry replaces the earlier one.
constexpr std::array<personality_term, PERSONALITY_ROWS> PersonalityPacket() {
  // The braces zero every slot: rows missing from the list keep a null description, which
  // PersonalityList tests to skip them.
  std::array<personality_term, PERSONALITY_ROWS> packet{};
  for (const NUMBERED_TERM &t : personality_terms) packet[t.row] = t.term;
  return packet;
}

// Each value takes at least four columns, so eight fill the 32 that the headings allow for. A
// value wider than three characters, such as -100, pushes the rest of its line to the right.
void PrintValues(const int *values, int count) {
  for (int i = 0; i < count; i++) printf("%3d ", values[i]);
}

void PhaseHeadings() {
  printf("    ----------- Middlegame -----------   ");
  printf("    ------------- Endgame -----------\n");
}

// Two 64-square tables side by side, rank 8 at the top.
void DisplaySquareTables(const int *left, const int *right) {
  PhaseHeadings();
  // Tables are stored from rank 1 upwards with eight files to a rank, so the loop counts down to
  // put rank 8 on top: rank index 7 starts at element 56 and is labelled 8.
  for (int rank = RANK8; rank >= RANK1; rank--) {
    printf("    ");
    PrintValues(left + rank * 8, 8);
    printf("  |  %d  |", rank + 1);
    printf("  ");
    PrintValues(right + rank * 8, 8);
    printf("\n");
  }
  printf("    ----------------------------------       ---------------------------------\n");
  printf("      a   b   c   d   e   f   g   h        ");
  printf("      a   b   c   d   e   f   g   h\n");
}

// One middlegame row and one endgame row side by side, with a label between.
void DisplayRowPair(const int *mg, const int *eg, int count, const char *label) {
  printf("    ");
  PrintValues(mg, count);
  printf("%s", label);
  printf("  ");
  PrintValues(eg, count);
  printf("\n");
}

}  // namespace

// Constant-initialised: the table lies in initialised data.
constinit const std::array<personality_term, PERSONALITY_ROWS> personality_packet =
    PersonalityPacket();

void DisplayType3(const int *mg, const int *eg) { DisplaySquareTables(mg, eg); }

// Takes one block of 128 ints; the right-hand board starts straight after the first 64.
void DisplayType4(const int *table) { DisplaySquareTables(table, table + 64); }

// Rows for 8 down to 0 open files.
void DisplayType5(const int *mg, const int *eg, int count) {
  PhaseHeadings();
  char label[32];
  for (int i = 0; i < count; i++) {
    // Rows are stored by ascending file count but printed descending. With count 9, the first pass
    // gives files = 8 and reads from element 64, and the last gives files = 0 and reads from
    // element 0. Both tables must therefore hold count * 8 ints.
    const int files = count - 1 - i;
    snprintf(label, sizeof(label), "  |  %d  |", files);
    DisplayRowPair(mg + files * 8, eg + files * 8, 8, label);
  }
}

void DisplayType6(const int *mg, const int *eg) {
  PhaseHeadings();
  DisplayRowPair(mg, eg, 8, "  |     |");
}

// Has headings of its own because these rows are five values wide, not eight.
void DisplayType7(const int *mg, const int *eg) {
  printf("    ----- Middlegame -----   ");
  printf("    ------- Endgame ------\n");
  DisplayRowPair(mg, eg, 5, "  |     |");
}

void DisplayType8(const int *values) {
  PrintValues(values, 4);
  printf("\n");
}

namespace {

constexpr const char *SECTION_RULE = "==================================================";

// The layout of a multi-value row.
void DisplayTable(const personality_term &t) {
  const int *v = t.value;
  // Headers, single ints and pairs have no case here, since DisplayRow prints them without calling
  // this. A new multi-value type needs a case, or only its description line appears.
  switch (t.type) {
    // The layout is [phase][side][64] with white as side 1: 64 skips black's middlegame board, and
    // 192 is 128 for the whole middlegame plus 64 for black's endgame board.
    case PT_PIECE_SQUARE: DisplayType3(v + 64, v + 192); break;  // white's middlegame, endgame
    case PT_SQUARES: DisplayType4(v); break;
    // For size 144 the endgame half starts at 72, and 144 / 16 gives 9 rows of eight values in
    // each phase.
    case PT_ROOK_FILES: DisplayType5(v, v + t.size / 2, t.size / 16); break;
    case PT_RANKS: DisplayType6(v, v + 16); break;  // black's middlegame, endgame rows
    case PT_ISLANDS: DisplayType7(v, v + 5); break;
    case PT_ARRAY: DisplayType8(v); break;
  }
}

void DisplayRow(int row, const personality_term &t) {
  // This test must come first: the later branches read through the pointer, and a header's is
  // null. The null pointer, not PT_HEADER, is what marks a header here.
  if (!t.value) {
    printf("%s\n=         %-37s  =\n%s\n", SECTION_RULE, t.description, SECTION_RULE);
  } else if (t.type == PT_INT) {
    printf("%3d  %-37s %7d\n", row, t.description, *t.value);
  } else if (t.type == PT_PAIR) {
    printf("%3d  %-37s %7d (mg) %7d (eg)\n", row, t.description, t.value[0], t.value[1]);
  } else {
    printf("%3d  %-37s\n", row, t.description);
    DisplayTable(t);
  }
}

}  // namespace

void PersonalityList() {
  printf("\n");
  // The slot index doubles as the row number shown, so gaps in the numbering stay visible in the
  // listing.
  for (int row = 0; row < PERSONALITY_ROWS; row++)
    if (personality_packet[row].description) DisplayRow(row, personality_packet[row]);
  printf("\n");
}
