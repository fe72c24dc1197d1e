// How the C library's allocator treats the memory of a batch's workers.
#pragma once

namespace velmora::cli {

// Before a batch's workers start. Each worker frees and allocates much the same memory for every
// file (the level's bytes, its model, what its map is drawn from). By default glibc hands the
// top of a thread's heap back to the system after each file and grows it again for the next, one
// mprotect at a time, and maps mid-sized blocks afresh for every file. Each of those calls takes
// the process's memory-map lock, so the other workers' page faults wait on it: on 15 cores the
// workers spent about 6 % of their time waiting. Here each heap keeps what it reached and grows
// in large steps (address space only: pages count once they are touched), and blocks below
// 16 MiB come from the heaps. Elsewhere this does nothing.
void KeepWorkerMemory();

}  // namespace velmora::cli
