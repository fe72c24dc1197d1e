/*
 * Identifies a file by device and inode number, so that two paths, or a path and standard output,
 * can be compared as files.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/file_identity.h"

namespace velmora {
namespace {

// Both numbers are needed, as an inode number is unique only within its device.
FileIdentity Of(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

}  // namespace

std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path, std::string* reason) {
  struct stat st {};
  // stat follows symbolic links, so a link has the identity of its target.
  if (::stat(path.c_str(), &st) != 0) {
    if (reason != nullptr) *reason = std::generic_category().message(errno);
    return std::nullopt;
  }
  return Of(st);
}

std::optional<FileIdentity> StandardOutputIdentity() {
  struct stat st {};
  if (::fstat(STDOUT_FILENO, &st) != 0) return std::nullopt;
  return Of(st);
}

}  // namespace velmora
