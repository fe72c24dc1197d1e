// Reading back a map file the renderer wrote: the header fields of a 24-bit bottom-up Windows
// bitmap, and its pixels by column and row from the top.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "colours/map_colors.h"

namespace velmora {

class BmpFile {
 public:
  explicit BmpFile(std::string bytes) : bytes_(std::move(bytes)) {}

  std::uint32_t U32(std::size_t at) const { return U(at, 4); }
  std::uint16_t U16(std::size_t at) const { return static_cast<std::uint16_t>(U(at, 2)); }
  std::int32_t Width() const { return static_cast<std::int32_t>(U32(18)); }
  std::int32_t Height() const { return static_cast<std::int32_t>(U32(22)); }
  std::size_t Stride() const { return (static_cast<std::size_t>(Width()) * 3 + 3) / 4 * 4; }

  // Empty when the header is right for a 24-bit uncompressed bottom-up bitmap whose pixel array
  // fills the file exactly; otherwise what is wrong.
  std::string HeaderProblem() const {
    if (bytes_.size() < 54) return "shorter than the headers";
    if (bytes_.compare(0, 2, "BM") != 0) return "no BM signature";
    if (U32(2) != bytes_.size()) return "file size field " + std::to_string(U32(2));
    if (U32(10) != 54) return "pixel offset " + std::to_string(U32(10));
    if (U32(14) != 40) return "info header size " + std::to_string(U32(14));
    if (Width() < 1 || Height() < 1)
      return "size " + std::to_string(Width()) + "x" + std::to_string(Height());
    if (U16(26) != 1 || U16(28) != 24 || U32(30) != 0) return "not 24-bit uncompressed";
    if (54 + Stride() * static_cast<std::size_t>(Height()) != bytes_.size())
      return "pixel array size";
    return {};
  }

  Color Pixel(std::int32_t x, std::int32_t y) const {
    const std::size_t at = 54 + static_cast<std::size_t>(Height() - 1 - y) * Stride() +
                           3 * static_cast<std::size_t>(x);
    return MakeColor(Byte(at + 2), Byte(at + 1), Byte(at));
  }

  std::int64_t Count(Color c) const {
    std::int64_t n = 0;
    for (std::int32_t y = 0; y < Height(); ++y)
      for (std::int32_t x = 0; x < Width(); ++x) n += Pixel(x, y) == c;
    return n;
  }

 private:
  std::uint8_t Byte(std::size_t at) const { return static_cast<std::uint8_t>(bytes_[at]); }
  std::uint32_t U(std::size_t at, int n) const {
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | Byte(at + static_cast<std::size_t>(i));
    return v;
  }
  std::string bytes_;
};

}  // namespace velmora
