// The deferred canvas paints exactly the pixels of the immediate one, on many random scenes,
// whether its rows are painted on one thread or split among several.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "render/raster_canvas.h"

namespace velmora {
namespace {

using Mode = RasterCanvas::Mode;

// One scene, replayed on any canvas from the same seed.
void DrawScene(Canvas& c, std::uint32_t seed, int w, int h) {
  std::mt19937 rng(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto coord = [&](int extent) {
    switch (pick(0, 19)) {
      case 0: return pick(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
      case 1: return pick(-100000, 100000);
      default: return pick(-extent / 2 - 3, extent + extent / 2 + 3);
    }
  };
  auto colour = [&] { return static_cast<Color>(pick(0, 7)) * 0x00212121u; };
  const int ops = pick(1, 40);
  std::vector<Point> pts;
  for (int n = 0; n < ops; ++n) {
    switch (pick(0, 19)) {
      case 0: c.SetBrushClear(); break;
      case 1:
      case 2: c.SetBrushColor(colour()); break;
      case 3: c.SetPenColor(colour()); break;
      case 4: c.SetPenWidth(pick(0, 9) == 0 ? 2 : 1); break;
      case 5:
      case 6: c.FillRect(coord(w), coord(h), coord(w), coord(h)); break;
      case 7:
        c.MoveTo(coord(w), coord(h));
        c.LineTo(coord(w), coord(h));
        break;
      case 8: c.Rectangle(coord(w), coord(h), coord(w), coord(h)); break;
      case 9: {
        pts.resize(static_cast<std::size_t>(pick(0, 6)));
        for (auto& p : pts) p = {coord(w), coord(h)};
        c.Polyline(pts);
        break;
      }
      default: {
        // Mostly small polygons, some of up to 50 vertices; some degenerate (all on a line,
        // repeated points).
        pts.resize(static_cast<std::size_t>(pick(0, 3) == 0 ? pick(0, 50) : pick(0, 8)));
        const int kind = pick(0, 9);
        for (std::size_t i = 0; i < pts.size(); ++i) {
          if (kind == 0)
            pts[i] = {coord(w), 5};
          else if (kind == 1 && i > 0)
            pts[i] = pts[i - 1];
          else
            pts[i] = {coord(w), coord(h)};
        }
        c.Polygon(pts);
        break;
      }
    }
  }
}

Bitmap Background(int w, int h, std::uint32_t seed) {
  Bitmap b = Bitmap::Create(w, h);
  std::mt19937 rng(seed ^ 0x9E3779B9u);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, static_cast<Color>(rng() % 3) * 0x00404040u);
  return b;
}

TEST(DeferredCanvas, PaintsTheSamePixelsAsImmediatePainting) {
  for (std::uint32_t seed = 1; seed <= 4000; ++seed) {
    std::mt19937 size_rng(seed);
    const int w = std::uniform_int_distribution<int>(1, 70)(size_rng);
    const int h = std::uniform_int_distribution<int>(1, 50)(size_rng);
    Bitmap direct = Background(w, h, seed);
    {
      RasterCanvas c(direct, Mode::Immediate);
      DrawScene(c, seed, w, h);
      c.Flush();
    }
    // One thread, and rows split among three threads on a share of the seeds.
    for (const unsigned threads : {1u, 3u}) {
      if (threads == 3 && seed % 4 != 0) continue;
      Bitmap deferred = Background(w, h, seed);
      {
        RasterCanvas c(deferred, Mode::Deferred, threads);
        DrawScene(c, seed, w, h);
        c.Flush();
      }
      ASSERT_EQ(std::memcmp(direct.Data(), deferred.Data(), direct.DataSize()), 0)
          << "seed " << seed << " (" << w << " x " << h << "), " << threads << " threads";
    }
  }
}

// Many operations sharing rows, as on a map: nested polygons over a background, on one thread
// and with the rows split among threads (polygons then start above a thread's first row).
TEST(DeferredCanvas, NestedRingsOverABackgroundMatch) {
  struct Way {
    Mode mode;
    unsigned threads;
  };
  const Way ways[] = {
      {Mode::Immediate, 1}, {Mode::Deferred, 1}, {Mode::Deferred, 2}, {Mode::Deferred, 7}};
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    const int w = 300, h = 200;
    std::vector<Bitmap> results;
    for (const Way& way : ways) {
      Bitmap b = Background(w, h, seed);
      std::mt19937 r(seed);
      RasterCanvas c(b, way.mode, way.threads);
      c.SetBrushColor(0x111111);
      c.SetPenColor(0x111111);
      c.FillRect(0, 0, w, h);
      for (int k = 0; k < 60; ++k) {
        const double cx = static_cast<double>(r() % w), cy = static_cast<double>(r() % h);
        const double rad = 5.0 + static_cast<double>(r() % 60);
        std::vector<Point> ring(static_cast<std::size_t>(20 + r() % 200));
        for (std::size_t i = 0; i < ring.size(); ++i) {
          const double a =
              6.283185307179586 * static_cast<double>(i) / static_cast<double>(ring.size());
          const double wobble = 1.0 + 0.3 * std::sin(7 * a + static_cast<double>(k));
          ring[i] = {static_cast<std::int32_t>(cx + rad * wobble * std::cos(a)),
                     static_cast<std::int32_t>(cy + rad * wobble * std::sin(a))};
        }
        c.SetBrushColor(k % 2 ? 0x222222 : 0x333333);
        c.Polygon(ring);
      }
      c.Flush();
      results.push_back(std::move(b));
    }
    for (std::size_t i = 1; i < results.size(); ++i)
      ASSERT_EQ(std::memcmp(results[0].Data(), results[i].Data(), results[0].DataSize()), 0)
          << "seed " << seed << ", deferred on " << ways[i].threads << " threads";
  }
}

// A zigzag whose 800 edges each cross nearly every row holds far more fill crossings and
// outline pieces than the sweep's memory budget, so it is painted in bands of rows, loaded one
// after the other, each as tall as fits; over a background and under a smaller polygon, the
// bands must join without a seam.
TEST(DeferredCanvas, PolygonTooLargeForTheBudgetIsPaintedInBands) {
  const int w = 1700, h = 1000;
  std::vector<Point> zigzag;
  for (int k = 0; k < 800; ++k) zigzag.push_back({2 * k + (k % 3), k % 2 == 0 ? -5 : h + 4});
  zigzag.push_back({1650, h / 2});
  const std::vector<Point> diamond = {{100, 300}, {900, 20}, {1500, 700}, {400, 990}};
  std::vector<Bitmap> results;
  for (const unsigned threads : {0u, 1u, 3u}) {
    Bitmap b = Background(w, h, 9);
    {
      RasterCanvas c(b, threads == 0 ? Mode::Immediate : Mode::Deferred, threads);
      c.SetBrushColor(0x111111);
      c.FillRect(0, 0, w, h);
      c.SetPenColor(0x444444);
      c.SetBrushColor(0x222222);
      c.Polygon(zigzag);
      c.SetBrushColor(0x333333);
      c.Polygon(diamond);
      c.Flush();
    }
    results.push_back(std::move(b));
  }
  for (std::size_t i = 1; i < results.size(); ++i)
    ASSERT_EQ(std::memcmp(results[0].Data(), results[i].Data(), results[0].DataSize()), 0)
        << "deferred, case " << i;
}

// Two polygons, one after the other, over a background: painted at once, then deferred on one
// thread and on three, the pixels must be the same.
void ExpectTwoPolygonsMatch(int w, int h, const std::vector<Point>& first,
                            const std::vector<Point>& second) {
  std::vector<Bitmap> results;
  for (const unsigned threads : {0u, 1u, 3u}) {
    Bitmap b = Background(w, h, 4);
    {
      RasterCanvas c(b, threads == 0 ? Mode::Immediate : Mode::Deferred, threads);
      c.SetPenColor(0x444444);
      c.SetBrushColor(0x222222);
      c.Polygon(first);
      c.SetBrushColor(0x555555);
      c.Polygon(second);
      c.Flush();
    }
    results.push_back(std::move(b));
  }
  for (std::size_t i = 1; i < results.size(); ++i)
    EXPECT_EQ(std::memcmp(results[0].Data(), results[i].Data(), results[0].DataSize()), 0)
        << "deferred, case " << i;
}

// Outlines of random vertices over small maps and beyond them: far more crossings on a row than
// the map has columns, which the sweep orders by counting, and clamped crossings at both sides.
TEST(DeferredCanvas, WildOutlinesOnSmallMapsMatch) {
  for (const auto [w, h, n] : {std::array{1, 40, 300}, std::array{17, 9, 2000},
                               std::array{64, 64, 5000}, std::array{200, 30, 150}}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h) + ", " + std::to_string(n));
    std::mt19937 rng(static_cast<std::uint32_t>(w * 31 + n));
    std::uniform_int_distribution<int> x(-w, 2 * w), y(-h / 2, h + h / 2);
    std::vector<Point> wild(static_cast<std::size_t>(n));
    for (Point& p : wild) p = {x(rng), y(rng)};
    std::vector<Point> second(static_cast<std::size_t>(n / 10 + 3));
    for (Point& p : second) p = {x(rng), y(rng)};
    ExpectTwoPolygonsMatch(w, h, wild, second);
  }
}

// A zigzag of more points than are collected at once, over and beyond a long map, one pixel of
// outline per edge and row: any point lost or moved in the copy shows. The polygon after it
// must find its own points.
TEST(DeferredCanvas, AnOutlineCollectedInPiecesMatches) {
  const int h = 30, n = 20000, w = 3 * n;
  std::vector<Point> zigzag;
  for (int k = 0; k < n; ++k) zigzag.push_back({3 * k, k % 2 == 0 ? -3 : h + 2});
  ExpectTwoPolygonsMatch(w, h, zigzag, {{100, 3}, {w / 2, -10}, {w - 50, 20}, {w / 3, 40}});
}

}  // namespace
}  // namespace velmora
