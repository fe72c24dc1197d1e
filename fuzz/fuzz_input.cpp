/*
 * Puts fuzz bytes in a file named after the process id and the caller's name, so that parallel
 * fuzz processes do not overwrite each other's input.
 */
#include "fuzz_input.h"

#include <cstdio>
#include <string>

#ifdef _WIN32
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

namespace velmora::fuzz {

std::filesystem::path WriteScratch(const char* name, const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path dir = [] {
    std::error_code ec;
    // Where this memory-backed folder exists, a run costs no disk write.
    std::filesystem::path shm = "/dev/shm";
    return std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
  }();
  const auto path = dir / ("velmora-fuzz-" + std::to_string(getpid()) + "-" + name);
  std::FILE* f = std::fopen(path.string().c_str(), "wb");
  if (f != nullptr) {
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  return path;
}

}  // namespace velmora::fuzz
