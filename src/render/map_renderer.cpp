#include "render/map_renderer.h"

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "platform/errors.h"
#include "platform/rounding.h"
#include "render/raster_canvas.h"
#include "scale_coordinate.h"
#include "scaled_outlines.h"

namespace velmora {

namespace {

std::int32_t MapSide(double extent, double scale, ErrorMet side) {
  const Extended product = static_cast<Extended>(extent) * static_cast<Extended>(scale);
  const std::optional<std::int64_t> rounded = NearestInt64(product);
  if (!rounded) ThrowInvalidOp({side, -1, -1, 0, static_cast<double>(product)});
  // The 1 is added to the 64-bit value; one that cannot take it is far beyond 32 bits anyway.
  if (*rounded == std::numeric_limits<std::int64_t>::max())
    ThrowRangeError({side, -1, -1, *rounded, static_cast<double>(product)});
  const std::int64_t pixels = *rounded + 1;
  if (pixels < std::numeric_limits<std::int32_t>::min() ||
      pixels > std::numeric_limits<std::int32_t>::max())
    ThrowRangeError({side, -1, -1, pixels, static_cast<double>(product)});
  return static_cast<std::int32_t>(pixels);
}

// A path point scaled to the map; an error names the point.
Point PathPointOnMap(const PathPoint& p, std::size_t k, double scale) {
  const double x = static_cast<double>(p.X);
  const double y = static_cast<double>(p.Y);
  try {
    return {ScaleCoordinate(x, scale), ScaleCoordinate(y, scale)};
  } catch (Error& e) {
    // The coordinate that failed: X is scaled first, and one that is not finite always fails.
    const bool x_failed = !std::isfinite(x) || (std::isfinite(y) && std::fabs(x) >= std::fabs(y));
    e.Meet({ErrorMet::PathPoint, -1, static_cast<std::int64_t>(k), 0, x_failed ? x : y});
    throw;
  }
}

// The number of valid elements that a High value promises, checked against what the array
// holds: an index beyond it is a Range error, as is a High below -1.
std::size_t ValidCount(std::int32_t high, std::size_t available) {
  if (high < -1) ThrowRangeError();
  const auto count = static_cast<std::size_t>(static_cast<std::int64_t>(high) + 1);
  if (count > available) ThrowRangeError();
  return count;
}

void DrawSteps(const LevelModel& level, const MapStyle& style, Canvas& canvas,
               std::vector<Point>& points, const Deadline& deadline) {
  const std::int32_t w = MapWidth(level, style.Scale);
  const std::int32_t h = MapHeight(level, style.Scale);
  const Color ground = style.Colors[kGround];

  canvas.SetPenColor(ground);
  canvas.SetBrushColor(ground);
  canvas.FillRect(0, 0, w, h);

  {
    // What came before may have used the time up; scaling a huge level ahead would not notice.
    deadline.Check("drawing the map");
    ScaledOutlines outlines(level, style.Scale, points, deadline);
    // Steps are points scaled and collected.
    PacedCheck pace(deadline, "drawing the map");
    for (std::int32_t i = 0; i <= level.PolygonHigh; ++i) {
      if (static_cast<std::size_t>(i) >= level.Polygons.size()) ThrowRangeError();
      const polygon& poly = level.Polygons[static_cast<std::size_t>(i)];
      const std::size_t n = ValidCount(poly.VertexHigh, poly.Vertices.size());
      pace.Step(n + 1);
      const std::span<const Point> scaled = outlines.Points(static_cast<std::size_t>(i), n);
      const std::int64_t brush = 6 - static_cast<std::int64_t>(poly.Nesting);
      if (brush < MapColors::kLow || brush > MapColors::kHigh) ThrowRangeError();
      canvas.SetBrushColor(style.Colors[static_cast<int>(brush)]);
      canvas.Polygon(scaled);
    }
  }

  canvas.SetPenColor(style.PathColor.value_or(style.Colors[kFlower]));
  canvas.SetPenWidth(2);
  if (level.PathHigh >= 0) {
    const std::size_t n = ValidCount(level.PathHigh, level.ReplayPath.size());
    points.resize(n);
    for (std::size_t k = 0; k < n; ++k)
      points[k] = PathPointOnMap(level.ReplayPath[k], k, style.Scale);
    canvas.Polyline(points);
  }
  if (!level.SecondPath.empty()) {
    canvas.SetPenColor(style.SecondPathColor);
    points.resize(level.SecondPath.size());
    for (std::size_t k = 0; k < points.size(); ++k)
      points[k] = PathPointOnMap(level.SecondPath[k], k, style.Scale);
    canvas.Polyline(points);
  }
  canvas.SetPenWidth(1);

  for (std::int32_t i = 0; i <= level.ObjectHigh; ++i) DrawObject(level, i, style, canvas);
}

}  // namespace

std::int32_t MapWidth(const LevelModel& level, double scale) {
  return MapSide(level.LevelWidth, scale, ErrorMet::MapWidth);
}

std::int32_t MapHeight(const LevelModel& level, double scale) {
  return MapSide(level.LevelHeight, scale, ErrorMet::MapHeight);
}

void DrawMap(const LevelModel& level, const MapStyle& style, Canvas& canvas,
             const Deadline& deadline) {
  // One scratch array for every polygon and the path, resized for each.
  std::vector<Point> points;
  try {
    DrawSteps(level, style, canvas, points, deadline);
  } catch (...) {
    canvas.Flush();
    throw;
  }
  canvas.Flush();
}

Bitmap RenderMap(const LevelModel& level, const MapStyle& style, unsigned threads) {
  Bitmap bitmap;
  RenderMapInto(level, style, bitmap, threads);
  return bitmap;
}

void RenderMapInto(const LevelModel& level, const MapStyle& style, Bitmap& map, unsigned threads,
                   const Deadline& deadline) {
  const std::int32_t w = MapWidth(level, style.Scale);
  const std::int32_t h = MapHeight(level, style.Scale);
  // The background fill paints every pixel first, so the bitmap need not be cleared; only the
  // row padding, which no drawing paints, is cleared after the drawing has brought its pages in.
  map.ReshapeUninitialised(w, h);
  RasterCanvas canvas(map, RasterCanvas::Mode::Deferred, threads, deadline);
  DrawMap(level, style, canvas, deadline);
  map.ClearPadding();
}

}  // namespace velmora
