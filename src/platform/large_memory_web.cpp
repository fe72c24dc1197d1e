#include "platform/large_memory.h"

#include <cstdlib>

// WebAssembly's memory is one linear block without pages to advise: plain malloc.

namespace velmora {

void* AllocateLarge(std::size_t bytes) noexcept { return std::malloc(bytes == 0 ? 1 : bytes); }

void FreeLarge(void* p) noexcept { std::free(p); }

}  // namespace velmora
