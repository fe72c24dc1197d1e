#include "platform/file_space.h"

// Files in the web build go through the JavaScript host, which has no way to allocate ahead.

namespace velmora {

void ReserveFileSpace(int fd, std::uint64_t bytes) noexcept {
  (void)fd;
  (void)bytes;
}

}  // namespace velmora
