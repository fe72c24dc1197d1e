#include "edge_buckets.h"

#include <algorithm>
#include <cmath>

#include "edge_crossing.h"

namespace velmora {

namespace {

// Bands are sized so that an edge spans, on average, about two thirds of a band beyond its own:
// with E edges and a total Y extent S over the range R there are E * R / (1.5 * S) bands, which
// keeps the table near 1.7 entries per edge and a band near 2.5 times the number of edges that a
// horizontal line meets.
constexpr Extended kBandsPerEdgeShare = 1.5;

}  // namespace

std::size_t EdgeBuckets::Band(double y) const {
  // Monotone in y: a subtraction, a product with a positive factor and truncation never reverse
  // an order, and the clamps keep it so.
  const Extended t = (static_cast<Extended>(y) - min_y_) * per_unit_;
  if (!(t >= 0)) return 0;
  if (!(t < static_cast<Extended>(bands_))) return bands_ - 1;
  return static_cast<std::size_t>(t);
}

void EdgeBuckets::SetBands(std::size_t bands) {
  bands_ = bands;
  // The range is positive and finite in extended precision for finite doubles.
  per_unit_ = static_cast<Extended>(bands) / (static_cast<Extended>(max_y_) - min_y_);
}

std::size_t EdgeBuckets::CountEntries() const {
  std::size_t total = 0;
  std::int32_t prev = high_;
  for (std::int32_t k = 0; k <= high_; prev = k, ++k) {
    const double a = vertices_[prev].Y;
    const double b = vertices_[k].Y;
    if (a == b) continue;  // a horizontal edge never counts
    total += Band(std::max(a, b)) - Band(std::min(a, b)) + 1;
  }
  return total;
}

void EdgeBuckets::Build(const Vertex* vertices, std::int32_t high, double min_y, double max_y) {
  vertices_ = vertices;
  high_ = high;
  min_y_ = min_y;
  max_y_ = max_y;

  std::size_t edges = 0;
  Extended extent = 0;
  std::int32_t prev = high;
  for (std::int32_t k = 0; k <= high; prev = k, ++k) {
    const double a = vertices[prev].Y;
    const double b = vertices[k].Y;
    if (a == b) continue;
    ++edges;
    extent += Abs(static_cast<Extended>(a) - b);
  }

  std::size_t bands = 1;
  if (edges > 0) {
    const Extended range = static_cast<Extended>(max_y) - min_y;
    const Extended target = static_cast<Extended>(edges) * range / (kBandsPerEdgeShare * extent);
    // A closed outline's extent is at least twice its range, so target <= edges / 3.
    if (target >= 2)
      bands = static_cast<std::size_t>(std::min(target, static_cast<Extended>(edges)));
  }
  const std::size_t cap = 2 * edges;
  for (;;) {
    SetBands(bands);
    if (bands == 1 || CountEntries() <= cap) break;
    bands /= 2;
  }

  // Counting sort of the edges into their bands.
  starts_.assign(bands + 1, 0);
  prev = high;
  for (std::int32_t k = 0; k <= high; prev = k, ++k) {
    const double a = vertices[prev].Y;
    const double b = vertices[k].Y;
    if (a == b) continue;
    const std::size_t last = Band(std::max(a, b));
    for (std::size_t band = Band(std::min(a, b)); band <= last; ++band) ++starts_[band + 1];
  }
  for (std::size_t band = 0; band < bands; ++band) starts_[band + 1] += starts_[band];
  edges_.resize(starts_[bands]);
  prev = high;
  for (std::int32_t k = 0; k <= high; prev = k, ++k) {
    const double a = vertices[prev].Y;
    const double b = vertices[k].Y;
    if (a == b) continue;
    const std::size_t last = Band(std::max(a, b));
    for (std::size_t band = Band(std::min(a, b)); band <= last; ++band)
      edges_[starts_[band]++] = static_cast<std::uint32_t>(k);
  }
  // Each start has advanced to the next band's start; shift them back.
  for (std::size_t band = bands; band > 0; --band) starts_[band] = starts_[band - 1];
  starts_[0] = 0;
}

bool EdgeBuckets::Contains(double px, double py) const {
  const std::size_t band = Band(py);
  bool inside = false;
  for (std::uint32_t e = starts_[band], end = starts_[band + 1]; e < end; ++e) {
    const std::int32_t k = static_cast<std::int32_t>(edges_[e]);
    const std::int32_t prev = k == 0 ? high_ : k - 1;
    if (EdgeToggles(px, py, vertices_[prev], vertices_[k])) inside = !inside;
  }
  return inside;
}

}  // namespace velmora
