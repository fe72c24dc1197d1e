// The check every encoded map gets: libpng (where the build has it) and the plain structure
// reader both give exactly the map's pixels, and every row is filtered Up.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "png_reading.h"
#include "render/bitmap.h"

namespace velmora::test {

inline void ExpectDecodesTo(const Bitmap& map, const std::vector<std::uint8_t>& png) {
  const std::vector<std::uint8_t> want = RgbOf(map);
  const auto width = static_cast<std::uint32_t>(map.Width());

#if VELMORA_TEST_LIBPNG
  const LibpngImage lib = DecodeWithLibpng(png);
  ASSERT_EQ(lib.Problem, "");
  EXPECT_EQ(lib.Width, width);
  EXPECT_EQ(lib.Height, static_cast<std::uint32_t>(map.Height()));
  EXPECT_EQ(FirstDifference(want, lib.Rgb, width), "") << "libpng";
#endif

  const PngStructure s = ReadStructure(png);
  ASSERT_EQ(s.Problem, "");
  EXPECT_EQ(s.Width, width);
  EXPECT_EQ(s.Height, static_cast<std::uint32_t>(map.Height()));
  EXPECT_EQ(ChunkSequence(s), s.ColorType == 2 ? "IHDR IDAT IEND" : "IHDR PLTE IDAT IEND");
  EXPECT_EQ(FirstDifference(want, s.Rgb, width), "") << "structure reader";
  const auto up = [](std::uint8_t f) { return f == 2; };
  EXPECT_TRUE(std::all_of(s.Filters.begin(), s.Filters.end(), up)) << "a row not filtered Up";
}

}  // namespace velmora::test
