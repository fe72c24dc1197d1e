// What each system gives the marks of temporary files.
#pragma once

#include <cstddef>
#include <filesystem>

namespace velmora::temporary_files_detail {

using PathChar = std::filesystem::path::value_type;

// The longest path, with its terminating zero, that the system creates (PATH_MAX on Linux).
inline constexpr std::size_t kLongestPath = 4096;

// Removes the file; async-signal-safe, and an error is ignored.
void RemoveNamed(const PathChar* path) noexcept;

}  // namespace velmora::temporary_files_detail
