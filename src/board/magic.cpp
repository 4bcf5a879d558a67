// Magic lookup of sliding-piece attacks: the relevant occupancy times a per-square
// multiplier, shifted, indexes the square's slice of a precomputed table.
#include "board/board.h"

// The size is the sum of the slices, each 2^(64 - shift) entries: 4 squares of 64, 44 of 32, 12 of
// 128 and 4 of 512 make 5248. A changed shift changes this sum.
static BITBOARD magic_bishop_table[5248];
// The shifts below use 96256 of these entries. The shorter slices of a8, b8, c8 and h8 save 2048 +
// 1024 + 1024 + 2048 = 6144.
static BITBOARD magic_rook_table[102400];

namespace {

// clang-format off
constexpr BITBOARD bishop_multipliers[64] = {
    0x0004641000410100, 0x041041A801024062, 0x0088880040808044, 0x0408204040200000,
    0x0541104012040000, 0x2081012010000C00, 0x00008C040A4269C0, 0x9022821041200800,
    0x008620481020E080, 0x81201001020C0041, 0x0008704440404000, 0x0000041042000001,
    0x4001011040000000, 0x4600020804040200, 0x0118040241100802, 0x8410050110900508,
    0x04114956200A0400, 0x8010008902408400, 0x0008043004282020, 0x0D12448401020010,
    0x4108800406A00000, 0x680A001040422008, 0x025040240A0E9000, 0x400104160100A200,
    0x8402400010440861, 0xF0821082081008A0, 0x2003044830004200, 0x0800802002020200,
    0x0182040022008200, 0x41D0050000240110, 0x0008044081340202, 0x00022A8002008092,
    0x0C30101040840486, 0x00C8061100288108, 0x5846002402820800, 0x0020040400080210,
    0x0000540400004100, 0x0010060090020050, 0x0032088101420808, 0x0A0121042A420200,
    0x0162080240200820, 0xA004880422001000, 0x0084104030040809, 0x04013442008C6800,
    0x0180105202001090, 0x0040008106100102, 0x4004080810462104, 0x0230140090828420,
    0x0400A22820040021, 0x9001A9030820C000, 0x0090652209106100, 0x0900148020881108,
    0xA045085002021000, 0x4488A00410088800, 0x00524208180080C0, 0x0D20A42902082596,
    0x0C8015040120180C, 0x0800060494144201, 0x060000384044100A, 0x7020340000840402,
    0xC244040020A04121, 0x00010040320C0442, 0x8010C024C8122840, 0x102410100043014A,
};
// clang-format on

// clang-format off
constexpr BITBOARD rook_multipliers[64] = {
    0x1080001A84400020, 0x0040200040001000, 0x2900102000400D00, 0x0480041000080080,
    0x0200042008100200, 0x8100020801000400, 0x0C00020400885001, 0x4080004AA0800100,
    0x0001002041008002, 0x0200802000804000, 0x2000808010002000, 0x0080800800100081,
    0x0001000800100500, 0x4008802400320080, 0x25C1000100040200, 0x0013001681610002,
    0x0040008000408020, 0x0201010020804000, 0x0045888010012004, 0x8400848008001000,
    0x8106020004201008, 0x4E2A808004000200, 0x0080040090020801, 0x0080020000410084,
    0x0000802080004012, 0x0000200040005000, 0x2000200180300085, 0x0840080080801000,
    0x0202080100050010, 0x1002000200094490, 0x9402080400021001, 0x0841000100205082,
    0x1026400094800020, 0x0210002000400048, 0x0441001143002000, 0x0100801000800800,
    0x1008020040400400, 0x8289000229004400, 0x0290011004000208, 0x211004059A000041,
    0x1200902040008000, 0x0200201000404000, 0x2081001020010043, 0x8008400812020020,
    0x4004000408008080, 0x8182000810020004, 0x1005002A0009000C, 0x0918007081020004,
    0xA220520108802200, 0xC440102484450100, 0x4340450020001100, 0x0020100300200900,
    0x1000802400080180, 0x8400800400020080, 0x4102010802100400, 0x1001000200A04100,
    0x00FFFCDDFCED714A, 0x007FFCDDFCED714A, 0x003FFFCDFFD88096, 0x0086009020400886,
    0x090E000820104C26, 0x028D000204000801, 0x0808304088090214, 0x0001FFFAABFAD1A2,
};
// clang-format on

// Shifts in square order (a1 first). a8, b8, c8 and h8 index rooks with one bit
// fewer than their mask holds; their multipliers still separate every occupancy.
// clang-format off
constexpr unsigned int bishop_shifts[64] = {
    58, 59, 59, 59, 59, 59, 59, 58,  59, 59, 59, 59, 59, 59, 59, 59,
    59, 59, 57, 57, 57, 57, 59, 59,  59, 59, 57, 55, 55, 57, 59, 59,
    59, 59, 57, 55, 55, 57, 59, 59,  59, 59, 57, 57, 57, 57, 59, 59,
    59, 59, 59, 59, 59, 59, 59, 59,  58, 59, 59, 59, 59, 59, 59, 58};
// clang-format on

// clang-format off
constexpr unsigned int rook_shifts[64] = {
    52, 53, 53, 53, 53, 53, 53, 52,  53, 54, 54, 54, 54, 54, 54, 53,
    53, 54, 54, 54, 54, 54, 54, 53,  53, 54, 54, 54, 54, 54, 54, 53,
    53, 54, 54, 54, 54, 54, 54, 53,  53, 54, 54, 54, 54, 54, 54, 53,
    53, 54, 54, 54, 54, 54, 54, 53,  53, 54, 54, 53, 53, 53, 53, 53};
// clang-format on

constexpr int bishop_steps[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
// Each pair is a rank step and a file step, in the order in which WalkRays and RelevantMask read
// them.
constexpr int rook_steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

// What square 64 looks up: an empty board.
BITBOARD no_attacks[1];

// Rank and file are tested apart, so a step right from the h-file counts as off the board instead
// of wrapping to the next rank.
bool OnBoard(int rank, int file) { return rank >= 0 && rank < 8 && file >= 0 && file < 8; }

// Ray walk from square; each ray stops after the first occupied square.
BITBOARD WalkRays(int square, BITBOARD occupied, const int (*steps)[2]) {
  BITBOARD attacks = 0;
  for (int d = 0; d < 4; d++) {
    // Starting one step away keeps the slider's own square out of its attacks.
    int r = Rank(square) + steps[d][0], f = File(square) + steps[d][1];
    for (; OnBoard(r, f); r += steps[d][0], f += steps[d][1]) {
      attacks |= 1ULL << Square(r, f);
      // The blocker's square is added before the ray stops, whatever its colour; callers have to
      // remove their own men themselves.
      if (occupied & (1ULL << Square(r, f))) break;
    }
  }
  return attacks;
}

// The squares of the rays without the last square before each edge.
BITBOARD RelevantMask(int square, const int (*steps)[2]) {
  BITBOARD mask = 0;
  for (int d = 0; d < 4; d++) {
    int r = Rank(square) + steps[d][0], f = File(square) + steps[d][1];
    // The condition looks one step ahead. A man on the edge square cannot shorten the ray, so
    // leaving that square out halves the table for each ray without changing a result. A rook on
    // a1 keeps a2 to a7 and b1 to g1, 12 squares; a bishop on d4 keeps 9.
    for (; OnBoard(r + steps[d][0], f + steps[d][1]); r += steps[d][0], f += steps[d][1])
      mask |= 1ULL << Square(r, f);
  }
  return mask;
}

// Fills one kind's slices, packed one after the other from table.
void FillSlices(BITBOARD *table, BITBOARD *masks, BITBOARD *multipliers, unsigned int *shifts,
                BITBOARD **indices, const BITBOARD *given_multipliers,
                const unsigned int *given_shifts, BITBOARD (*walk)(int, BITBOARD),
                const int (*steps)[2]) {
  BITBOARD *slice = table;
  for (int s = 0; s < 64; s++) {
    masks[s] = RelevantMask(s, steps);
    multipliers[s] = given_multipliers[s];
    shifts[s] = given_shifts[s];
    indices[s] = slice;
    // Twelve is the largest mask, that of a rook in a corner.
    int list[12], n = 0;
    for (BITBOARD b = masks[s]; b; b &= b - 1) list[n++] = LowestBit(b);
    // Counts through every subset of the mask: bit i of k says whether the square list[i] is
    // occupied. With 9 squares that is 512 rounds.
    for (BITBOARD k = 0; k < (1ULL << n); k++) {
      BITBOARD occ = InitializeMagicOccupied(list, n, k);
      // The product wraps at 64 bits and the shift keeps its top bits as the index. Two
      // occupancies may share an entry only if their attacks are equal, since the later write
      // replaces the earlier one. For the rook on a8, 4096 occupancies go into 2048 entries, so
      // its multiplier depends on such sharing.
      slice[(occ * multipliers[s]) >> shifts[s]] = walk(s, occ);
    }
    // The step must match the index width given by the shift, or neighbouring slices would
    // overlap.
    slice += 1ULL << (64 - shifts[s]);
  }
  // Square 64: mask and multiplier 0 give index 0 of an empty slice.
  masks[64] = 0;
  multipliers[64] = 0;
  // 63 is the largest shift defined for a 64-bit value; 64 would be undefined, and a product of 0
  // gives index 0 at this one.
  shifts[64] = 63;
  indices[64] = no_attacks;
}

}  // namespace

// Spreads the low bits of linoccupied over the listed squares. With squares 1, 2 and 8 and the
// value 5, bits 0 and 2 are set, so squares 1 and 8 are occupied and the result is 258.
BITBOARD InitializeMagicOccupied(const int *squares, int numSquares, BITBOARD linoccupied) {
  BITBOARD occ = 0;
  for (int i = 0; i < numSquares; i++)
    if (linoccupied & (1ULL << i)) occ |= 1ULL << squares[i];
  return occ;
}

// Binds the bishop's steps, which gives the two-argument form that FillSlices takes as walk.
BITBOARD InitializeMagicBishop(int square, BITBOARD occupied) {
  return WalkRays(square, occupied, bishop_steps);
}

BITBOARD InitializeMagicRook(int square, BITBOARD occupied) {
  return WalkRays(square, occupied, rook_steps);
}

// Attacks along a single line of up to eight squares, with the first blocker on each side
// included. Square 3 with blockers on 1 and 6 reaches 4, 5, 6 and 2, 1, which is 0x76; a length of
// 5 then cuts this to 0x16.
int InitializeFindAttacks(int square, int blockers, int length) {
  int attacks = 0;
  for (int b = square + 1; b < 8; b++) {
    attacks |= 1 << b;
    if (blockers & (1 << b)) break;
  }
  for (int b = square - 1; b >= 0; b--) {
    attacks |= 1 << b;
    if (blockers & (1 << b)) break;
  }
  return attacks & ((1 << length) - 1);
}

// Must run before the first lookup, because both tables hold only zeros until then. Each call has
// to pass masks, multipliers, shifts, walk and steps of the same kind of slider; running it again
// writes the same values.
void InitializeMagic() {
  FillSlices(magic_bishop_table, magic_bishop_mask, magic_bishop, magic_bishop_shift,
             magic_bishop_indices, bishop_multipliers, bishop_shifts, InitializeMagicBishop,
             bishop_steps);
  FillSlices(magic_rook_table, magic_rook_mask, magic_rook, magic_rook_shift, magic_rook_indices,
             rook_multipliers, rook_shifts, InitializeMagicRook, rook_steps);
}
