#include "render/bitmap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "level/level_model.h"
#include "platform/errors.h"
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
    for (std::size_t i = 3 * static_cast<std::size_t>(b.Width()); i < b.Stride(); ++i)
      dirty += b.Row(y)[i] != 0;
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

TEST(Bitmap, TheBytesOfASizeUpToTheFilesLimitAndNoneBeyond) {
  // A bitmap file's 32-bit size holds 54 bytes of headers and at most 4294967241 of pixels.
  const struct {
    std::int32_t w, h;
    std::int64_t bytes;
  } cases[] = {
      {1, 1, 4},
      {5, 3, 48},
      {1, 1073741810, 4294967240},  // 4 bytes a row: the last row that fits
      {1, 1073741811, -1},
      {1431655746, 1, 4294967240},  // the widest row that fits
      {1431655748, 1, -1},
      {0x7FFFFFFF, 1, -1},
      {1, 0x7FFFFFFF, -1},
      {0x7FFFFFFF, 0x7FFFFFFF, -1},  // a product beyond 63 bits
      {0x40000000, 0x40000000, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    EXPECT_EQ(Bitmap::ImageBytesFor(c.w, c.h), c.bytes);
  }
}

TEST(Bitmap, AReshapeKeepsTheMemoryThatHoldsTheNewSizeAndGrowsItOtherwise) {
  Bitmap b = Bitmap::CreateUninitialised(100, 50);
  const std::uint8_t* memory = b.Data();
  const std::size_t capacity = b.Capacity();
  ASSERT_EQ(capacity, b.DataSize());
  struct Case {
    std::int32_t w, h;
    bool same_memory;
  };
  // 101 x 49 needs 304 x 49 bytes, less than 300 x 50; 101 x 50 needs more.
  for (const Case& c : {Case{15, 18, true}, Case{101, 49, true}, Case{0, 7, true},
                        Case{100, 50, true}, Case{101, 50, false}}) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    b.ReshapeUninitialised(c.w, c.h);
    const bool empty = c.w <= 0 || c.h <= 0;
    EXPECT_EQ(b.Width(), empty ? 0 : c.w);
    EXPECT_EQ(b.Height(), empty ? 0 : c.h);
    EXPECT_EQ(b.Stride(), static_cast<std::size_t>(Bitmap::StrideFor(empty ? 0 : c.w)));
    EXPECT_EQ(b.DataSize(), static_cast<std::size_t>(Bitmap::ImageBytesFor(c.w, c.h)));
    EXPECT_GE(b.Capacity(), b.DataSize());
    if (c.same_memory) {
      EXPECT_EQ(b.Data(), memory);
      EXPECT_EQ(b.Capacity(), capacity);
    } else {
      // A new block, though the allocator may hand out the freed address again.
      EXPECT_EQ(b.Capacity(), b.DataSize());
    }
  }
  // A size no bitmap file can describe is refused and leaves the bitmap as it was.
  const std::uint8_t* before = b.Data();
  EXPECT_THROW(b.ReshapeUninitialised(0x7FFFFFFF, 0x7FFFFFFF), Error);
  EXPECT_EQ(b.Width(), 101);
  EXPECT_EQ(b.Height(), 50);
  EXPECT_EQ(b.Data(), before);
}

// A level with a sky polygon, a ground island in it and an object, so that a map has every
// kind of run; its map at 5.6 is 15 to 18 pixels wide for widths 2.5 to 3.0.
LevelModel SmallLevel(double width) {
  LevelModel level;
  level.LevelWidth = width;
  level.LevelHeight = 3.3;
  polygon sky{3, 0, {{0.2, 0.2}, {width - 0.2, 0.3}, {width - 0.3, 3.1}, {0.3, 3.0}}};
  polygon island{2, 1, {{1.0, 1.0}, {1.9, 1.2}, {1.2, 2.1}}};
  level.Polygons = {sky, island};
  level.PolygonHigh = 1;
  level.Objects = {{1, 0, 0.8, 2.6}};
  level.ObjectHigh = 0;
  return level;
}

TEST(RenderMapInto, ABitmapThatHeldAnotherMapGivesTheBytesOfAFreshOne) {
  MapStyle style;
  style.Scale = 5.6;
  // Each map drawn into the one before it: wider and narrower, every amount of padding, and
  // once into a bitmap whose memory is far larger than the map.
  Bitmap reused = Bitmap::Create(300, 200);
  // The bottom row comes first: Row(Height() - 1) is the start of the memory.
  const auto stale = [&reused] {
    std::memset(reused.Row(reused.Height() - 1), 0xA5, reused.Capacity());
  };
  stale();
  for (const double width : {2.5, 3.0, 2.68, 2.85, 2.5}) {
    SCOPED_TRACE(width);
    const LevelModel level = SmallLevel(width);
    const Bitmap fresh = RenderMap(level, style, 1);
    RenderMapInto(level, style, reused, 1);
    ASSERT_EQ(reused.Width(), fresh.Width());
    ASSERT_EQ(reused.Height(), fresh.Height());
    ASSERT_EQ(reused.DataSize(), fresh.DataSize());
    EXPECT_EQ(DirtyPadding(reused), 0u);
    EXPECT_EQ(std::memcmp(reused.Data(), fresh.Data(), fresh.DataSize()), 0);
    stale();  // for the next map to meet
  }
}

}  // namespace
}  // namespace velmora
