// Fill rectangles and 1-pixel-pen polygons collected for a later paint in which every pixel of
// the bitmap is written once. Painting each operation over the last straight into the bitmap
// touches most pixels of a map two or three times; here the rows are swept from the top with
// an active edge list per polygon, each row is painted in a scratch row that stays in the
// cache (operations in order, so the result is that of painting them one by one), and the
// finished row is copied into the bitmap.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "colours/map_colors.h"
#include "render/bitmap.h"
#include "render/canvas.h"

namespace velmora {

class PolygonBatch {
 public:
  explicit PolygonBatch(Bitmap& target) : target_(target) {}

  // Columns left..right-1, rows top..bottom-1 in the brush colour.
  void AddFillRect(std::int32_t left, std::int32_t top, std::int32_t right,
                   std::int32_t bottom, Color brush);
  // The even-odd fill in the brush colour (none when fill is false), then the closed outline
  // with a 1-pixel pen. At least 2 points.
  void AddPolygon(std::span<const Point> points, bool fill, Color brush, Color pen);

  bool Empty() const { return ops_.empty(); }

  // Paints everything collected into the bitmap and empties the batch. On failure (out of
  // memory) the batch is emptied and the error thrown.
  void Resolve();

 private:
  struct Op {
    bool is_polygon = false;
    bool fill = false;
    Color brush = 0;
    Color pen = 0;
    std::int32_t left = 0;  // rectangles: columns, clipped
    std::int32_t right = 0;
    std::int32_t top = 0;  // rows the operation may touch, clipped: [top, bottom)
    std::int32_t bottom = 0;
    std::uint32_t first = 0;  // polygons: their points in points_
    std::uint32_t count = 0;
  };

  void ResolveRows();

  Bitmap& target_;
  std::vector<Op> ops_;
  std::vector<Point> points_;
};

}  // namespace velmora
