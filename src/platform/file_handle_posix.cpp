#include <sys/file.h>

#include <cerrno>
#include <system_error>

#include "file_handle.h"

namespace velmora {
namespace {

// Takes the lock that keeps every other non-shared opener out; false (with errno) when someone
// holds it. Where the file system has no locks, the file is taken without.
bool LockAgainstOthers(std::FILE* handle) {
  if (flock(fileno(handle), LOCK_EX | LOCK_NB) == 0) return true;
  return errno != EWOULDBLOCK && errno != EINTR;
}

}  // namespace

std::FILE* OpenForReading(const std::filesystem::path& path, Sharing sharing, std::string& reason) {
  errno = 0;
  std::FILE* handle = std::fopen(path.c_str(), "rb");
  if (handle == nullptr) {
    reason = std::generic_category().message(errno != 0 ? errno : EACCES);
    return nullptr;
  }
  if (sharing == Sharing::Denied && !LockAgainstOthers(handle)) {
    std::fclose(handle);
    reason = kHeldOpen;
    return nullptr;
  }
  return handle;
}

bool SeekHandle(std::FILE* handle, std::int64_t offset, int whence) {
  return fseeko(handle, static_cast<off_t>(offset), whence) == 0;
}

std::int64_t TellHandle(std::FILE* handle) { return static_cast<std::int64_t>(ftello(handle)); }

}  // namespace velmora
