// Writing runs of one colour into a row of a 24-bit bitmap (or of a bitmap of one-byte indices).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "colours/map_colors.h"

namespace velmora {

// 48 bytes (16 pixels) of one colour, laid out blue, green, red; 48 is a multiple of both 3
// and 16, so a run is written in whole vector-sized blocks.
class PixelPattern {
 public:
  static constexpr std::size_t kPixels = 16;
  static constexpr std::size_t kBytes = 3 * kPixels;

  PixelPattern() { Set(0); }
  explicit PixelPattern(Color c) { Set(c); }

  void Set(Color c) {
    color_ = c;
    for (std::size_t i = 0; i < kPixels; ++i) {
      bytes_[3 * i] = BlueOf(c);
      bytes_[3 * i + 1] = GreenOf(c);
      bytes_[3 * i + 2] = RedOf(c);
    }
  }
  Color color() const { return color_; }

  // The colour, for a bitmap of 3-byte pixels, or for one of one byte a pixel, where the
  // "colour" is the index to write (Bitmap::ReshapeIndexedUninitialised); kept when it is so.
  void Take(Color c, bool one_byte) {
    if (c == color_ && one_byte == one_byte_) return;
    one_byte_ = one_byte;
    // An index needs no pattern; a row sweep changes colour on every polygon.
    if (one_byte)
      color_ = c;
    else
      Set(c);
  }

  // Pixels [x0, x1) of a row. The pattern is taken into locals first: the row's bytes may
  // alias anything, and stores through them would otherwise force reloads.
  void Fill(std::uint8_t* row, std::int64_t x0, std::int64_t x1) const {
    if (x1 <= x0) return;
    if (one_byte_) {
      // Most runs are a few pixels of an outline: no call for those.
      const auto v = static_cast<std::uint8_t>(color_);
      const auto n = static_cast<std::size_t>(x1 - x0);
      if (n > 16) {
        std::memset(row + x0, v, n);
        return;
      }
      for (std::size_t i = 0; i < n; ++i) row[x0 + static_cast<std::int64_t>(i)] = v;
      return;
    }
    std::uint8_t* p = row + 3 * static_cast<std::size_t>(x0);
    std::size_t n = static_cast<std::size_t>(x1 - x0);
    if (n < 8) {
      const std::uint8_t b0 = bytes_[0];
      const std::uint8_t b1 = bytes_[1];
      const std::uint8_t b2 = bytes_[2];
      for (; n > 0; --n, p += 3) {
        p[0] = b0;
        p[1] = b1;
        p[2] = b2;
      }
      return;
    }
    Block block;
    std::memcpy(&block, bytes_, kBytes);
    for (; n >= kPixels; n -= kPixels, p += kBytes) std::memcpy(p, &block, kBytes);
    std::memcpy(p, &block, 3 * n);
  }

 private:
  struct Block {
    std::uint64_t words[kBytes / 8];
  };
  Color color_ = 0;
  bool one_byte_ = false;
  alignas(16) std::uint8_t bytes_[kBytes];
};

}  // namespace velmora
