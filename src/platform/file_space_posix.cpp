#include "platform/file_space.h"

#include <limits>

#ifdef __linux__
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace velmora {

void ReserveFileSpace(int fd, std::uint64_t bytes) noexcept {
#ifdef __linux__
  // fallocate, not posix_fallocate: where the file system cannot allocate ahead, the latter
  // writes zeros through the whole file first, which would double the write. KEEP_SIZE: the
  // file is as long as what has been written, whether or not the write gets to its end.
  struct stat st {};
  if (bytes == 0 || fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return;
  if (bytes > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) return;
  (void)fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes));
#else
  (void)fd;
  (void)bytes;
#endif
}

}  // namespace velmora
