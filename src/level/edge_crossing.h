// The even-odd crossing test of one point against the edges of one polygon. Every way of
// counting containment (the plain double loop and the pruned one) goes through EdgeToggles, so
// they evaluate each examined edge with the same arithmetic and differ only in which edges they
// skip.
#pragma once

#include <cstdint>

#include "level/level_model.h"
#include "platform/extended.h"

namespace velmora {

// The edge from p (the previous vertex) to k counts when the horizontal line through py meets
// it, its lower end included and its upper end excluded; a horizontal edge never counts. It
// toggles when that meeting point lies strictly right of px.
inline bool EdgeToggles(double px, double py, const Vertex& p, const Vertex& k) {
  if (!((k.Y <= py && py < p.Y) || (p.Y <= py && py < k.Y))) return false;
  // The x87 unit evaluates the whole expression with a 64-bit significand and compares the
  // unrounded result with px; a double product or quotient would lose that.
  const Extended xc = (static_cast<Extended>(p.X) - k.X) * (static_cast<Extended>(py) - k.Y) /
                          (static_cast<Extended>(p.Y) - k.Y) +
                      k.X;
  return xc > px;
}

// The crossing test over all edges of vertices[0..high]; false when high < 0.
inline bool PointInVertices(double px, double py, const Vertex* vertices, std::int32_t high) {
  bool inside = false;
  std::int32_t prev = high;
  for (std::int32_t k = 0; k <= high; ++k) {
    if (EdgeToggles(px, py, vertices[prev], vertices[k])) inside = !inside;
    prev = k;
  }
  return inside;
}

}  // namespace velmora
