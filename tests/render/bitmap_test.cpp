#include "render/bitmap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "level/level_model.h"
#include "render/map_renderer.h"

namespace velmora {
namespace {

// Leaves freed blocks of that size full of 0xA5, so that a later allocation of the same size
// that is not cleared shows it.
void DirtyTheHeap(std::size_t bytes) {
  void* blocks[8];
  for (void*& b : blocks) {
    b = std::malloc(bytes);
    ASSERT_NE(b, nullptr);
    std::memset(b, 0xA5, bytes);
  }
  for (void* b : blocks) std::free(b);
}

// The number of padding bytes, over all rows, that are not zero.
std::size_t DirtyPadding(const Bitmap& b) {
  std::size_t dirty = 0;
  for (std::int32_t y = 0; y < b.Height(); ++y)
    for (std::size_t i = 3 * static_cast<std::size_t>(b.Width()); i < b.Stride(); ++i) dirty += b.Row(y)[i] != 0;
  return dirty;
}

// Widths 1 to 3 leave 1 to 3 bytes of padding a row, width 4 none; 15 x 18 is a small map.
constexpr struct {
  std::int32_t w, h;
} kSizes[] = {{15, 18}, {1, 1}, {2, 3}, {3, 5}, {4, 2}, {1001, 7}};

TEST(Bitmap, RowPaddingIsZeroWhateverTheMemoryHeldBefore) {
  for (const auto& s : kSizes) {
    SCOPED_TRACE(std::to_string(s.w) + " x " + std::to_string(s.h));
    const auto bytes = static_cast<std::size_t>(Bitmap::ImageBytesFor(s.w, s.h));
    DirtyTheHeap(bytes);
    EXPECT_EQ(DirtyPadding(Bitmap::Create(s.w, s.h)), 0u);
    // Painted all over, then the padding cleared: the pixels stay, the padding is zero.
    DirtyTheHeap(bytes);
    Bitmap painted = Bitmap::CreateUninitialised(s.w, s.h);
    ASSERT_EQ(painted.DataSize(), bytes);
    for (std::int32_t y = 0; y < s.h; ++y)
      for (std::int32_t x = 0; x < s.w; ++x) painted.SetPixel(x, y, MakeColor(1, 2, 3));
    painted.ClearPadding();
    EXPECT_EQ(DirtyPadding(painted), 0u);
    for (std::int32_t y = 0; y < s.h; ++y)
      for (std::int32_t x = 0; x < s.w; ++x) ASSERT_EQ(painted.Pixel(x, y), MakeColor(1, 2, 3));
  }
}

TEST(Bitmap, ARenderedMapHasZeroPaddingInEveryRow) {
  // A level 2.5 x 3.3 units at 5.6: a map 15 x 19 pixels, 3 bytes of padding a row.
  LevelModel level;
  level.LevelWidth = 2.5;
  level.LevelHeight = 3.3;
  MapStyle style;
  style.Scale = 5.6;
  DirtyTheHeap(static_cast<std::size_t>(Bitmap::ImageBytesFor(15, 19)));
  const Bitmap map = RenderMap(level, style, 1);
  ASSERT_EQ(map.Width(), 15);
  ASSERT_EQ(map.Height(), 19);
  EXPECT_EQ(DirtyPadding(map), 0u);
}

}  // namespace
}  // namespace velmora
