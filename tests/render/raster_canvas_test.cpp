/*
 * Checks RasterCanvas by drawing on small bitmaps and comparing the sets of pen and brush pixels
 * with expected ones. Simple shapes have their pixels listed by hand; random lines and polygons
 * are compared with slow reference versions that visit each step or pixel. Each canvas test sets
 * its colours, draws, calls Flush and then reads the bitmap. PolygonRowSpans, which gives the
 * filled columns of one row, is also tested directly without a canvas.
 */
#include "render/raster_canvas.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <vector>

#include "pixel_sets.h"
#include "scan_crossing.h"

namespace velmora {
namespace {

using test::Clipped;
using test::Filled;
using test::PixelSet;
using test::PixelsOf;
using test::ReferenceLine;
using test::Show;

constexpr Color kBack = 0x00102030;
constexpr Color kPen = 0x00A1B2C3;
constexpr Color kBrush = 0x00445566;
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Half-open on both axes: r and b are left out, so Rect(1, 2, 4, 5) holds columns 1 to 3 and rows
// 2 to 4, and r <= l or b <= t gives the empty set.
PixelSet Rect(int l, int t, int r, int b) {
  PixelSet s;
  for (int y = t; y < b; ++y)
    for (int x = l; x < r; ++x) s.insert({x, y});
  return s;
}

// No colour, width or brush is set here, so the result shows the state a canvas starts with.
TEST(RasterCanvas, NewCanvasHasBlackOnePixelPenAndWhiteSolidBrush) {
  Bitmap b = Filled(6, 4, kBack);
  RasterCanvas c(b);
  c.FillRect(0, 0, 2, 2);
  c.MoveTo(3, 3);
  c.LineTo(6, 3);
  c.Flush();
  EXPECT_EQ(PixelsOf(b, 0xFFFFFF), Rect(0, 0, 2, 2));
  EXPECT_EQ(PixelsOf(b, 0x000000), Rect(3, 3, 6, 4));  // 1 pixel thick
}

struct RectCase {
  const char* name;
  std::int32_t l, t, r, b;
  PixelSet expected;  // on an 8 x 6 bitmap
};

TEST(RasterCanvas, FillRectCoversLeftToRightMinusOneAndTopToBottomMinusOne) {
  // A reversed rectangle is empty here and its sides are not swapped, unlike in Rectangle below.
  // The extreme case has a width of 4294967295, which does not fit a signed 32-bit integer.
  const std::vector<RectCase> cases = {
      {"inside", 1, 2, 4, 5, Rect(1, 2, 4, 5)},
      {"single pixel", 3, 3, 4, 4, Rect(3, 3, 4, 4)},
      {"empty width", 3, 1, 3, 5, {}},
      {"reversed", 5, 1, 2, 4, {}},
      {"whole and beyond", -5, -5, 100, 100, Rect(0, 0, 8, 6)},
      {"left and top edges", -2, -3, 2, 1, Rect(0, 0, 2, 1)},
      {"right and bottom edges", 6, 4, 9, 9, Rect(6, 4, 8, 6)},
      {"all outside", 8, 0, 12, 6, {}},
      {"extreme", kMin, kMin, kMax, kMax, Rect(0, 0, 8, 6)},
  };
  for (const auto& k : cases) {
    Bitmap b = Filled(8, 6, kBack);
    RasterCanvas c(b);
    c.SetBrushColor(kBrush);
    c.SetPenColor(kPen);
    c.FillRect(k.l, k.t, k.r, k.b);
    c.Flush();
    EXPECT_EQ(PixelsOf(b, kBrush), k.expected) << k.name;
    EXPECT_TRUE(PixelsOf(b, kPen).empty()) << k.name << ": the pen is not used";
  }
}

TEST(RasterCanvas, ClearBrushFillsNothing) {
  Bitmap b = Filled(8, 8, kBack);
  RasterCanvas c(b);
  c.SetBrushColor(kBrush);
  // Clearing comes after a colour was set, so a set colour alone must not bring the fill back.
  c.SetBrushClear();
  c.SetPenColor(kPen);
  c.FillRect(0, 0, 8, 8);
  const std::vector<Point> square = {{1, 1}, {6, 1}, {6, 6}, {1, 6}};
  c.Polygon(square);
  c.Flush();
  EXPECT_TRUE(PixelsOf(b, kBrush).empty());
  PixelSet outline;
  // The index wraps round, so the fourth edge leads back to the first point. Each edge leaves out
  // its end, which the next edge paints as its start, and the outline closes without a gap.
  for (std::size_t i = 0; i < square.size(); ++i) {
    const Point p = square[i], q = square[(i + 1) % square.size()];
    for (auto px : ReferenceLine(p.X, p.Y, q.X, q.Y)) outline.insert(px);
  }
  EXPECT_EQ(PixelsOf(b, kPen), outline);
  EXPECT_EQ(b.Pixel(3, 3), kBack);
}

struct LineCase {
  Point from, to;
  PixelSet expected;
};

// A line and its reverse may paint different pixels. From (0, 0) to (4, 2), step 1 has the minor
// offset (2 * 1 * 2 + 4) / 8 = 1, giving (1, 1). Going back from (4, 2), step 1 also moves by 1
// and gives (3, 1), so the tie depends on the direction.
TEST(RasterCanvas, LineToPaintsUpToButNotIncludingTheEndPoint) {
  const std::vector<LineCase> cases = {
      {{1, 1}, {5, 1}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
      {{5, 1}, {1, 1}, {{5, 1}, {4, 1}, {3, 1}, {2, 1}}},
      {{2, 0}, {2, 3}, {{2, 0}, {2, 1}, {2, 2}}},
      {{2, 3}, {2, 0}, {{2, 3}, {2, 2}, {2, 1}}},
      {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
      {{3, 0}, {0, 3}, {{3, 0}, {2, 1}, {1, 2}}},
      {{3, 3}, {0, 0}, {{3, 3}, {2, 2}, {1, 1}}},
      {{4, 4}, {4, 4}, {}},
      // Half-way ties go to the pixel nearer the end point.
      {{0, 0}, {4, 2}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},
      {{4, 2}, {0, 0}, {{4, 2}, {3, 1}, {2, 1}, {1, 0}}},
      {{0, 0}, {2, 4}, {{0, 0}, {1, 1}, {1, 2}, {2, 3}}},
      {{0, 0}, {5, 1}, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}}},
      {{6, 5}, {1, 3}, {{6, 5}, {5, 5}, {4, 4}, {3, 4}, {2, 3}}},
  };
  for (const auto& k : cases) {
    Bitmap b = Filled(8, 8, kBack);
    RasterCanvas c(b);
    c.SetPenColor(kPen);
    c.MoveTo(k.from.X, k.from.Y);
    c.LineTo(k.to.X, k.to.Y);
    c.Flush();
    EXPECT_EQ(PixelsOf(b, kPen), k.expected) << k.from.X << "," << k.from.Y << " -> " << k.to.X
                                             << "," << k.to.Y << ": " << Show(PixelsOf(b, kPen));
    // The current point moves to the end although that pixel is not painted, so a following LineTo
    // starts there.
    EXPECT_EQ(c.CurrentPoint(), k.to);
    // The reference rule agrees with the hand-worked pixels.
    EXPECT_EQ(ReferenceLine(k.from.X, k.from.Y, k.to.X, k.to.Y), k.expected);
  }
}

TEST(RasterCanvas, LinesAreClippedAtAllFourEdges) {
  std::mt19937 rng(7);
  // The range reaches well past the 17 by 11 bitmap on every side, so lines may enter, leave,
  // cross or miss it. The fixed seed makes a failure repeatable.
  std::uniform_int_distribution<int> coord(-30, 45);
  for (int n = 0; n < 3000; ++n) {
    const Point p{coord(rng), coord(rng)}, q{coord(rng), coord(rng)};
    Bitmap b = Filled(17, 11, kBack);
    RasterCanvas c(b);
    c.SetPenColor(kPen);
    c.MoveTo(p.X, p.Y);
    c.LineTo(q.X, q.Y);
    c.Flush();
    // The reference walks the whole line and drops outside pixels afterwards. Clipping must
    // therefore keep the minor offsets counted from the original start; restarting the line at the
    // bitmap's edge could shift its steps.
    ASSERT_EQ(PixelsOf(b, kPen), Clipped(ReferenceLine(p.X, p.Y, q.X, q.Y), 17, 11))
        << p.X << "," << p.Y << " -> " << q.X << "," << q.Y;
  }
}

// Coordinates far outside the bitmap: the visible pixels, with work bounded by the bitmap.
TEST(RasterCanvas, LinesWithExtremeCoordinates) {
  struct Case {
    Point from, to;
    PixelSet expected;  // on 6 x 5
  };
  // On the second diagonal x + y stays 5, as 1000000005 - 1000000000 = 5, so row i has its pixel
  // at column 5 - i.
  PixelSet diagonal, anti;
  for (int i = 0; i < 5; ++i) diagonal.insert({i, i});
  for (int i = 0; i < 5; ++i) anti.insert({5 - i, i});
  // The expected pixels are written out because ReferenceLine would take up to 4294967295 steps
  // for one line. The last two lines run along a column and a row outside the bitmap and paint
  // nothing.
  const std::vector<Case> cases = {
      {{kMin, 2}, {kMax, 2}, Rect(0, 2, 6, 3)},
      {{kMax, 2}, {kMin, 2}, Rect(0, 2, 6, 3)},
      {{3, kMin}, {3, kMax}, Rect(3, 0, 4, 5)},
      {{3, kMax}, {3, kMin}, Rect(3, 0, 4, 5)},
      {{-1000000000, -1000000000}, {1000000000, 1000000000}, diagonal},
      {{1000000005, -1000000000}, {-999999995, 1000000000}, anti},
      {{kMin, kMin}, {kMin, kMax}, {}},
      {{kMax, kMax}, {kMin, kMax}, {}},
  };
  for (const auto& k : cases) {
    Bitmap b = Filled(6, 5, kBack);
    RasterCanvas c(b);
    c.SetPenColor(kPen);
    c.MoveTo(k.from.X, k.from.Y);
    c.LineTo(k.to.X, k.to.Y);
    c.Flush();
    EXPECT_EQ(PixelsOf(b, kPen), k.expected) << Show(PixelsOf(b, kPen));
  }
}

// A shallow line across the whole 32-bit range: each visible pixel's row, from the rule worked
// out in 128-bit arithmetic.
TEST(RasterCanvas, ShallowLineAcrossTheWholeRange) {
  __extension__ typedef __int128 Wide;
  const Point from{kMin, -2}, to{kMax, 7};
  Bitmap b = Filled(40, 8, kBack);
  RasterCanvas c(b);
  c.SetPenColor(kPen);
  c.MoveTo(from.X, from.Y);
  c.LineTo(to.X, to.Y);
  c.Flush();
  // Here ax is 4294967295 and ay is 9. At column 0, i is 2147483648 and k = 42949672959 /
  // 8589934590 = 5, so y is -2 + 5 = 3. The numerator is just 9 above the step to 5, and column -1
  // would still give 4, so a small rounding error moves the pixel to another row.
  const Wide ax = Wide(to.X) - from.X, ay = Wide(to.Y) - from.Y;
  PixelSet expected;
  for (int x = 0; x < 40; ++x) {
    const Wide i = Wide(x) - from.X;
    const Wide k = (2 * i * ay + ax) / (2 * ax);
    const Wide y = from.Y + k;
    if (y >= 0 && y < 8) expected.insert({x, static_cast<int>(y)});
  }
  // An empty expected set would let a canvas that draws nothing pass.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(PixelsOf(b, kPen), expected);
}

TEST(RasterCanvas, PolylineJoinsPointsAndLeavesOutTheLastPoint) {
  struct Case {
    std::vector<Point> points;
    PixelSet expected;
  };
  // The corner (5, 1) is left out as the end of the first segment and painted as the start of the
  // second. One point has no segment, so it paints nothing.
  const std::vector<Case> cases = {
      {{{1, 1}, {5, 1}, {5, 4}}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {5, 2}, {5, 3}}},
      {{{1, 1}, {4, 1}}, {{1, 1}, {2, 1}, {3, 1}}},
      {{{2, 2}}, {}},
      {{}, {}},
      // Not closed: the way back to the first point is not drawn.
      {{{0, 0}, {3, 0}, {3, 3}, {0, 3}},
       {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {3, 3}, {2, 3}, {1, 3}}},
  };
  for (const auto& k : cases) {
    Bitmap b = Filled(7, 6, kBack);
    RasterCanvas c(b);
    c.SetPenColor(kPen);
    c.Polyline(k.points);
    c.Flush();
    EXPECT_EQ(PixelsOf(b, kPen), k.expected) << Show(PixelsOf(b, kPen));
  }
}

TEST(RasterCanvas, RectangleDrawsAFrameAndBrushesOrKeepsItsInside) {
  struct Case {
    const char* name;
    bool clear;
    std::int32_t x1, y1, x2, y2;
    PixelSet frame, inside;
  };
  const PixelSet frame = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {1, 2},
                          {4, 2}, {1, 3}, {2, 3}, {3, 3}, {4, 3}};
  // The frame lies inside the half-open area: 1, 1, 5, 4 covers columns 1 to 4 and rows 1 to 3,
  // leaving (2, 2) and (3, 2) for the brush. Swapped corners give the same result. With -1, -1, 2,
  // 2 the frame's left and top sides fall off the bitmap, and (0, 0) is still inside, not frame.
  const std::vector<Case> cases = {
      {"solid", false, 1, 1, 5, 4, frame, {{2, 2}, {3, 2}}},
      {"clear", true, 1, 1, 5, 4, frame, {}},
      {"corners swapped", false, 5, 4, 1, 1, frame, {{2, 2}, {3, 2}}},
      {"one pixel", false, 2, 2, 3, 3, {{2, 2}}, {}},
      {"clipped at left and top", false, -1, -1, 2, 2, {{0, 1}, {1, 1}, {1, 0}}, {{0, 0}}},
      {"clipped at right and bottom", true, 5, 4, 8, 7, {{5, 4}, {6, 4}, {5, 5}}, {}},
  };
  for (const auto& k : cases) {
    Bitmap b = Filled(7, 6, kBack);
    RasterCanvas c(b);
    c.SetPenColor(kPen);
    c.SetBrushColor(kBrush);
    if (k.clear) c.SetBrushClear();
    c.Rectangle(k.x1, k.y1, k.x2, k.y2);
    c.Flush();
    EXPECT_EQ(PixelsOf(b, kPen), k.frame) << k.name << ": " << Show(PixelsOf(b, kPen));
    EXPECT_EQ(PixelsOf(b, kBrush), k.inside) << k.name;
  }
}

// The spans come as pairs of a first column and the column after the last, so 1, 5 fills columns 1
// to 4. The same vector is passed for each row, and a row without crossings must leave it empty,
// even after a filled row.
TEST(PolygonRowSpans, LeftAndTopBoundariesAreInRightAndBottomOut) {
  const std::vector<Point> square = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
  std::vector<std::int64_t> xs;
  PolygonRowSpans(square, 0, 100, xs);
  EXPECT_TRUE(xs.empty());
  for (int y = 1; y < 4; ++y) {
    PolygonRowSpans(square, y, 100, xs);
    EXPECT_EQ(xs, (std::vector<std::int64_t>{1, 5})) << y;
  }
  PolygonRowSpans(square, 4, 100, xs);
  EXPECT_TRUE(xs.empty()) << "the bottom edge is out";
  // Clipped to [0, width].
  PolygonRowSpans(square, 2, 3, xs);
  EXPECT_EQ(xs, (std::vector<std::int64_t>{1, 3}));

  // A sloped edge: x = 2 y on the left, so row 1 starts at column 2 and row 2 at 4 exactly.
  const std::vector<Point> slope = {{0, 0}, {10, 0}, {10, 4}, {8, 4}};
  PolygonRowSpans(slope, 1, 100, xs);
  EXPECT_EQ(xs, (std::vector<std::int64_t>{2, 10}));
  PolygonRowSpans(slope, 3, 100, xs);
  EXPECT_EQ(xs, (std::vector<std::int64_t>{6, 10}));
  // Non-integer crossings: the left edge x = 0.5 y starts at ceil.
  const std::vector<Point> half = {{0, 0}, {9, 0}, {9, 6}, {3, 6}};
  PolygonRowSpans(half, 1, 100, xs);
  EXPECT_EQ(xs, (std::vector<std::int64_t>{1, 9}));
}

TEST(PolygonRowSpans, EvenOddLeavesTheCentreOfASelfCrossingStarOpen) {
  // A five-pointed star drawn as one outline through every second point.
  const std::vector<Point> star = {{20, 0}, {32, 38}, {0, 14}, {40, 14}, {8, 38}};
  std::vector<std::int64_t> xs;
  // The crossings lie at x = 8, about 13.7, about 26.3 and 32. Even-odd pairing fills from the
  // first to the second and from the third to the fourth, so column 20 stays open. Row 10 has two
  // crossings, about 16.8 and 23.2, and column 20 is filled.
  PolygonRowSpans(star, 20, 100, xs);
  // Row 20 crosses four edges: two spans (the points' arms) with the pentagon between open.
  ASSERT_EQ(xs.size(), 4u);
  EXPECT_LT(xs[1], 20);
  EXPECT_GT(xs[2], 20);
  const std::vector<std::int64_t> arms = xs;
  PolygonRowSpans(star, 10, 100, xs);
  ASSERT_EQ(xs.size(), 2u) << "the top point is one span";
  EXPECT_LE(xs[0], 20);
  EXPECT_GE(xs[1], 20);
}

// The polygon's pixels from first principles: a pixel is filled when an odd number of edges
// with ymin <= y < ymax cross its row at or left of it; then the outline lines on top.
PixelSet ReferenceFill(const std::vector<Point>& pts, int w, int h) {
  PixelSet s;
  if (pts.size() < 2) return s;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int count = 0;
      for (std::size_t i = 0; i < pts.size(); ++i) {
        Point a = pts[i], b = pts[(i + 1) % pts.size()];
        // A horizontal edge crosses no row, and its dy of 0 would make the comparison below
        // meaningless.
        if (a.Y == b.Y) continue;
        // With a as the upper end, dy is positive and multiplying both sides by it keeps the
        // direction of the comparison.
        if (a.Y > b.Y) std::swap(a, b);
        // Leaving out the lower end makes a vertex between two descending edges count once, not
        // twice, which would flip the parity of the pixels to its right.
        if (y < a.Y || y >= b.Y) continue;
        // crossing <= x  <=>  a.X (b.Y - a.Y) + (y - a.Y)(b.X - a.X) <= x (b.Y - a.Y)
        const std::int64_t dy = b.Y - a.Y;
        // Cross-multiplying avoids division and rounding. For the edge (0, 0) to (3, 6) at row 1
        // the left side is 3: column 0 gives 3 <= 0, not counted, and column 1 gives 3 <= 6,
        // counted.
        if (std::int64_t(a.X) * dy + std::int64_t(y - a.Y) * (b.X - a.X) <= std::int64_t(x) * dy)
          ++count;
      }
      if (count % 2 == 1) s.insert({x, y});
    }
  return s;
}

PixelSet ReferenceOutline(const std::vector<Point>& pts, int w, int h) {
  PixelSet s;
  if (pts.size() < 2) return s;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const Point a = pts[i], b = pts[(i + 1) % pts.size()];
    for (auto px : ReferenceLine(a.X, a.Y, b.X, b.Y)) s.insert(px);
  }
  return Clipped(s, w, h);
}

TEST(RasterCanvas, PolygonIsTheEvenOddFillWithTheOutlineOnTop) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> coord(-8, 28);
  // Counts of 0 and 1 are included, for which both references return an empty set.
  std::uniform_int_distribution<int> count(0, 9);
  for (int n = 0; n < 600; ++n) {
    std::vector<Point> pts(static_cast<std::size_t>(count(rng)));
    for (auto& p : pts) p = {coord(rng), coord(rng)};
    Bitmap b = Filled(21, 17, kBack);
    RasterCanvas c(b);
    c.SetPenColor(kPen);
    c.SetBrushColor(kBrush);
    c.Polygon(pts);
    c.Flush();
    const PixelSet outline = ReferenceOutline(pts, 21, 17);
    PixelSet fill;
    // The pen is drawn over the brush, so fill pixels under the outline must not be expected in
    // the brush colour.
    for (auto px : ReferenceFill(pts, 21, 17))
      if (!outline.count(px)) fill.insert(px);
    ASSERT_EQ(PixelsOf(b, kPen), outline) << "case " << n;
    ASSERT_EQ(PixelsOf(b, kBrush), fill) << "case " << n;
  }
}

// The outline of two points goes there and back: (1, 1) to (4, 1) paints columns 1 to 3 and the
// return paints 4 to 2, so both ends show. With Polyline the last point stays unpainted.
TEST(RasterCanvas, PolygonOfTwoPointsIsASegmentAndOfFewerNothing) {
  struct Case {
    std::vector<Point> points;
    PixelSet expected;
  };
  const std::vector<Case> cases = {
      {{{1, 1}, {4, 1}}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
      {{{2, 0}, {2, 3}}, {{2, 0}, {2, 1}, {2, 2}, {2, 3}}},
      {{{3, 3}}, {}},
      {{}, {}},
  };
  for (const auto& k : cases) {
    Bitmap b = Filled(6, 5, kBack);
    RasterCanvas c(b);
    c.SetPenColor(kPen);
    c.SetBrushColor(kBrush);
    c.Polygon(k.points);
    c.Flush();
    EXPECT_EQ(PixelsOf(b, kPen), k.expected) << Show(PixelsOf(b, kPen));
    EXPECT_TRUE(PixelsOf(b, kBrush).empty());
  }
}

TEST(RasterCanvas, TwoPixelPenWidensEachPixelTowardsPlusXAndPlusY) {
  struct Case {
    std::vector<Point> points;
    PixelSet expected;  // on 7 x 6
  };
  // Each pixel of the thin line becomes a 2 by 2 block with that pixel at its top left. The first
  // line has columns 1 to 3 in row 1, which widen to columns 1 to 4 in rows 1 and 2. Clipping must
  // therefore come after widening: a line in column -1 still paints column 0.
  const std::vector<Case> cases = {
      {{{1, 1}, {4, 1}}, Rect(1, 1, 5, 3)},
      {{{2, 0}, {2, 3}}, Rect(2, 0, 4, 4)},
      {{{0, 0}, {2, 2}}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 2}, {2, 2}}},
      // A line just off the left and top edges still shows its blocks' other half.
      {{{-1, -1}, {-1, 2}}, {{0, 0}, {0, 1}, {0, 2}}},
      {{{6, 5}, {6, 2}}, {{6, 5}, {6, 4}, {6, 3}}},
      {{{3, 3}}, {}},
  };
  for (const auto& k : cases) {
    Bitmap b = Filled(7, 6, kBack);
    RasterCanvas c(b);
    c.SetPenColor(kPen);
    c.SetPenWidth(2);
    c.Polyline(k.points);
    c.Flush();
    EXPECT_EQ(PixelsOf(b, kPen), k.expected) << Show(PixelsOf(b, kPen));
  }
}

}  // namespace
}  // namespace velmora
