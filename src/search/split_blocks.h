// The split blocks of the search threads: thread t owns block[t * 64 + 1]
// to block[t * 64 + 64]; block[0] is the main tree.
#pragma once

// Thread t's split blocks, allocated by the first call for t and kept from
// then on; false when there is no memory for them. In the Windows build each
// block lies in memory taken on the node of the thread's processors, and each
// helper allocates its own as it starts (so on its node).
bool AllocateThreadBlocks(int t);
