// Helpers for tests that build their binary fixtures in code: a temporary folder that removes
// itself, and a little-endian byte writer.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

namespace velmora {

class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("velmora-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

  std::filesystem::path Write(const std::string& name, std::string_view bytes) const {
    // The name is UTF-8, whatever the system's narrow encoding (on Windows, its code page), and
    // the path in the system's separators, as the program forms the paths it finds.
    const auto p =
        path_ / std::filesystem::path(std::u8string(name.begin(), name.end())).make_preferred();
    std::ofstream out(p, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return p;
  }

 private:
  std::filesystem::path path_;
};

// Whether symbolic links can be made here: on POSIX always; on Windows only by a user with the
// right to (under Wine never).
inline bool CanMakeSymlinks() {
  static const bool can = [] {
    const TempDir dir;
    std::error_code ec;
    std::filesystem::create_symlink("target", dir.path() / "link", ec);
    return !ec;
  }();
  return can;
}

// Appends little-endian values to a byte string.
class Bytes {
 public:
  Bytes& I32(std::int32_t v) { return Raw(&v, 4); }
  Bytes& U16(std::uint16_t v) { return Raw(&v, 2); }
  Bytes& U8(std::uint8_t v) { return Raw(&v, 1); }
  Bytes& F64(double v) { return Raw(&v, 8); }
  Bytes& F32(float v) { return Raw(&v, 4); }
  Bytes& Text(std::string_view s) {
    data_.append(s);
    return *this;
  }
  Bytes& Zeros(std::size_t n) {
    data_.append(n, '\0');
    return *this;
  }
  // Pads with zero bytes up to the given size (no-op if already that long).
  Bytes& PadTo(std::size_t size) {
    if (data_.size() < size) data_.append(size - data_.size(), '\0');
    return *this;
  }
  // Overwrites at a given offset, growing as needed.
  Bytes& At(std::size_t offset, std::string_view s) {
    PadTo(offset + s.size());
    data_.replace(offset, s.size(), s);
    return *this;
  }
  std::size_t size() const { return data_.size(); }
  const std::string& str() const { return data_; }
  operator std::string_view() const { return data_; }

 private:
  Bytes& Raw(const void* p, std::size_t n) {
    data_.append(static_cast<const char*>(p), n);
    return *this;
  }
  std::string data_;
};

}  // namespace velmora
