// The engine's pseudo-random sequence (additive lagged Fibonacci, lags 24 and 55)
// and the Zobrist keys drawn from it. The keys, and so every book file, depend on
// the seed table and the draw order below.
#include "board/board.h"

namespace {

// clang-format off
constexpr unsigned int seeds[55] = {
    0x5414d5f4, 0xb3935330, 0xd0773e27, 0xac62a182, 0x5db20c92, 0xc1e618ac, 0xd003926a, 0x171fa3b3,
    0x9ad12101, 0x762172c1, 0xbc5d9dc3, 0x07b72a70, 0x6e5ac890, 0xf7be54d1, 0x0d6332fa, 0x56ba8fbe,
    0xeba585ec, 0x571421c5, 0x96b3c079, 0x12eb9b92, 0xc07c0978, 0x0700c5bd, 0x31a43513, 0x74eba4aa,
    0x4ec55db5, 0x2c91c2e9, 0x208771f6, 0x304ee204, 0x1e004673, 0xf3ac22f9, 0xa8561feb, 0xded13435,
    0xd03e7513, 0xdae66bc2, 0x01c20be1, 0x46638997, 0xfb26ce62, 0x01f87fc3, 0xc0016099, 0x44429270,
    0xb04f4481, 0xf31b8ad7, 0x86dd7a46, 0x03e72091, 0x96a22589, 0x74dcb7d4, 0x12d0fc03, 0x474a16e8,
    0x2ff5717c, 0x54bded92, 0x783a9487, 0xe767978c, 0x3052d5cd, 0x16eca191, 0x8eaf6d15};
// clang-format on

// One sequence for the whole run, used by the main thread only (keys at start-up,
// book choice); search threads that need noise keep generators of their own.
unsigned int y[55];
int j, k;
bool init = true;

}  // namespace

unsigned int Random32() {
  if (init) {
    init = false;
    for (int i = 0; i < 55; i++) y[i] = seeds[i];
    j = 23;
    k = 54;
  }
  y[k] += y[j];
  unsigned int result = y[k];
  if (--j < 0) j = 54;
  if (--k < 0) k = 54;
  return result;
}

BITBOARD Random64() {
  BITBOARD low = Random32();
  BITBOARD high = Random32();
  return low | (high << 32);
}

void InitializeRandomHash() {
  for (int s = 0; s < 64; s++) {
    randoms[white][0][s] = randoms[black][0][s] = 0;
    for (int p = pawn; p <= king; p++) {
      randoms[white][p][s] = Random64();
      randoms[black][p][s] = Random64();
    }
  }
  for (int wing = 0; wing < 2; wing++) {
    castle_random[white][wing] = Random64();
    castle_random[black][wing] = Random64();
  }
  enpassant_random[0] = 0;
  for (int s = 1; s <= 64; s++) enpassant_random[s] = Random64();
  wtm_random[0] = Random64();
  wtm_random[1] = Random64();
}
