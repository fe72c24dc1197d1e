// A static 2-d tree over a set of points, answering "which points lie in this half-open
// rectangle" in about O(sqrt(n) + hits) and O(log n + hits) for small rectangles. Used by the
// nesting step to find, for each polygon, the first vertices that fall in its bounding box.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmora {

class PointIndex {
 public:
  struct Point {
    double X = 0;
    double Y = 0;
    std::int32_t Id = 0;
  };

  // Coordinates must not be NaN.
  explicit PointIndex(std::vector<Point> points);

  // Calls visit(id) for every point with x0 <= X < x1 and y0 <= Y < y1, in no particular order.
  template <class Visit>
  void ForEachIn(double x0, double x1, double y0, double y1, Visit&& visit) const {
    if (!points_.empty()) Query(0, points_.size(), 0, x0, x1, y0, y1, visit);
  }

  std::size_t size() const { return points_.size(); }

 private:
  static constexpr std::size_t kLeaf = 8;

  void Build(std::size_t lo, std::size_t hi, unsigned depth);

  template <class Visit>
  void Query(std::size_t lo, std::size_t hi, unsigned depth, double x0, double x1, double y0,
             double y1, Visit& visit) const {
    for (;;) {
      if (hi - lo <= kLeaf) {
        for (std::size_t k = lo; k < hi; ++k) Report(points_[k], x0, x1, y0, y1, visit);
        return;
      }
      // The node's point splits its range: everything before it has a coordinate on this axis
      // that is not greater, everything after one that is not smaller.
      const std::size_t mid = lo + (hi - lo) / 2;
      const Point& split = points_[mid];
      const bool by_y = (depth & 1u) != 0;
      const double s = by_y ? split.Y : split.X;
      const double low = by_y ? y0 : x0;
      const double high = by_y ? y1 : x1;
      Report(split, x0, x1, y0, y1, visit);
      const bool left = low <= s;
      const bool right = s < high;
      ++depth;
      if (left && right) {
        Query(lo, mid, depth, x0, x1, y0, y1, visit);
        lo = mid + 1;
      } else if (left) {
        hi = mid;
      } else if (right) {
        lo = mid + 1;
      } else {
        return;
      }
    }
  }

  template <class Visit>
  static void Report(const Point& p, double x0, double x1, double y0, double y1, Visit& visit) {
    if (x0 <= p.X && p.X < x1 && y0 <= p.Y && p.Y < y1) visit(p.Id);
  }

  std::vector<Point> points_;
};

}  // namespace velmora
