/*
 * Builds levels in memory and checks three things about drawing them: the map's size, the pixels
 * painted and the errors raised. Tests fill a LevelModel through Level and Add, then either let
 * RenderMap make the bitmap or send DrawMap over a prefilled one with DrawWithError, which keeps
 * what was painted before an exception. Expected pixels are sets worked out by hand or, for the
 * large level, a plain second drawing by OneByOne, compared byte for byte. Paths, polygons,
 * vertices and objects are counted by their High fields, the index of the last valid element, so a
 * test that changes an array must keep that field in step.
 */
#include "render/map_renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <numbers>
#include <vector>

#include "map_test_helpers.h"
#include "pixel_sets.h"
#include "platform/errors.h"
#include "render/raster_canvas.h"

namespace velmora {
namespace {

using test::Filled;
using test::PixelSet;
using test::PixelsOf;
using test::Show;

using test::Poly;

LevelModel Level(double w, double h) {
  LevelModel m;
  m.LevelWidth = w;
  m.LevelHeight = h;
  return m;
}

// PolygonHigh is the last index, not the count: after the first call it is 0. Setting it on every
// call keeps the level valid however many polygons a test adds.
void Add(LevelModel& m, polygon p) {
  m.Polygons.push_back(std::move(p));
  m.PolygonHigh = static_cast<std::int32_t>(m.Polygons.size()) - 1;
}

// Everything but the scale keeps the style's defaults. At scale 1.0 a level unit is one pixel, so
// coordinates in a test can be read as pixel positions.
MapStyle AtScale(double s) {
  MapStyle st;
  st.Scale = s;
  return st;
}

using test::KindOf;

TEST(MapSize, IsTheRoundedProductPlusOne) {
  struct Case {
    double extent, scale;
    std::int32_t expected;
  };
  // Halves round to the even neighbour before the 1 is added: 2.5 goes to 2 and gives 3, while 3.5
  // goes to 4 and gives 5. A negative extent is not clamped: -10 * 4.8 = -48 gives -47.
  const std::vector<Case> cases = {
      {0, 4.8, 1},
      {100, 4.8, 481},
      {100, 24, 2401},
      {100, 2.4, 241},
      // Just below 1.5 in extended precision (a double product would be 1.5 and give 3).
      {0.3125, 4.8, 2},
      {2.5, 1, 3},
      {3.5, 1, 5},
      {-10, 4.8, -47},
      {100, 0, 1},
  };
  for (const auto& k : cases) {
    // The same extent both ways lets one expected value check the width and the height.
    LevelModel m = Level(k.extent, k.extent);
    EXPECT_EQ(MapWidth(m, k.scale), k.expected) << k.extent << " * " << k.scale;
    EXPECT_EQ(MapHeight(m, k.scale), k.expected) << k.extent << " * " << k.scale;
  }
}

// Two limits apply in turn. A rounded product that fits 64 bits but whose final size does not fit
// 32 is a Range error; a product with no 64-bit value, such as 1e300 * 4.8 or NaN, is InvalidOp.
// The height here is the largest that passes: 2147483646 + 1.
TEST(MapSize, OneBeyondThirtyTwoBitsIsARangeErrorAndBeyondSixtyFourInvalidOp) {
  // round() gives 2^31 - 1, and the added 1 no longer fits.
  LevelModel m = Level(2147483647.0, 2147483646.0);
  EXPECT_EQ(KindOf([&] { MapWidth(m, 1.0); }), ErrorKind::Range);
  EXPECT_EQ(MapHeight(m, 1.0), 2147483647);
  LevelModel huge = Level(1e300, 1);
  EXPECT_EQ(KindOf([&] { MapWidth(huge, 4.8); }), ErrorKind::InvalidOp);
  LevelModel nan = Level(std::nan(""), 1);
  EXPECT_EQ(KindOf([&] { MapWidth(nan, 4.8); }), ErrorKind::InvalidOp);
}

TEST(RenderMap, EmptyModelIsOneGroundPixel) {
  const LevelModel m;
  const MapStyle st;
  Bitmap b = RenderMap(m, st);
  ASSERT_EQ(b.Width(), 1);
  ASSERT_EQ(b.Height(), 1);
  EXPECT_EQ(b.Pixel(0, 0), st.Colors[kGround]);
}

// Outlines are drawn in the ground colour and cover the vertices' own rows and columns. The sky
// square from 2 to 18 therefore keeps sky only on 3 to 17, while the ground square from 6 to 12
// hides all of 6 to 12, as its outline and fill look alike. That leaves 15 * 15 - 7 * 7 = 176 sky
// pixels of 441.
TEST(RenderMap, SkyPolygonShowsAGroundBorderAndAGroundPolygonInsideShowsNone) {
  LevelModel m = Level(20, 20);
  Add(m, Poly({{2, 2}, {18, 2}, {18, 18}, {2, 18}}, 0));
  Add(m, Poly({{6, 6}, {12, 6}, {12, 12}, {6, 12}}, 1));
  MapStyle st = AtScale(1.0);
  st.Colors[kGround] = 0x00111111;
  st.Colors[kSky] = 0x00EEEEEE;
  Bitmap b = RenderMap(m, st);
  ASSERT_EQ(b.Width(), 21);
  PixelSet sky;
  for (int y = 3; y < 18; ++y)
    for (int x = 3; x < 18; ++x)
      if (!(x >= 6 && x <= 12 && y >= 6 && y <= 12)) sky.insert({x, y});
  EXPECT_EQ(PixelsOf(b, st.Colors[kSky]), sky) << Show(PixelsOf(b, st.Colors[kSky]));
  EXPECT_EQ(PixelsOf(b, st.Colors[kGround]).size(), 21u * 21u - sky.size());
}

// The tie at 10.5 is what matters here: rounded up to 11, the frame would move out and column and
// row 10 would turn to sky.
TEST(RenderMap, PolygonPointsAreTheRoundedScaledVertices) {
  LevelModel m = Level(10, 10);
  // 1.25 * 4 = 5 and 2.625 * 4 = 10.5 (to 10): a frame on columns and rows 5..10.
  Add(m, Poly({{1.25, 1.25}, {2.625, 1.25}, {2.625, 2.625}, {1.25, 2.625}}, 0));
  MapStyle st = AtScale(4.0);
  Bitmap b = RenderMap(m, st);
  PixelSet sky;
  for (int y = 6; y < 10; ++y)
    for (int x = 6; x < 10; ++x) sky.insert({x, y});
  EXPECT_EQ(PixelsOf(b, st.Colors[kSky]), sky);
}

// The segment is two pixels thick, on rows 3 and 4 for y = 3, and includes both end columns, 2 and
// 6.
TEST(RenderMap, PathOfOnePointDrawsNothingAndOfTwoATwoPixelSegment) {
  LevelModel m = Level(10, 10);
  m.ReplayPath = {{2.0f, 3.0f}};
  m.PathHigh = 0;
  MapStyle st = AtScale(1.0);
  Bitmap one = RenderMap(m, st);
  EXPECT_TRUE(PixelsOf(one, st.Colors[kFlower]).empty());

  m.ReplayPath = {{2.0f, 3.0f}, {6.0f, 3.0f}};
  m.PathHigh = 1;
  Bitmap two = RenderMap(m, st);
  PixelSet seg;
  for (int x = 2; x <= 6; ++x)
    for (int y = 3; y <= 4; ++y) seg.insert({x, y});
  EXPECT_EQ(PixelsOf(two, st.Colors[kFlower]), seg) << Show(PixelsOf(two, st.Colors[kFlower]));

  // The two points stay in ReplayPath; PathHigh alone decides that no path is drawn.
  m.PathHigh = -1;  // a path read earlier and no longer valid
  Bitmap none = RenderMap(m, st);
  EXPECT_TRUE(PixelsOf(none, st.Colors[kFlower]).empty());
}

TEST(RenderMap, MarkersLieOnTopOfThePathAndLaterObjectsOnTopOfEarlier) {
  LevelModel m = Level(20, 20);
  m.ReplayPath = {{0.0f, 8.0f}, {20.0f, 8.0f}};
  m.PathHigh = 1;
  // An object lists kind, gravity, X and Y. The frames start two columns left of X: the killer at
  // 10 has its left side on column 8, the start at 12 on column 10, where it covers part of the
  // killer.
  m.Objects = {{3, 0, 10, 9}, {4, 0, 12, 9}};
  m.ObjectHigh = 1;
  MapStyle st = AtScale(1.0);
  st.Colors[kKiller] = 0x00010203;
  Bitmap b = RenderMap(m, st);
  EXPECT_EQ(b.Pixel(8, 8), st.Colors[kKiller]);  // killer frame over the path
  EXPECT_EQ(b.Pixel(10, 8), st.Colors[kBike]);   // the start's frame over the killer's
  EXPECT_EQ(b.Pixel(10, 9), st.Colors[kBike]);
  EXPECT_EQ(b.Pixel(9, 8), st.Colors[kFlower]);  // the killer's centre shows the path
}

// DrawMap on a canvas over a pre-filled bitmap: what an error leaves behind.
struct Drawn {
  Bitmap bitmap;
  ErrorKind error;
};

// Draws the level and returns the bitmap as the error left it, with the error's kind. MapWidth and
// MapHeight run outside the try block, so the level's size must be valid; an error from them would
// leave this function.
Drawn DrawWithError(const LevelModel& m, const MapStyle& st) {
  // The fill colour marks pixels that were never painted. The starting kind, Bitmap, is one that
  // no caller expects, so a drawing that raises nothing also fails the caller's check of the kind.
  Drawn d{Filled(MapWidth(m, st.Scale), MapHeight(m, st.Scale), 0x00ABCDEF), ErrorKind::Bitmap};
  RasterCanvas c(d.bitmap);
  try {
    DrawMap(m, st, c);
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    d.error = e.kind();
  }
  return d;
}

TEST(DrawMap, NestingOutsideTheColoursStopsWithARangeErrorKeepingEarlierPolygons) {
  // The colour index is 6 - Nesting, as OneByOne computes it: 6 gives 0 and -1 gives 7, both
  // refused. With the smallest 32-bit value the subtraction itself would overflow, so the range
  // has to be checked without relying on its result.
  for (int nesting : {6, -1, std::numeric_limits<std::int32_t>::min()}) {
    LevelModel m = Level(20, 20);
    Add(m, Poly({{2, 2}, {8, 2}, {8, 8}, {2, 8}}, 0));
    Add(m, Poly({{10, 10}, {16, 10}, {16, 16}, {10, 16}}, nesting));
    MapStyle st = AtScale(1.0);
    Drawn d = DrawWithError(m, st);
    EXPECT_EQ(d.error, ErrorKind::Range) << nesting;
    EXPECT_EQ(d.bitmap.Pixel(5, 5), st.Colors[kSky]) << "the first polygon stays";
    EXPECT_EQ(d.bitmap.Pixel(13, 13), st.Colors[kGround]) << "the second is not drawn";
  }
}

// Objects are drawn in order and the kind is checked as each is reached: the flower before the bad
// one stays. Pixel (13, 3) lies two up and two left of the bad object at (15, 5).
TEST(DrawMap, BadKindStopsTheObjectsAfterIt) {
  LevelModel m = Level(30, 10);
  m.Objects = {{1, 0, 5, 5}, {7, 0, 15, 5}, {3, 0, 25, 5}};
  m.ObjectHigh = 2;
  MapStyle st = AtScale(1.0);
  st.Colors[kKiller] = 0x00070707;
  Drawn d = DrawWithError(m, st);
  EXPECT_EQ(d.error, ErrorKind::Range);
  EXPECT_EQ(d.bitmap.Pixel(5, 5), st.Colors[kFlower]);
  EXPECT_EQ(d.bitmap.Pixel(13, 3), st.Colors[kGround]) << "the background stays";
  EXPECT_EQ(d.bitmap.Pixel(25, 5), st.Colors[kGround]) << "no killer after the error";
}

TEST(DrawMap, IndicesBeyondTheArraysAreRangeErrors) {
  struct Case {
    const char* name;
    std::function<void(LevelModel&)> spoil;
  };
  // Each case spoils one field of a valid level. The square has vertices 0 to 3, so 4 is the first
  // index beyond it; -2 means a count of -1; and for 2147483647 the count, one more than the
  // index, no longer fits 32 bits.
  const std::vector<Case> cases = {
      {"path", [](LevelModel& m) { m.PathHigh = 5; }},
      {"vertices", [](LevelModel& m) { m.Polygons[0].VertexHigh = 4; }},
      {"vertex count below zero", [](LevelModel& m) { m.Polygons[0].VertexHigh = -2; }},
      {"huge vertex count", [](LevelModel& m) { m.Polygons[0].VertexHigh = 2147483647; }},
      {"polygons", [](LevelModel& m) { m.PolygonHigh = 1; }},
      {"objects", [](LevelModel& m) { m.ObjectHigh = 1; }},
  };
  for (const auto& k : cases) {
    LevelModel m = Level(20, 20);
    Add(m, Poly({{2, 2}, {8, 2}, {8, 8}, {2, 8}}, 0));
    m.ReplayPath = {{1.0f, 1.0f}, {5.0f, 1.0f}};
    m.PathHigh = 1;
    m.Objects = {{1, 0, 15, 15}};
    m.ObjectHigh = 0;
    k.spoil(m);
    Drawn d = DrawWithError(m, AtScale(1.0));
    EXPECT_EQ(d.error, ErrorKind::Range) << k.name;
    // The background is filled before these indices are refused, so the corner, which no shape
    // covers, has the default ground colour and not the prefill.
    EXPECT_EQ(d.bitmap.Pixel(0, 0), MapColors()[kGround]) << k.name << ": the fill stays";
  }
}

// Coordinates follow the same two limits as the map's size: 3e9 rounds to a 64-bit integer but not
// a 32-bit one, and 1e30 to neither.
TEST(DrawMap, CoordinateBeyondThirtyTwoBitsIsARangeError) {
  LevelModel m = Level(20, 20);
  m.Objects = {{1, 0, 3e9, 5}};
  m.ObjectHigh = 0;
  EXPECT_EQ(DrawWithError(m, AtScale(1.0)).error, ErrorKind::Range);
  m.Objects[0].X = 1e30;
  EXPECT_EQ(DrawWithError(m, AtScale(1.0)).error, ErrorKind::InvalidOp);
}

// The framework's error keeps its text; its detail names the element the drawing met.
TEST(DrawMap, AnErrorNamesWhatItMet) {
  struct Case {
    const char* name;
    std::function<void(LevelModel&)> spoil;
    ErrorKind cause;
    ErrorMet met;
    std::int64_t index;
    std::int64_t value;
    bool real_finite;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<Case> cases = {
      {"object kind", [](LevelModel& m) { m.Objects[1].Kind = 7; }, ErrorKind::Range,
       ErrorMet::ObjectKind, 1, 7, true},
      {"path point not a number", [&](LevelModel& m) { m.ReplayPath[2].Y = nan; },
       ErrorKind::InvalidOp, ErrorMet::PathPoint, 2, 0, false},
      {"path point infinite", [](LevelModel& m) { m.ReplayPath[0].X = HUGE_VALF; },
       ErrorKind::InvalidOp, ErrorMet::PathPoint, 0, 0, false},
      {"path point too far", [](LevelModel& m) { m.ReplayPath[1].X = -3e9f; }, ErrorKind::Range,
       ErrorMet::PathPoint, 1, 0, true},
      {"map too wide", [](LevelModel& m) { m.LevelWidth = 3e9; }, ErrorKind::Range,
       ErrorMet::MapWidth, -1, 3000000001, true},
      {"map too high for 64 bits", [](LevelModel& m) { m.LevelHeight = 1e30; },
       ErrorKind::InvalidOp, ErrorMet::MapHeight, -1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelModel m = Level(20, 20);
    m.ReplayPath = {{1.0f, 1.0f}, {5.0f, 1.0f}, {5.0f, 5.0f}};
    m.PathHigh = 2;
    m.Objects = {{1, 0, 15, 15}, {2, 0, 5, 15}};
    m.ObjectHigh = 1;
    c.spoil(m);
    Bitmap b;
    try {
      // The size errors arise while the map is being measured, so this test needs the call that
      // measures and draws in one; DrawWithError would measure outside its try block.
      RenderMapInto(m, AtScale(1.0), b, 1);
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), c.cause);
      EXPECT_STREQ(e.what(), c.cause == ErrorKind::Range ? kRangeErrorText : kInvalidOpText);
      EXPECT_EQ(e.detail().Met.What, c.met);
      EXPECT_EQ(e.detail().Met.Index, c.index);
      EXPECT_EQ(e.detail().Met.Value, c.value);
      // Only finiteness is compared, since a NaN equals nothing, not even itself.
      EXPECT_EQ(std::isfinite(e.detail().Met.Real), c.real_finite);
    }
  }
}

// A level large enough that its polygons are scaled ahead, on several threads: rings of 60
// points on a grid, alternately sky and ground, over a wavy outer polygon.
LevelModel LargeLevel() {
  LevelModel m = Level(640, 400);
  std::vector<Vertex> outer;
  for (int k = 0; k < 2000; ++k) {
    const double a = 2 * std::numbers::pi * k / 2000;
    outer.push_back(
        {320 + 310 * std::cos(a) * (1 + 0.02 * std::sin(40 * a)), 200 + 190 * std::sin(a)});
  }
  Add(m, Poly(outer, 0));
  for (int row = 0; row < 25; ++row) {
    for (int col = 0; col < 40; ++col) {
      std::vector<Vertex> ring;
      for (int k = 0; k < 60; ++k) {
        const double a = 2 * std::numbers::pi * k / 60;
        ring.push_back({16.0 * col + 8 + (5 + (k % 3)) * std::cos(a),
                        16.0 * row + 8 + (5 + (k % 2)) * std::sin(a)});
      }
      Add(m, Poly(ring, 1 - (row + col) % 2));
    }
  }
  return m;
}

// The polygons drawn one by one, each scaled as it comes: what the drawing must match.
Bitmap OneByOne(const LevelModel& m, std::int32_t polygons, const MapStyle& st) {
  Bitmap b = Filled(MapWidth(m, st.Scale), MapHeight(m, st.Scale), 0x00ABCDEF);
  RasterCanvas c(b, RasterCanvas::Mode::Immediate);
  c.SetPenColor(st.Colors[kGround]);
  c.SetBrushColor(st.Colors[kGround]);
  c.FillRect(0, 0, b.Width(), b.Height());
  for (std::int32_t i = 0; i < polygons; ++i) {
    const polygon& p = m.Polygons[static_cast<std::size_t>(i)];
    std::vector<Point> pts;
    for (std::int32_t k = 0; k <= p.VertexHigh; ++k)
      pts.push_back({static_cast<std::int32_t>(std::nearbyint(p.Vertices[k].X * st.Scale)),
                     static_cast<std::int32_t>(std::nearbyint(p.Vertices[k].Y * st.Scale))});
    c.SetBrushColor(st.Colors[6 - p.Nesting]);
    c.Polygon(pts);
  }
  return b;
}

// Scaling ahead must not move an error: the drawing stops at the first polygon, in order,
// whose count, colour or coordinates are bad, with that polygon's error, however many bad
// polygons follow it, and everything before it is drawn.
TEST(DrawMap, ALargeLevelStopsAtItsFirstBadPolygon) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    std::function<void(LevelModel&)> spoil;
    // Equals the index of the first bad polygon, since exactly that many come before it.
    std::int32_t drawn;  // polygons drawn before the error
    ErrorKind error;
  };
  const std::vector<Case> cases = {
      {"coordinate beyond 32 bits, NaN later",
       [&](LevelModel& m) {
         m.Polygons[700].Vertices[13].Y = 3e9;
         m.Polygons[900].Vertices[0].X = nan;
       },
       700, ErrorKind::Range},
      {"NaN, coordinate beyond 32 bits later",
       [&](LevelModel& m) {
         m.Polygons[650].Vertices[59].X = nan;
         m.Polygons[651].Vertices[0].X = 3e9;
       },
       650, ErrorKind::InvalidOp},
      {"colour out of range before a NaN",
       [&](LevelModel& m) {
         m.Polygons[500].Nesting = 9;
         m.Polygons[800].Vertices[5].Y = nan;
       },
       500, ErrorKind::Range},
      {"NaN before a colour out of range in the same polygon",
       [&](LevelModel& m) {
         m.Polygons[300].Nesting = -4;
         m.Polygons[300].Vertices[2].X = nan;
       },
       300, ErrorKind::InvalidOp},
      {"vertex count beyond the array before a NaN",
       [&](LevelModel& m) {
         // A ring has vertices 0 to 59, so 60 is one past its end.
         m.Polygons[400].VertexHigh = 60;
         m.Polygons[600].Vertices[1].X = nan;
       },
       400, ErrorKind::Range},
      {"polygon count beyond the array",
       [](LevelModel& m) { m.PolygonHigh = static_cast<std::int32_t>(m.Polygons.size()) + 2; },
       1001, ErrorKind::Range},
  };
  const MapStyle st = AtScale(1.0);
  const LevelModel clean = LargeLevel();
  for (const Case& k : cases) {
    LevelModel m = clean;
    k.spoil(m);
    Drawn d = DrawWithError(m, st);
    EXPECT_EQ(d.error, k.error) << k.name;
    // The clean level can serve here because the polygons before the first bad one are not
    // spoiled.
    const Bitmap expected = OneByOne(clean, k.drawn, st);
    EXPECT_EQ(std::memcmp(d.bitmap.Data(), expected.Data(), expected.DataSize()), 0) << k.name;
  }
  // And the whole level, drawn without an error, is the one-by-one drawing.
  Bitmap whole = Filled(MapWidth(clean, 1.0), MapHeight(clean, 1.0), 0x00ABCDEF);
  RasterCanvas c(whole);
  // The bytes are compared while the canvas still exists and without a Flush here, so DrawMap must
  // have painted everything by the time it returns.
  DrawMap(clean, st, c);
  const Bitmap expected = OneByOne(clean, clean.PolygonHigh + 1, st);
  EXPECT_EQ(std::memcmp(whole.Data(), expected.Data(), expected.DataSize()), 0);
}

TEST(RenderMap, SizeTooLargeForTheFileIsTheBitmapErrorWithTheSize) {
  // Each side fits 32 bits, so measuring succeeds and it is the bitmap that refuses: 1440004 bytes
  // a row times 480001 rows is far beyond a bitmap file's 32-bit size.
  LevelModel m = Level(100000, 100000);  // 480001 x 480001 pixels
  try {
    RenderMap(m, MapStyle{});
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::Bitmap);
    EXPECT_EQ(e.detail().Width, 480001);
    EXPECT_EQ(e.detail().Height, 480001);
  }
}

// 100 * -1 + 1 = -99 on both sides. A size below one pixel is no error; it gives a bitmap without
// pixels.
TEST(RenderMap, SizeBelowOnePixelGivesAnEmptyBitmap) {
  LevelModel m = Level(100, 100);
  Bitmap b = RenderMap(m, AtScale(-1.0));
  EXPECT_TRUE(b.Empty());
}

}  // namespace
}  // namespace velmora
