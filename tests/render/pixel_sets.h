// Helpers for pixel tests: bitmaps of one colour, the set of pixels of a colour, and a plain
// reference for the 1-pixel line rule.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "render/bitmap.h"

namespace velmora::test {

using PixelSet = std::set<std::pair<int, int>>;  // (x, y)

inline Bitmap Filled(int w, int h, Color c) {
  Bitmap b = Bitmap::Create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, c);
  return b;
}

inline PixelSet PixelsOf(const Bitmap& b, Color c) {
  PixelSet s;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.Pixel(x, y) == c) s.insert({x, y});
  return s;
}

inline PixelSet Clipped(const PixelSet& s, int w, int h) {
  PixelSet r;
  for (auto [x, y] : s)
    if (x >= 0 && y >= 0 && x < w && y < h) r.insert({x, y});
  return r;
}

inline std::string Show(const PixelSet& s) {
  std::string out;
  for (auto [x, y] : s) out += "(" + std::to_string(x) + "," + std::to_string(y) + ") ";
  return out;
}

// The line rule written out directly: step i along the major axis, minor offset
// floor((2 i minor + major) / (2 major)), the end point left out.
inline PixelSet ReferenceLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
  PixelSet s;
  const std::int64_t dx = x1 - x0, dy = y1 - y0;
  const std::int64_t ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
  const std::int64_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  const std::int64_t major = ax > ay ? ax : ay;
  for (std::int64_t i = 0; i < major; ++i) {
    if (ax >= ay) {
      const std::int64_t k = (2 * i * ay + ax) / (2 * ax);
      s.insert({static_cast<int>(x0 + sx * i), static_cast<int>(y0 + sy * k)});
    } else {
      const std::int64_t k = (2 * i * ax + ay) / (2 * ay);
      s.insert({static_cast<int>(x0 + sx * k), static_cast<int>(y0 + sy * i)});
    }
  }
  return s;
}

}  // namespace velmora::test
