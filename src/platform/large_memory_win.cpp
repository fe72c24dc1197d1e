#include <cstdlib>

#include "platform/large_memory.h"

namespace velmora {

// Plain memory: Windows gives large pages only to a user granted the right to lock pages in
// memory, which a program cannot expect.
void* AllocateLarge(std::size_t bytes) noexcept { return std::malloc(bytes == 0 ? 1 : bytes); }

void FreeLarge(void* p) noexcept { std::free(p); }

}  // namespace velmora
