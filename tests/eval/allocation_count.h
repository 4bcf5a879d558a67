// Every heap allocation of the test program is counted while counting is on.
#pragma once

void CountAllocations(bool on);
long AllocationsCounted();
