// Builds the enumeration tables of the tablebase index functions.
#include "egtb/enumerate.h"

#include <cstdio>
#include <cstdlib>

// Counts the placements of one to three men for each king class and turns the counts into running
// offsets. VInitEnumerations first ranks the squares of each man kind against the other king's
// square. The Build functions then allocate one offset array per combination of kinds and hand it
// to the matching VInit function, where FillBases walks the king pairs and sums that combination's
// counts. These counts must equal the number ranges that the TEnumerate templates form from the
// same square tables, or the numbers of neighbouring king classes would overlap.
uint8_t *rgprgsqPiece[MAN_KINDS];
uint8_t rgcLegal[MAN_KINDS][64];
uint32_t *rgprgulSinglePawnPresent[MAN_KINDS];
// Slots of kinds 0 and 1 stay null and their totals stay 0, since pawnless tables are built from
// kind 2 up.
uint32_t *rgprgulSinglePawnless[MAN_KINDS];
uint32_t *rgprgulPairPawnPresent[MAN_KINDS][MAN_KINDS];
uint32_t *rgprgulPairPawnless[MAN_KINDS][MAN_KINDS];
uint32_t *rgprgulTriplePawnPresent[MAN_KINDS][MAN_KINDS][MAN_KINDS];
uint32_t *rgprgulTriplePawnless[MAN_KINDS][MAN_KINDS][MAN_KINDS];
uint32_t rgcSinglePawnPresent[MAN_KINDS];
uint32_t rgcSinglePawnless[MAN_KINDS];
uint32_t rgcPairPawnPresent[MAN_KINDS][MAN_KINDS];
uint32_t rgcPairPawnless[MAN_KINDS][MAN_KINDS];
uint32_t rgcTriplePawnPresent[MAN_KINDS][MAN_KINDS][MAN_KINDS];
uint32_t rgcTriplePawnless[MAN_KINDS][MAN_KINDS][MAN_KINDS];

static uint8_t fEnumerationInitted;
int cbAllocated;
int cbEnumerations;

namespace {

using KingClassTable = std::array<std::array<int16_t, 64>, 64>;
using enumeration_detail::Choose2;
using enumeration_detail::Choose3;
using enumeration_detail::File;
using enumeration_detail::Neighbours;
using enumeration_detail::Rank;

const bool fPrint = false;  // statistics of the built tables
const char kind_letters[] = "pPNBRQ";

constexpr int KNIGHT_JUMPS[8][2] = {{1, 2},   {2, 1},   {2, -1}, {1, -2},
                                    {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};

// File and rank are compared separately, so a jump off the board matches nothing: from h1 a step
// of one file gives file 8, which no square has.
bool KnightJump(int a, int b) {
  for (const auto &jump : KNIGHT_JUMPS)
    if (File(a) + jump[0] == File(b) && Rank(a) + jump[1] == Rank(b)) return true;
  return false;
}

// Whether a man of kind on s would give the king on k a contact check; kind p
// (a pawn of the side not to move) never counts.
bool ContactCheck(int kind, int s, int k) {
  switch (kind) {
    // The file tests stop wrap-around: for a pawn on a3 (16), s + 7 is 23, which is h3 and not
    // attacked.
    case MAN_PAWN: return (s + 7 == k && File(s) > 0) || (s + 9 == k && File(s) < 7);
    case 2: return KnightJump(s, k);
    // For the sliding kinds below only adjacent squares count, because a check from farther off
    // can be blocked by another man, which a table for a single man cannot express.
    case 3: return Neighbours(s, k) && File(s) != File(k) && Rank(s) != Rank(k);
    case 4: return Neighbours(s, k) && (File(s) == File(k) || Rank(s) == Rank(k));
    case 5: return Neighbours(s, k);
    default: return false;
  }
}

// Squares open to kind beside its king pair: the count for k2 less k1's square.
uint32_t OpenSquares(const uint8_t *counts, const uint8_t *ranks, int k1, int k2) {
  // k1 costs a square only if the table had counted it; a king on rank 1 takes nothing from a
  // pawn. With k2 on e4 a rook has 64 - 1 - 4 = 59 squares, and 58 once k1 is placed.
  return counts[k2] - (ranks[k2 * 64 + k1] != NO_RANK);
}

// One pass over the king pairs in class order: each class's base is the number
// of arrangements of all classes before it.
template <typename Arrangements>
void FillBases(uint32_t *bases, const KingClassTable &classes, uint32_t *total,
               Arrangements arrangements) {
  // The loops must keep the order in which KingClasses numbers its classes, k1 outside and k2
  // inside. Counts of 10 and 12 for the first two classes give the bases 0, 10 and 22.
  uint32_t sum = 0;
  for (int k1 = 0; k1 < 64; k1++)
    for (int k2 = 0; k2 < 64; k2++) {
      const int c = classes[k1][k2];
      if (c == NOT_CANONICAL) continue;
      bases[c] = sum;
      sum += arrangements(k1, k2);
    }
  *total = sum;
}

uint32_t *NewBases(bool pawns) {
  // The length must fit the class table that the Build functions choose by the same flag, as
  // FillBases writes one base per class.
  size_t n = pawns ? HALF_KING_CLASSES : TRI_KING_CLASSES;
  return static_cast<uint32_t *>(PvMalloc(n * sizeof(uint32_t)));
}

void BuildSingle(int i, bool pawns) {
  uint32_t *&bases = pawns ? rgprgulSinglePawnPresent[i] : rgprgulSinglePawnless[i];
  bases = NewBases(pawns);
  VInitSingle(bases, pawns ? rgsHalfKings : rgsTriKings, rgcLegal[i], rgprgsqPiece[i],
              pawns ? &rgcSinglePawnPresent[i] : &rgcSinglePawnless[i]);
}

void BuildPair(int i, int j, bool pawns) {
  uint32_t *&bases = pawns ? rgprgulPairPawnPresent[i][j] : rgprgulPairPawnless[i][j];
  bases = NewBases(pawns);
  // Equal kinds must arrive as the same rgcLegal row, because VInitPair recognises them by
  // address.
  VInitPair(bases, pawns ? rgsHalfKings : rgsTriKings, rgcLegal[i], rgprgsqPiece[i], rgcLegal[j],
            rgprgsqPiece[j], pawns ? &rgcPairPawnPresent[i][j] : &rgcPairPawnless[i][j]);
}

void BuildTriple(int i, int j, int k, bool pawns) {
  uint32_t *&bases = pawns ? rgprgulTriplePawnPresent[i][j][k] : rgprgulTriplePawnless[i][j][k];
  bases = NewBases(pawns);
  VInitTriple(bases, pawns ? rgsHalfKings : rgsTriKings, rgcLegal[i], rgprgsqPiece[i], rgcLegal[j],
              rgprgsqPiece[j], rgcLegal[k], rgprgsqPiece[k],
              pawns ? &rgcTriplePawnPresent[i][j][k] : &rgcTriplePawnless[i][j][k]);
}

void PrintTotals() {
  for (int i = 0; i < MAN_KINDS; i++)
    printf("%c - %d enumerated positions\n", kind_letters[i], (int)rgcSinglePawnPresent[i]);
  for (int i = 0; i < MAN_KINDS; i++)
    if (rgcSinglePawnless[i])
      printf("pawnless %c - %d enumerated positions\n", kind_letters[i], (int)rgcSinglePawnless[i]);
  for (int i = 0; i < MAN_KINDS; i++)
    for (int j = 0; j <= i; j++) {
      if (rgcPairPawnPresent[i][j])
        printf("%c%c - %d enumerated positions\n", kind_letters[i], kind_letters[j],
               (int)rgcPairPawnPresent[i][j]);
      if (rgcPairPawnless[i][j])
        printf("pawnless %c%c - %d enumerated positions\n", kind_letters[i], kind_letters[j],
               (int)rgcPairPawnless[i][j]);
    }
  for (int i = 0; i < MAN_KINDS; i++)
    for (int j = 0; j <= i; j++)
      for (int k = 0; k <= j; k++) {
        if (rgcTriplePawnPresent[i][j][k])
          printf("%c%c%c - %d enumerated positions\n", kind_letters[i], kind_letters[j],
                 kind_letters[k], (int)rgcTriplePawnPresent[i][j][k]);
        if (rgcTriplePawnless[i][j][k])
          printf("pawnless %c%c%c - %d enumerated positions\n", kind_letters[i], kind_letters[j],
                 kind_letters[k], (int)rgcTriplePawnless[i][j][k]);
      }
  printf("\nAllocated %dk\n\n", (cbAllocated + 1023) / 1024);
}

}  // namespace

void *PvMalloc(size_t size) {
  void *block = malloc(size);
  if (!block) {
    printf("*** Cannot allocate %d bytes of memory\n", (int)size);
    exit(1);
  }
  // Freeing a block does not lower this count; IInitializeTb sets it back to 0.
  cbAllocated += (int)size;
  return block;
}

void VInitSquaresTable(int kind, uint8_t *ranks, uint8_t *counts) {
  const bool pawn = kind <= MAN_PAWN;
  const int first = pawn ? 8 : 0, last = pawn ? 55 : 63;
  for (int i = 0; i < 64 * 64; i++) ranks[i] = NO_RANK;
  for (int k = 0; k < 64; k++) {
    int count = 0;
    for (int s = first; s <= last; s++) {
      // With its own side to move, a man cannot already be attacking the other king. For a king on
      // e4 (28), kind P loses 19, 21 and 28 and keeps 45 of 48 squares, while kind p loses only
      // 28.
      if (s == k || ContactCheck(kind, s, k)) continue;
      // At most 63 squares are ranked, so no rank can equal NO_RANK.
      ranks[k * 64 + s] = (uint8_t)count++;
    }
    counts[k] = (uint8_t)count;
  }
}

void VInitSingle(uint32_t *bases, const KingClassTable &classes, const uint8_t *counts,
                 const uint8_t *ranks, uint32_t *total) {
  FillBases(bases, classes, total,
            [&](int k1, int k2) { return OpenSquares(counts, ranks, k1, k2); });
}

void VInitPair(uint32_t *bases, const KingClassTable &classes, const uint8_t *counts1,
               const uint8_t *ranks1, const uint8_t *counts2, const uint8_t *ranks2,
               uint32_t *total) {
  FillBases(bases, classes, total, [&](int k1, int k2) {
    const uint32_t a = OpenSquares(counts1, ranks1, k1, k2);
    // Like men are interchangeable: 58 rook squares give 58 * 57 / 2 = 1653 pairs. Unlike men take
    // the full product, shared squares included, to match the mixed-radix number in TEnumerate2.
    if (counts1 == counts2) return Choose2(a);
    return a * OpenSquares(counts2, ranks2, k1, k2);
  });
}

void VInitTriple(uint32_t *bases, const KingClassTable &classes, const uint8_t *counts1,
                 const uint8_t *ranks1, const uint8_t *counts2, const uint8_t *ranks2,
                 const uint8_t *counts3, const uint8_t *ranks3, uint32_t *total) {
  FillBases(bases, classes, total, [&](int k1, int k2) {
    const uint32_t a = OpenSquares(counts1, ranks1, k1, k2);
    const uint32_t b = OpenSquares(counts2, ranks2, k1, k2);
    const uint32_t d = OpenSquares(counts3, ranks3, k1, k2);
    // Only neighbouring kinds are compared, which suffices because callers pass them in
    // non-increasing order. Two rooks with 58 squares and a knight with 54 give 1653 * 54 = 89262.
    const bool same12 = counts1 == counts2, same23 = counts2 == counts3;
    if (same12 && same23) return Choose3(a);
    if (same12) return d * Choose2(a);
    if (same23) return a * Choose2(b);
    return a * b * d;
  });
}

void VInitEnumerations() {
  // A repeated IInitializeTb keeps the tables already built, and cbEnumerations with them.
  if (fEnumerationInitted) return;
  fEnumerationInitted = 1;
  const int allocated_before = cbAllocated;
  for (int kind = 0; kind < MAN_KINDS; kind++) {
    rgprgsqPiece[kind] = static_cast<uint8_t *>(PvMalloc(64 * 64));
    VInitSquaresTable(kind, rgprgsqPiece[kind], rgcLegal[kind]);
  }
  // Kind p combines only with itself; kinds P to Q with one another in
  // non-increasing order.
  for (int i = 0; i < MAN_KINDS; i++) {
    BuildSingle(i, true);
    // A combination containing a pawn kind has no pawnless form, hence the tests for kinds above 1
    // here and below.
    if (i > 1) BuildSingle(i, false);
    for (int j = i == 0 ? 0 : 1; j <= i; j++) {
      BuildPair(i, j, true);
      if (i > 1 && j > 1) BuildPair(i, j, false);
      for (int k = i == 0 ? 0 : 1; k <= j; k++) {
        if (i > 1 && j > 1 && k > 1) BuildTriple(i, j, k, false);
        BuildTriple(i, j, k, true);
      }
    }
  }
  if (fPrint) PrintTotals();
  // The difference comes to 506400 bytes: 24576 for six square tables, 58 arrays of 7224 with
  // pawns and 34 of 1848 without.
  cbEnumerations = cbAllocated - allocated_before;
}
