// The benchmark: six fixed positions searched to fixed depths from empty
// hash tables without the book; prints the node total, the speed and the time.
#pragma once

#include <cstdint>

// depth_reduction lowers every position's depth by that many plies (at least
// depth 1 stays): a short run of the same workload, for tests.
void Bench(int depth_reduction = 0);

// The speed line's rate: nodes per second, 0 when no time was measured.
double BenchRate(uint64_t nodes, unsigned int centiseconds);
