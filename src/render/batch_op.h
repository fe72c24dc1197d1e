// One operation that the polygon batch holds until it paints: a fill rectangle or a polygon
// with a 1-pixel pen, clipped to the bitmap's rows.
#pragma once

#include <cstdint>

#include "colours/map_colors.h"

namespace velmora {

struct BatchOp {
  bool is_polygon = false;
  bool fill = false;
  Color brush = 0;
  Color pen = 0;
  std::int32_t left = 0;  // rectangles: columns, clipped
  std::int32_t right = 0;
  std::int32_t top = 0;  // rows the operation may touch, clipped: [top, bottom)
  std::int32_t bottom = 0;
  std::uint32_t first = 0;  // polygons: their points in the batch's point list
  std::uint32_t count = 0;

  // A rectangle over the whole width hides every operation before it on its rows.
  bool CoversRow(std::int32_t width) const { return !is_polygon && left == 0 && right == width; }
};

}  // namespace velmora
