#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>

#include "platform/errors.h"
#include "save_file_parts.h"
#include "win_errors.h"

namespace velmora {
namespace save_parts {

namespace fs = std::filesystem;

int OpenNew(const fs::path& p) {
  // Shared for deletion: the clean-up of a signal that ends the process may remove it while it
  // is being written, and it goes once the process lets go of it. Not inherited.
  const HANDLE file = CreateFileW(p.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                  nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    errno = ErrnoOfWindowsError(GetLastError());
    return -1;
  }
  const int fd = _open_osfhandle(reinterpret_cast<std::intptr_t>(file), _O_WRONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(file);
    errno = EMFILE;
  }
  return fd;
}

long long WriteSome(int fd, const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kLargestWrite = std::size_t{1} << 30;  // _write takes an unsigned int
  return _write(fd, data, static_cast<unsigned>(std::min(size, kLargestWrite)));
}

int CloseFd(int fd) { return _close(fd); }

// Windows has no SIGPIPE: a write into a pipe whose reader has gone fails by itself.
void WithPipeSignalHeld(const std::function<void()>& write) { write(); }

// NTFS has no permission bits: the new file takes the folder's inherited access rights, as a
// file that was not there would.
void KeepModeBits(int fd, unsigned mode) {
  (void)fd;
  (void)mode;
}

std::string ReplaceWith(const fs::path& fresh, const fs::path& target) {
  // In one step, as rename(2) does; the new file is beside the target, on its volume.
  if (MoveFileExW(fresh.c_str(), target.c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return {};
  return std::generic_category().message(ErrnoOfWindowsError(GetLastError()));
}

}  // namespace save_parts

namespace {

using namespace save_parts;

// Writes into a device (NUL, COM1 and the like), which cannot be replaced.
void SaveInto(const std::string& shown, const fs::path& target, const WriteBytes& write) {
  const int fd = _wopen(target.c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT);
  if (fd < 0) Fail(shown, errno);
  WriteAndClose(fd, shown, write);
}

// What is at a path, as a save must meet it.
enum class Found { Nothing, RegularFile, ReadOnlyFile, Folder, Device };

Found WhatIsAt(const std::string& shown, const fs::path& path) {
  // No access asked for and every sharing allowed: only looked at, even while others hold it.
  const HANDLE handle =
      CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) return Found::Nothing;
    Fail(shown, ErrnoOfWindowsError(error));
  }
  BY_HANDLE_FILE_INFORMATION info{};
  const bool disk = GetFileType(handle) == FILE_TYPE_DISK;
  const bool known = disk && GetFileInformationByHandle(handle, &info);
  CloseHandle(handle);
  if (!disk) return Found::Device;  // NUL, COM1, a named pipe
  if (!known) Fail(shown, EIO);
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return Found::Folder;
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) return Found::ReadOnlyFile;
  return Found::RegularFile;
}

}  // namespace

// Symbolic links are not followed: the rename replaces a link itself. Making one needs a right
// that users do not have by default, so a map's folder seldom holds one.
void SaveFile(const fs::path& path, const WriteBytes& write) {
  const std::string shown = Shown(path);
  switch (WhatIsAt(shown, path)) {
    case Found::Folder: Fail(shown, EISDIR);
    case Found::Device: return SaveInto(shown, path, write);
    case Found::ReadOnlyFile:
      // The folder's rights would let the rename replace a file marked read-only.
      Fail(shown, EACCES);
    case Found::Nothing:
    case Found::RegularFile: break;
  }
  SaveByRename(shown, path, std::nullopt, write);
}

void WriteStandardOutput(const WriteBytes& write) {
  // The bytes unchanged: no "\n" becomes "\r\n".
  const int fd = _fileno(stdout);
  std::fflush(stdout);
  _setmode(fd, _O_BINARY);
  WriteIntoStandardOutput(fd, write);
}

}  // namespace velmora
