// Where a polygon edge crosses a scanline. Pixels are sampled at their integer point (x, y),
// so a row y meets the edges with ymin <= y < ymax, and a span between two crossings xa <= xb
// covers the columns ceil(xa)..ceil(xb)-1: left and top boundaries are in, right and bottom
// ones out.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "render/canvas.h"

namespace velmora {

// ceil of the X at which the edge from (xa, ya) to (xb, yb), ya < yb, crosses row y, for
// ya <= y < yb. The result lies between xa and xb. Exact: |y - ya| < 2^32 and |xb - xa| <
// 2^32, so their product fits 64 unsigned bits.
inline std::int64_t CeilCrossing(std::int32_t xa, std::int32_t ya, std::int32_t xb, std::int32_t yb,
                                 std::int64_t y) {
  const auto t = static_cast<std::uint64_t>(y - ya);
  const auto dy = static_cast<std::uint64_t>(static_cast<std::int64_t>(yb) - ya);
  const std::int64_t dx = static_cast<std::int64_t>(xb) - xa;
  const auto adx = static_cast<std::uint64_t>(dx < 0 ? -dx : dx);
  const std::uint64_t num = t * adx;
  const auto q = static_cast<std::int64_t>(num / dy);
  const bool exact = num % dy == 0;
  if (dx >= 0) return xa + q + (exact ? 0 : 1);
  return xa - q;  // ceil(xa - q - f) for 0 <= f < 1
}

// The even-odd fill of a closed polygon on row y: pairs (xs[0], xs[1]), (xs[2], xs[3]) ... of
// column ranges [a, b), clamped to [0, width] (clamping keeps the crossings' order, so the
// spans stay right after clipping).
inline void PolygonRowSpans(std::span<const Point> points, std::int64_t y, std::int64_t width,
                            std::vector<std::int64_t>& xs) {
  xs.clear();
  const std::size_t n = points.size();
  for (std::size_t i = 0; i < n; ++i) {
    Point a = points[i];
    Point b = points[i + 1 == n ? 0 : i + 1];
    if (a.Y == b.Y) continue;
    if (a.Y > b.Y) std::swap(a, b);
    if (y < a.Y || y >= b.Y) continue;
    xs.push_back(std::clamp<std::int64_t>(CeilCrossing(a.X, a.Y, b.X, b.Y, y), 0, width));
  }
  std::sort(xs.begin(), xs.end());
  if (xs.size() % 2 != 0) xs.pop_back();  // cannot happen for a closed outline
}

}  // namespace velmora
