#include "platform/file_space.h"

namespace velmora {

// Not done on Windows. The reservation pays for itself against Linux's delayed allocation, where
// it was measured; NTFS would take it as the file's allocation size, a gain that cannot be
// measured on the machines that build this.
void ReserveFileSpace(int fd, std::uint64_t bytes) noexcept {
  (void)fd;
  (void)bytes;
}

}  // namespace velmora
