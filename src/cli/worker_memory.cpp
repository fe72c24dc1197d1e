#include "worker_memory.h"

#include <cstdlib>  // defines __GLIBC__ with glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace velmora::cli {

void KeepWorkerMemory() {
#if defined(__GLIBC__)
  // Setting any of these turns off glibc's own adjustment of the other two, so all three are
  // set. A failure leaves glibc's defaults, which are only slower.
  constexpr int kMiB = 1 << 20;
  mallopt(M_MMAP_THRESHOLD, 16 * kMiB);
  mallopt(M_TRIM_THRESHOLD, 256 * kMiB);
  mallopt(M_TOP_PAD, 4 * kMiB);
#endif
}

}  // namespace velmora::cli
