#include "scaled_outlines.h"

#include <algorithm>
#include <new>

#include "platform/large_memory.h"
#include "platform/task_threads.h"
#include "scale_coordinate.h"

namespace velmora {

namespace {

// Below this many points the polygons are scaled one by one as they are drawn; threads would
// not pay for their start.
constexpr std::size_t kAheadPoints = 50000;
constexpr std::size_t kPolygonsPerTask = 64;
constexpr unsigned kMaxThreads = 8;

// A polygon of millions of points takes a while on its own, so it checks the deadline as it
// goes.
void Scale(const polygon& poly, std::size_t n, double scale, Point* out, const Deadline& deadline) {
  for (std::size_t j = 0; j < n; ++j) {
    if (j % PacedCheck::kStepsPerCheck == PacedCheck::kStepsPerCheck - 1)
      deadline.Check("drawing the map");
    out[j].X = ScaleCoordinate(poly.Vertices[j].X, scale);
    out[j].Y = ScaleCoordinate(poly.Vertices[j].Y, scale);
  }
}

// How many of the polygons 0..PolygonHigh the drawing reaches before an index or a vertex count
// out of range stops it.
std::size_t PolygonsReached(const LevelModel& level) {
  std::size_t reached = 0;
  for (std::int32_t i = 0; i <= level.PolygonHigh; ++i, ++reached) {
    if (static_cast<std::size_t>(i) >= level.Polygons.size()) break;
    const polygon& poly = level.Polygons[static_cast<std::size_t>(i)];
    if (poly.VertexHigh < -1 ||
        static_cast<std::size_t>(static_cast<std::int64_t>(poly.VertexHigh) + 1) >
            poly.Vertices.size())
      break;
  }
  return reached;
}

}  // namespace

void ScaledOutlines::Free::operator()(Point* p) const noexcept { FreeLarge(p); }

ScaledOutlines::ScaledOutlines(const LevelModel& level, double scale, std::vector<Point>& buffer,
                               const Deadline& deadline)
    : level_(level), scale_(scale), buffer_(buffer), deadline_(deadline) {
  try {
    ScaleAhead(PolygonsReached(level));
  } catch (const std::bad_alloc&) {
    // Then one by one, as the drawing would: it meets the shortage where it did.
    first_.clear();
    failures_.clear();
    ahead_.reset();
  }
}

ScaledOutlines::~ScaledOutlines() = default;

void ScaledOutlines::ScaleAhead(std::size_t polygons) {
  std::size_t total = 0;
  for (std::size_t i = 0; i < polygons; ++i)
    total += static_cast<std::size_t>(level_.Polygons[i].VertexHigh + 1);
  if (total < kAheadPoints) return;
  ahead_.reset(static_cast<Point*>(AllocateLarge(total * sizeof(Point))));
  if (!ahead_) return;
  failures_.resize(polygons);
  first_.resize(polygons + 1);
  first_[0] = 0;
  for (std::size_t i = 0; i < polygons; ++i)
    first_[i + 1] = first_[i] + static_cast<std::size_t>(level_.Polygons[i].VertexHigh + 1);
  const std::size_t tasks = (polygons + kPolygonsPerTask - 1) / kPolygonsPerTask;
  RunTasks(tasks, MachineThreads(kMaxThreads), [&](std::size_t task, unsigned) {
    const std::size_t end = std::min(polygons, (task + 1) * kPolygonsPerTask);
    for (std::size_t i = task * kPolygonsPerTask; i < end; ++i) {
      try {
        Scale(level_.Polygons[i], first_[i + 1] - first_[i], scale_, ahead_.get() + first_[i],
              deadline_);
      } catch (...) {
        failures_[i] = std::current_exception();
      }
    }
  });
}

std::span<const Point> ScaledOutlines::Points(std::size_t i, std::size_t n) {
  if (i + 1 < first_.size()) {
    if (failures_[i]) std::rethrow_exception(failures_[i]);
    return {ahead_.get() + first_[i], n};
  }
  buffer_.resize(n);
  Scale(level_.Polygons[i], n, scale_, buffer_.data(), deadline_);
  return buffer_;
}

}  // namespace velmora
