// Random scenes for the PNG tests: rows of random runs of a few colours, some rows repeating the
// row above (as a map's flat areas do), some pixel by pixel noise.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "colours/map_colors.h"
#include "render/bitmap.h"

namespace velmora::test {

inline std::vector<Color> DefaultMapColors() {
  const MapColors colors;
  std::vector<Color> list;
  for (int i = MapColors::kLow; i <= MapColors::kHigh; ++i) list.push_back(colors[i]);
  return list;
}

inline Bitmap RandomScene(std::mt19937& rng, std::int32_t width, std::int32_t height,
                          const std::vector<Color>& colors) {
  Bitmap b = Bitmap::Create(width, height);
  std::uniform_int_distribution<std::size_t> pick(0, colors.size() - 1);
  std::uniform_int_distribution<int> kind(0, 9);
  std::geometric_distribution<std::int32_t> run(0.05);
  for (std::int32_t y = 0; y < height; ++y) {
    const int k = kind(rng);
    if (y > 0 && k < 4) {  // the row above again
      for (std::int32_t x = 0; x < width; ++x) b.SetPixel(x, y, b.Pixel(x, y - 1));
      continue;
    }
    for (std::int32_t x = 0; x < width;) {
      const std::int32_t n = k == 9 ? 1 : 1 + run(rng);  // 9: noise
      const Color c = colors[pick(rng)];
      for (std::int32_t end = std::min(width, x + n); x < end; ++x) b.SetPixel(x, y, c);
    }
  }
  return b;
}

}  // namespace velmora::test
