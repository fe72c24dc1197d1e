// Space for a file about to be written in one piece. On Linux the blocks of a regular file are
// allocated before the write (fallocate, the size left to the writes): a write into blocks that
// are already there skips the per-page bookkeeping of delayed allocation, which for a map of
// hundreds of megabytes is a large part of the write. Elsewhere, and for anything but a regular
// file, nothing is done.
#pragma once

#include <cstdint>

namespace velmora {

// Only advice: when the space cannot be reserved nothing changes, and the write itself then
// meets and reports whatever stopped it.
// fd: an open file descriptor.
void ReserveFileSpace(int fd, std::uint64_t bytes) noexcept;

}  // namespace velmora
