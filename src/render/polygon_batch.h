// Fill rectangles and 1-pixel-pen polygons collected for a later paint row by row. Painting
// each operation over the last across the whole bitmap goes through the map's memory two or
// three times; here the rows are swept from the top with an active edge list per polygon and
// each row is painted through all its operations in order (so the result is that of painting
// them one by one) while it is in the cache. Rows are independent, so a large map's rows are
// shared out among threads.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "colours/map_colors.h"
#include "platform/large_memory.h"
#include "render/bitmap.h"
#include "render/canvas.h"

namespace velmora {

class PolygonBatch {
 public:
  // threads: how many threads paint a resolve; 0 chooses by the map's size and the machine.
  explicit PolygonBatch(Bitmap& target, unsigned threads = 0)
      : target_(target), threads_(threads) {}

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

  // Below this many bitmap bytes a resolve uses one thread unless told otherwise.
  static constexpr std::size_t kThreadedBytes = 4u << 20;
  static constexpr unsigned kMaxThreads = 8;
  static constexpr std::int64_t kRangesPerThread = 4;

  void ResolveRows();
  // Paints rows [row_from, row_to) with pieces held within budget; start_offsets and
  // start_items list the operations by their first row.
  void SweepRows(std::int32_t row_from, std::int32_t row_to, std::size_t budget,
                 const std::vector<std::size_t>& start_offsets,
                 const std::vector<std::uint32_t>& start_items) const;

  Bitmap& target_;
  unsigned threads_ = 0;
  std::vector<Op> ops_;
  // A huge level's outlines are megabytes, and each page of them is touched here first.
  std::vector<Point, LargeAllocator<Point>> points_;
};

}  // namespace velmora
