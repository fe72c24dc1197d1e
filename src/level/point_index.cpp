#include "point_index.h"

#include <algorithm>
#include <utility>

namespace velmora {

PointIndex::PointIndex(std::vector<Point> points) : points_(std::move(points)) {
  Build(0, points_.size(), 0);
}

void PointIndex::Build(std::size_t lo, std::size_t hi, unsigned depth) {
  // Iterates on the larger half and recurses on the smaller, so the stack stays O(log n).
  while (hi - lo > kLeaf) {
    const std::size_t mid = lo + (hi - lo) / 2;
    const bool by_y = (depth & 1u) != 0;
    std::nth_element(
        points_.begin() + static_cast<std::ptrdiff_t>(lo),
        points_.begin() + static_cast<std::ptrdiff_t>(mid),
        points_.begin() + static_cast<std::ptrdiff_t>(hi),
        [by_y](const Point& a, const Point& b) { return by_y ? a.Y < b.Y : a.X < b.X; });
    ++depth;
    if (mid - lo < hi - mid - 1) {
      Build(lo, mid, depth);
      lo = mid + 1;
    } else {
      Build(mid + 1, hi, depth);
      hi = mid;
    }
  }
}

}  // namespace velmora
