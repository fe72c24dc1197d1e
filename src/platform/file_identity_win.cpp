#include <windows.h>

#include <system_error>

#include "platform/file_identity.h"
#include "win_errors.h"

namespace velmora {
namespace {

std::optional<FileIdentity> OfHandle(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  // A pipe or a console has no index: it is no file a path could name.
  if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info))
    return std::nullopt;
  return FileIdentity{info.dwVolumeSerialNumber,
                      std::uint64_t{info.nFileIndexHigh} << 32 | info.nFileIndexLow};
}

}  // namespace

std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path, std::string* reason) {
  // No access asked for, every sharing allowed: only the file's information is read. Backup
  // semantics opens a folder too.
  const HANDLE handle =
      CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    if (reason != nullptr)
      *reason = std::generic_category().message(ErrnoOfWindowsError(GetLastError()));
    return std::nullopt;
  }
  const std::optional<FileIdentity> id = OfHandle(handle);
  CloseHandle(handle);
  if (!id && reason != nullptr) *reason = std::generic_category().message(EIO);
  return id;
}

std::optional<FileIdentity> StandardOutputIdentity() {
  return OfHandle(GetStdHandle(STD_OUTPUT_HANDLE));
}

}  // namespace velmora
