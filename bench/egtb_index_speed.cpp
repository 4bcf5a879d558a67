// Times the tablebase index tables' build and the index functions: a fixed
// set of positions numbered over and over, per family.
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "chess.h"
#include "egtb/index.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Lists {
  squaret white[SQUARE_LIST_SIZE], black[SQUARE_LIST_SIZE];
};

// Random distinct squares in every slot (pawns' slots on ranks 2 to 7); the
// functions never check, and the time does not depend on legality.
std::vector<Lists> RandomLists(int n) {
  std::mt19937 random(12345);
  std::vector<Lists> lists(n);
  for (Lists &l : lists) {
    uint64_t used = 0;
    auto pick = [&](bool pawn) {
      squaret s;
      do s = pawn ? 8 + random() % 48 : random() % 64;
      while (used >> s & 1);
      used |= uint64_t{1} << s;
      return s;
    };
    for (int i = 0; i < SQUARE_LIST_SIZE; i++) l.white[i] = pick(i < 3), l.black[i] = pick(i < 3);
  }
  return lists;
}

void Time(const char *name, PfnCalcIndex f, const std::vector<Lists> &lists) {
  constexpr int rounds = 50;
  INDEX sum = 0;
  const auto start = Clock::now();
  for (int r = 0; r < rounds; r++)
    for (const Lists &l : lists) sum += f(l.white, l.black, XX, r & 1);
  const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
                    rounds / lists.size();
  printf("%-22s %6.1f ns per index (checksum %llu)\n", name, ns, (unsigned long long)sum % 1000);
}

}  // namespace

int main() {
  const auto start = Clock::now();
  VInitEnumerations();
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  printf("enumeration tables: %d bytes, built in %.2f ms\n", cbAllocated, ms);
  // A king pair that is not canonical would read past the base arrays: give
  // every list kings that are far apart.
  std::vector<Lists> lists = RandomLists(1 << 16);
  for (Lists &l : lists) {
    l.white[KING_SLOT] = A1 + (l.white[KING_SLOT] & 7) % 2;
    l.black[KING_SLOT] = H8 - (l.black[KING_SLOT] & 7) % 2;
  }
  Time("kpk   T21<1> W", T21<1>::IndCalcW, lists);
  Time("kbnk  T31<3,2> B", T31<3, 2>::IndCalcB, lists);
  Time("knpkp T32<2,1,1> W", T32<2, 1, 1>::IndCalcW, lists);
  Time("kbnpk T41<3,2,1> B", T41<3, 2, 1>::IndCalcB, lists);
  Time("krpkbp T33<4,1,3,1> W", T33<4, 1, 3, 1>::IndCalcW, lists);
  Time("kqrbkn T42<5,4,3,2> B", T42<5, 4, 3, 2>::IndCalcB, lists);
  Time("knppkp T42<2,1,1,1> W", T42<2, 1, 1, 1>::IndCalcW, lists);
  return 0;
}
