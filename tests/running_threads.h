// How many threads this process runs right now, for tests that work stopped on many threads
// leaves none behind.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>

namespace velmora {

// From /proc/self/task; nothing where there is no such folder (not Linux, or Wine).
inline std::optional<std::size_t> RunningThreads() {
  std::error_code ec;
  std::filesystem::directory_iterator it("/proc/self/task", ec);
  if (ec) return std::nullopt;
  std::size_t n = 0;
  for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) return std::nullopt;
    ++n;
  }
  return n;
}

}  // namespace velmora
