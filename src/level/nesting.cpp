#include "level/nesting.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "container_counts.h"
#include "edge_crossing.h"
#include "exchange_sort.h"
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

void ComputeNesting(LevelModel& model) { ComputeNesting(model, 0); }

void ComputeNesting(LevelModel& model, unsigned threads, const Deadline& deadline) {
  CheckArrays(model);
  const std::int32_t high = model.PolygonHigh;
  if (high < 0) return;
  std::vector<polygon>& polygons = model.Polygons;
  const std::size_t n = static_cast<std::size_t>(high) + 1;

  const std::vector<std::int32_t> counts = CountContainers(polygons, n, threads, deadline);
  for (std::size_t i = 0; i < n; ++i) polygons[i].Nesting = counts[i];
  ExchangeSortByNesting(polygons, high, deadline);
  Parity(model);
}

}  // namespace velmora
