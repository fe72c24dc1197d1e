// Fill rectangles and 1-pixel-pen polygons collected for a later paint row by row. Painting
// each operation over the last across the whole bitmap goes through the map's memory two or
// three times; here each row is painted through all its operations in order (so the result is
// that of painting them one by one) while it is in the cache (row_sweep.h). Rows are
// independent, so a large map's rows are shared out among threads.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "batch_op.h"
#include "colours/map_colors.h"
#include "platform/deadline.h"
#include "platform/large_memory.h"
#include "render/bitmap.h"
#include "render/canvas.h"
#include "row_sweep.h"

namespace velmora {

class PolygonBatch {
 public:
  // threads: how many threads paint a resolve; 0 chooses by the map's size and the machine.
  explicit PolygonBatch(Bitmap& target, unsigned threads = 0, const Deadline& deadline = {})
      : target_(target), threads_(threads), deadline_(deadline) {}

  // Columns left..right-1, rows top..bottom-1 in the brush colour.
  void AddFillRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                   Color brush);
  // The even-odd fill in the brush colour (none when fill is false), then the closed outline
  // with a 1-pixel pen. At least 2 points.
  void AddPolygon(std::span<const Point> points, bool fill, Color brush, Color pen);

  bool Empty() const { return ops_.empty(); }

  // Paints everything collected into the bitmap and empties the batch. On failure (out of
  // memory, TimeLimitReached once its threads have stopped) the batch is emptied and the error
  // thrown.
  void Resolve();

 private:
  // Below this many bitmap bytes a resolve uses one thread unless told otherwise.
  static constexpr std::size_t kThreadedBytes = 4u << 20;
  static constexpr unsigned kMaxThreads = 8;
  static constexpr std::int64_t kRangesPerThread = 4;

  void ResolveRows();
  OpsByFirstRow ListByFirstRow() const;

  Bitmap& target_;
  unsigned threads_ = 0;
  Deadline deadline_;
  std::vector<BatchOp> ops_;
  // A huge level's outlines are megabytes, and each page of them is touched here first.
  std::vector<Point, LargeAllocator<Point>> points_;
};

}  // namespace velmora
