#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <system_error>

#include "file_handle.h"
#include "win_errors.h"

namespace velmora {

std::FILE* OpenForReading(const std::filesystem::path& path, Sharing sharing, std::string& reason) {
  // Shared: others may read, write, rename and delete it meanwhile, as on POSIX. Denied: the
  // handle shares nothing, so no other handle (of this program or another, shared or not) can be
  // opened on the file while it lives, and none that is open lets it be opened.
  const DWORD share =
      sharing == Sharing::Shared ? FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE : 0;
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    reason = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION
                 ? std::string(kHeldOpen)
                 : std::generic_category().message(ErrnoOfWindowsError(error));
    return nullptr;
  }
  // A C stream over the handle; closing the stream closes the handle.
  const int fd = _open_osfhandle(reinterpret_cast<std::intptr_t>(file), _O_RDONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(file);
    reason = std::generic_category().message(EMFILE);
    return nullptr;
  }
  std::FILE* handle = _fdopen(fd, "rb");
  if (handle == nullptr) {
    reason = std::generic_category().message(errno != 0 ? errno : ENOMEM);
    _close(fd);
  }
  return handle;
}

bool SeekHandle(std::FILE* handle, std::int64_t offset, int whence) {
  return _fseeki64(handle, offset, whence) == 0;
}

std::int64_t TellHandle(std::FILE* handle) { return _ftelli64(handle); }

}  // namespace velmora
