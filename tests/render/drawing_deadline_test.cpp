// Drawing gives up at a deadline: the deferred paint and the map renderer end with
// TimeLimitReached once every thread of theirs has stopped, leave nothing collected behind, and
// a deadline that does not pass changes no pixel.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <random>
#include <vector>

#include "platform/deadline.h"
#include "render/map_renderer.h"
#include "render/raster_canvas.h"
#include "running_threads.h"

namespace velmora {
namespace {

using Clock = std::chrono::steady_clock;

Deadline Passed() { return Deadline::At(Clock::now() - std::chrono::seconds(1)); }
Deadline Far() { return Deadline::At(Clock::now() + std::chrono::hours(1)); }

// Vertices at random over the map and beyond it: every row holds a large share of the edges.
std::vector<Point> WildOutline(int n, int w, int h, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> x(-w / 4, w + w / 4), y(-h / 4, h + h / 4);
  std::vector<Point> points(static_cast<std::size_t>(n));
  for (Point& p : points) p = {x(rng), y(rng)};
  return points;
}

// One wild polygon of 20,000 vertices filling a 100 x 100 unit level.
LevelModel WildLevel() {
  LevelModel level;
  level.LevelWidth = level.LevelHeight = 100;
  polygon p;
  std::mt19937_64 rng(5);
  std::uniform_real_distribution<double> place(0, 100);
  p.Vertices.resize(20000);
  for (Vertex& v : p.Vertices) v = {place(rng), place(rng)};
  p.VertexHigh = static_cast<std::int32_t>(p.Vertices.size()) - 1;
  level.Polygons = {p};
  level.PolygonHigh = 0;
  return level;
}

// The outline is below the size at which collecting a polygon checks the deadline, and a band
// of its rows below the steps between two checks: the sweep stops at its second band, in the
// middle of the map.
TEST(DrawingDeadline, APassedOneStopsTheDeferredPaintOnEveryThread) {
  const int w = 256, h = 256;
  const std::vector<Point> wild = WildOutline(12000, w, h, 1);
  for (const unsigned threads : {1u, 4u}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    Bitmap b = Bitmap::Create(w, h);
    const std::optional<std::size_t> running = RunningThreads();
    RasterCanvas c(b, RasterCanvas::Mode::Deferred, threads, Passed());
    c.SetBrushColor(0x111111);
    c.FillRect(0, 0, w, h);
    c.SetPenColor(0x222222);
    c.SetBrushColor(0x333333);
    c.Polygon(wild);
    try {
      c.Flush();
      ADD_FAILURE() << "not stopped";
    } catch (const TimeLimitReached& e) {
      EXPECT_STREQ(e.Doing(), "drawing the map");
    }
    EXPECT_EQ(RunningThreads(), running) << "a painting thread is still running";
    // What was collected is gone: nothing is left to paint, now or when the canvas goes.
    EXPECT_NO_THROW(c.Flush());
  }
}

TEST(DrawingDeadline, TheRendererStopsAndTheSameBitmapThenDrawsAsAFreshOne) {
  const LevelModel level = WildLevel();
  MapStyle style;
  style.Scale = 2.55;  // 256 x 256
  const Bitmap fresh = RenderMap(level, style, 1);
  for (const unsigned threads : {1u, 4u}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    Bitmap reused;
    EXPECT_THROW(RenderMapInto(level, style, reused, threads, Passed()), TimeLimitReached);
    RenderMapInto(level, style, reused, threads, Far());
    ASSERT_EQ(reused.DataSize(), fresh.DataSize());
    EXPECT_EQ(std::memcmp(reused.Data(), fresh.Data(), fresh.DataSize()), 0);
  }
}

}  // namespace
}  // namespace velmora
