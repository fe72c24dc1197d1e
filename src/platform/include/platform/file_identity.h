// What makes two paths one file or folder, so that a link, another spelling or a second name of
// it is known again: on POSIX its device and inode, on Windows its volume's serial number and
// its index on that volume.
#pragma once

#include <compare>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace velmora {

struct FileIdentity {
  std::uint64_t Device = 0;
  std::uint64_t Index = 0;
  auto operator<=>(const FileIdentity&) const = default;
};

// Of the file or folder at path, links followed. None when it cannot be looked at; then
// `reason`, if given, holds why in the system's words.
std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path,
                                       std::string* reason = nullptr);

// Of the file standard output was opened on; none when that cannot be told.
std::optional<FileIdentity> StandardOutputIdentity();

}  // namespace velmora
