#include <cstdlib>

#include "platform/large_memory.h"

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace velmora {

void* AllocateLarge(std::size_t bytes) noexcept {
#ifdef __linux__
  constexpr std::size_t kHugePage = std::size_t{2} << 20;
  if (bytes >= kHugePage && bytes <= static_cast<std::size_t>(-1) - kHugePage) {
    // aligned_alloc wants a multiple of the alignment; the rounding is less than one page.
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* p = std::aligned_alloc(kHugePage, rounded);
    if (p != nullptr) madvise(p, rounded, MADV_HUGEPAGE);  // only advice: failure changes nothing
    return p;
  }
#endif
  return std::malloc(bytes == 0 ? 1 : bytes);
}

void FreeLarge(void* p) noexcept { std::free(p); }

}  // namespace velmora
