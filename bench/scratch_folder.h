// A folder of one benchmark run's own under the system's temporary folder, for the benchmarks
// that write files; it is removed, with what is left in it, when the program ends.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace velmora::bench {

// The folder, created on first use; `prefix` names it (the first call's prefix holds).
inline const std::filesystem::path& ScratchFolder(const std::string& prefix) {
  namespace fs = std::filesystem;
  struct Owned {
    fs::path path;
    explicit Owned(const std::string& name) {
      const auto stamp = fs::file_time_type::clock::now().time_since_epoch().count();
      path = fs::temp_directory_path() /
             (name + "-" + std::to_string(static_cast<unsigned long long>(stamp)));
      fs::create_directories(path);
    }
    ~Owned() {
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
  };
  static Owned owned(prefix);
  return owned.path;
}

}  // namespace velmora::bench
