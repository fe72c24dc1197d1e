#include "level/nesting.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "edge_buckets.h"
#include "edge_crossing.h"
#include "exchange_sort.h"
#include "point_index.h"
#include "platform/errors.h"

namespace velmora {

namespace {

// The model is checked before anything is touched, so that a failure leaves it as it was: first
// every High against its array (a range error), then the coordinates that the crossing test
// reads. One that is not a finite number is an invalid operation: the x87 unit raises one when
// such a value meets a comparison or turns the crossing arithmetic into inf - inf or inf / inf.
// A single polygon is never tested against anything, so its coordinates meet no arithmetic.
void CheckArrays(const LevelModel& model) {
  const std::int32_t high = model.PolygonHigh;
  if (high < 0) return;
  if (static_cast<std::size_t>(high) >= model.Polygons.size()) ThrowRangeError();
  for (std::int32_t i = 0; i <= high; ++i) {
    const polygon& p = model.Polygons[i];
    if (p.VertexHigh >= 0 && static_cast<std::size_t>(p.VertexHigh) >= p.Vertices.size())
      ThrowRangeError();
  }
}

void CheckFinite(const LevelModel& model) {
  if (model.PolygonHigh < 1) return;
  for (std::int32_t i = 0; i <= model.PolygonHigh; ++i) {
    const polygon& p = model.Polygons[i];
    for (std::int32_t k = 0; k <= p.VertexHigh; ++k) {
      if (!std::isfinite(p.Vertices[k].X) || !std::isfinite(p.Vertices[k].Y)) ThrowInvalidOp();
    }
  }
}

void Parity(LevelModel& model) {
  for (std::int32_t i = 0; i <= model.PolygonHigh; ++i) model.Polygons[i].Nesting %= 2;
}

// The bounding box of a polygon that can contain a point, widened in X by a margin that covers
// the rounding of the crossing X. Exactly, a counted edge meets the line through py at an X
// within the box. Computed, that X is off by at most about a dozen units in the last place of the
// 64-bit significand of the larger |X| of the edge (every intermediate is in range for finite
// doubles, so the relative error bound holds). A point left of the widened box thus toggles on
// every counted edge, and their number is even (they are the sign changes of y > py around a
// closed outline); a point right of it toggles on none. Either way it is not inside, so only
// points in the widened box need the test. In Y the box is exact: an edge counts only when its
// lower end is <= py < its upper end.
struct ContainerBox {
  double x0, x1, y0, y1;  // x0 <= px < x1 and y0 <= py < y1 for a point that may lie inside
  bool finite;            // every coordinate of the polygon is a finite number
};

// One pass over the vertices gives both the box and the check of the coordinates.
ContainerBox WidenedBox(const polygon& p) {
  if (p.VertexHigh < 0) return {0, 0, 0, 0, true};
  double min_x = p.Vertices[0].X, max_x = min_x;
  double min_y = p.Vertices[0].Y, max_y = min_y;
  bool nan = false;
  for (std::int32_t k = 0; k <= p.VertexHigh; ++k) {
    const Vertex& v = p.Vertices[k];
    nan |= std::isnan(v.X) || std::isnan(v.Y);
    min_x = std::min(min_x, v.X);
    max_x = std::max(max_x, v.X);
    min_y = std::min(min_y, v.Y);
    max_y = std::max(max_y, v.Y);
  }
  // An infinite coordinate shows in the box itself.
  const bool finite = !nan && std::isfinite(min_x) && std::isfinite(max_x) &&
                      std::isfinite(min_y) && std::isfinite(max_y);
  const double magnitude = std::max(std::fabs(min_x), std::fabs(max_x));
  // Far wider than the rounding bound (about 1e-18 relative); the absolute part covers tiny
  // magnitudes, where the relative margin itself would underflow. Widening only ever adds tests.
  const double margin = magnitude * 1e-12 + 1e-300;
  return {min_x - margin, max_x + margin, min_y, max_y, finite};
}

// A polygon with this many vertices, tested against this many points, has its edges sorted
// into bands first; below that the plain walk over all edges is cheaper.
constexpr std::int32_t kBandedVertices = 32;
constexpr std::size_t kBandedPoints = 4;

}  // namespace

bool PointInPolygon(const LevelModel& model, std::int32_t i, std::int32_t j) {
  const auto valid = [&](std::int32_t index) {
    return index >= 0 && index <= model.PolygonHigh &&
           static_cast<std::size_t>(index) < model.Polygons.size();
  };
  if (!valid(i) || !valid(j)) ThrowRangeError();
  const polygon& point = model.Polygons[i];
  const polygon& outline = model.Polygons[j];
  // A polygon without vertices has no first vertex, so it lies inside nothing.
  if (point.VertexHigh < 0) return false;
  if (point.Vertices.empty()) ThrowRangeError();
  if (outline.VertexHigh >= 0 &&
      static_cast<std::size_t>(outline.VertexHigh) >= outline.Vertices.size())
    ThrowRangeError();
  const double px = point.Vertices[0].X;
  const double py = point.Vertices[0].Y;
  if (outline.VertexHigh < 0) return false;
  if (!std::isfinite(px) || !std::isfinite(py)) ThrowInvalidOp();
  for (std::int32_t k = 0; k <= outline.VertexHigh; ++k) {
    if (!std::isfinite(outline.Vertices[k].X) || !std::isfinite(outline.Vertices[k].Y))
      ThrowInvalidOp();
  }
  return PointInVertices(px, py, outline.Vertices.data(), outline.VertexHigh);
}

void ComputeNestingNaive(LevelModel& model) {
  CheckArrays(model);
  CheckFinite(model);
  const std::int32_t high = model.PolygonHigh;
  // Counting starts from zero whatever the field held before, so a second run gives the same
  // result and a stray negative value cannot make a parity of -1.
  for (std::int32_t i = 0; i <= high; ++i) model.Polygons[i].Nesting = 0;
  for (std::int32_t i = 0; i <= high; ++i) {
    polygon& point = model.Polygons[i];
    // A polygon without vertices keeps the count 0.
    if (point.VertexHigh < 0) continue;
    const double px = point.Vertices[0].X;
    const double py = point.Vertices[0].Y;
    for (std::int32_t j = 0; j <= high; ++j) {
      if (j == i) continue;
      const polygon& outline = model.Polygons[j];
      if (PointInVertices(px, py, outline.Vertices.data(), outline.VertexHigh)) ++point.Nesting;
    }
  }
  ExchangeSortByNestingNaive(model.Polygons, high);
  Parity(model);
}

void ComputeNesting(LevelModel& model) {
  CheckArrays(model);
  const std::int32_t high = model.PolygonHigh;
  if (high < 0) return;
  std::vector<polygon>& polygons = model.Polygons;
  const std::size_t n = static_cast<std::size_t>(high) + 1;

  std::vector<std::int32_t> counts(n, 0);
  if (n >= 2) {
    std::vector<ContainerBox> boxes(n);
    for (std::size_t i = 0; i < n; ++i) {
      boxes[i] = WidenedBox(polygons[i]);
      if (!boxes[i].finite) ThrowInvalidOp();
    }
    std::vector<PointIndex::Point> points;
    points.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      const polygon& p = polygons[i];
      if (p.VertexHigh >= 0)
        points.push_back({p.Vertices[0].X, p.Vertices[0].Y, static_cast<std::int32_t>(i)});
    }
    const PointIndex first_vertices(std::move(points));

    std::vector<std::int32_t> candidates;
    EdgeBuckets bands;
    for (std::size_t j = 0; j < n; ++j) {
      const polygon& outline = polygons[j];
      // One vertex makes only an edge back to itself, which is horizontal.
      if (outline.VertexHigh < 1) continue;
      const ContainerBox& box = boxes[j];
      if (!(box.y0 < box.y1)) continue;  // all edges horizontal
      candidates.clear();
      first_vertices.ForEachIn(box.x0, box.x1, box.y0, box.y1, [&](std::int32_t i) {
        if (static_cast<std::size_t>(i) != j) candidates.push_back(i);
      });
      if (candidates.empty()) continue;
      const Vertex* vertices = outline.Vertices.data();
      if (outline.VertexHigh >= kBandedVertices && candidates.size() >= kBandedPoints) {
        bands.Build(vertices, outline.VertexHigh, box.y0, box.y1);
        for (const std::int32_t i : candidates) {
          const Vertex& first = polygons[i].Vertices[0];
          if (bands.Contains(first.X, first.Y)) ++counts[i];
        }
      } else {
        for (const std::int32_t i : candidates) {
          const Vertex& first = polygons[i].Vertices[0];
          if (PointInVertices(first.X, first.Y, vertices, outline.VertexHigh)) ++counts[i];
        }
      }
    }
  }

  for (std::size_t i = 0; i < n; ++i) polygons[i].Nesting = counts[i];
  ExchangeSortByNesting(polygons, high);
  Parity(model);
}

}  // namespace velmora
