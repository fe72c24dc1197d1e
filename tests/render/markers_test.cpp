/*
 * Draws one level object at a time with DrawObject onto a small bitmap of one background colour
 * and compares the painted pixels with sets written out by hand. WithObjects and Style build the
 * level and the style, Square and Arrow give the expected shape, and PixelsOf reads the result
 * back by colour. The canvas is flushed before the bitmap is read. The last two tests check that a
 * bad kind or index raises a Range error.
 */
#include <gtest/gtest.h>

#include <vector>

#include "map_test_helpers.h"
#include "pixel_sets.h"
#include "platform/errors.h"
#include "render/map_renderer.h"
#include "render/raster_canvas.h"

namespace velmora {
namespace {

using test::Filled;
using test::PixelSet;
using test::PixelsOf;
using test::Show;

constexpr Color kBack = 0x00102030;

using test::Obj;

// ObjectHigh is the highest valid index, not the count: one object gives 0 and an empty list gives
// -1.
LevelModel WithObjects(std::vector<LevelObject> objects) {
  LevelModel m;
  m.Objects = std::move(objects);
  m.ObjectHigh = static_cast<std::int32_t>(m.Objects.size()) - 1;
  return m;
}

MapStyle Style(bool arrows) {
  MapStyle s;
  s.Scale = 1.0;
  s.ArrowApples = arrows;
  return s;
}

// A 3 by 3 ring whose bottom right corner is (x, y). For (10, 10) it spans 8 to 10 both ways
// without the centre (9, 9), which leaves 8 pixels.
PixelSet Square(int x, int y) {
  PixelSet s;
  for (int dy = -2; dy <= 0; ++dy)
    for (int dx = -2; dx <= 0; ++dx)
      if (dx != -1 || dy != -1) s.insert({x + dx, y + dy});
  return s;
}

// The arrows' pixels as listed for the marker, around (x, y).
PixelSet Arrow(int g, int x, int y) {
  PixelSet s;
  switch (g) {
    case 1:
      for (int r = y - 4; r <= y + 2; ++r) s.insert({x, r});
      s.insert({{x + 1, y - 3}, {x + 2, y - 2}, {x - 1, y - 3}, {x - 2, y - 2}});
      break;
    case 2:
      for (int r = y - 2; r <= y + 4; ++r) s.insert({x, r});
      s.insert({{x + 1, y + 3}, {x + 2, y + 2}, {x - 1, y + 3}, {x - 2, y + 2}});
      break;
    case 3:
      for (int c = x - 4; c <= x + 2; ++c) s.insert({c, y});
      s.insert({{x - 3, y + 1}, {x - 2, y + 2}, {x - 3, y - 1}, {x - 2, y - 2}});
      break;
    case 4:
      for (int c = x - 2; c <= x + 4; ++c) s.insert({c, y});
      s.insert({{x + 3, y + 1}, {x + 2, y + 2}, {x + 3, y - 1}, {x + 2, y - 2}});
      break;
  }
  // A g outside 1 to 4 matches no case and gives the empty set.
  return s;
}

struct MarkerCase {
  const char* name;
  LevelObject object;
  bool arrows;
  int colour_index;
  PixelSet expected;
};

TEST(DrawObject, EachMarkerPaintsExactlyItsPixels) {
  // An apple becomes an arrow when arrows are on and its gravity is not 0; with 5 or -1 nothing is
  // painted. The square at (0, 0) spans -2 to 0, so one pixel stays on the bitmap. The position
  // 10.5, 9.5 rounds to 10, 10, both halves going to the even neighbour.
  const std::vector<MarkerCase> cases = {
      {"flower square", Obj(1, 0, 10, 10), false, 1, Square(10, 10)},
      {"killer square, arrows on", Obj(3, 2, 10, 10), true, 3, Square(10, 10)},
      {"start square", Obj(4, 1, 10, 10), true, 4, Square(10, 10)},
      {"kind 5 is ground", Obj(5, 0, 10, 10), false, 5, Square(10, 10)},
      {"kind 6 is sky", Obj(6, 0, 10, 10), true, 6, Square(10, 10)},
      {"apple gravity 0", Obj(2, 0, 10, 10), true, 2, Square(10, 10)},
      {"apple arrows off", Obj(2, 3, 10, 10), false, 2, Square(10, 10)},
      {"up", Obj(2, 1, 10, 10), true, 2, Arrow(1, 10, 10)},
      {"down", Obj(2, 2, 10, 10), true, 2, Arrow(2, 10, 10)},
      {"left", Obj(2, 3, 10, 10), true, 2, Arrow(3, 10, 10)},
      {"right", Obj(2, 4, 10, 10), true, 2, Arrow(4, 10, 10)},
      {"gravity 5", Obj(2, 5, 10, 10), true, 2, {}},
      {"gravity -1", Obj(2, -1, 10, 10), true, 2, {}},
      {"square at 0,0 clipped", Obj(1, 0, 0, 0), false, 1, {{0, 0}}},
      {"rounded half to even", Obj(1, 0, 10.5, 9.5), false, 1, Square(10, 10)},
  };
  for (const auto& k : cases) {
    const LevelModel m = WithObjects({k.object});
    const MapStyle style = Style(k.arrows);
    Bitmap b = Filled(21, 21, kBack);
    RasterCanvas c(b);
    DrawObject(m, 0, style, c);
    c.Flush();
    const Color colour = style.Colors[k.colour_index];
    EXPECT_EQ(PixelsOf(b, colour), k.expected) << k.name << ": " << Show(PixelsOf(b, colour));
    // Background and marker together must make up the 441 pixels, so a stray pixel of a third
    // colour fails here.
    EXPECT_EQ(PixelsOf(b, kBack).size() + k.expected.size(), 21u * 21u) << k.name;
    if (k.expected == Square(10, 10)) {
      EXPECT_EQ(b.Pixel(9, 9), kBack) << k.name << ": the centre keeps what lay beneath";
    }
  }
  // Seven pixels of shaft and four of head; a smaller set would mean that two of the listed pixels
  // coincide.
  for (int g = 1; g <= 4; ++g) EXPECT_EQ(Arrow(g, 10, 10).size(), 11u);
}

TEST(DrawObject, KindOutsideTheColoursIsARangeError) {
  // The values just outside the kinds 1 to 6, and a negative one.
  for (int kind : {0, 7, -1}) {
    const LevelModel m = WithObjects({Obj(kind, 0, 10, 10)});
    Bitmap b = Filled(21, 21, kBack);
    RasterCanvas c(b);
    try {
      DrawObject(m, 0, Style(false), c);
      ADD_FAILURE() << kind << " drew";
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), ErrorKind::Range) << kind;
    }
    // Flushing after the error shows that nothing had been drawn before it was raised.
    c.Flush();
    EXPECT_EQ(PixelsOf(b, kBack).size(), 21u * 21u) << kind;
  }
}

TEST(DrawObject, IndexOutsideTheObjectsIsARangeError) {
  const LevelModel m = WithObjects({Obj(1, 0, 10, 10)});
  Bitmap b = Filled(21, 21, kBack);
  RasterCanvas c(b);
  for (int index : {1, -1}) {
    try {
      DrawObject(m, index, Style(false), c);
      ADD_FAILURE() << index;
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), ErrorKind::Range);
    }
  }
}

}  // namespace
}  // namespace velmora
