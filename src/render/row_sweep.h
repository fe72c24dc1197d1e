// Paints a range of rows through all the operations of a polygon batch: the rows are swept from
// the top, the operations that cover the current row kept in operation order, and each row is
// painted in place, operation over operation (so the result is that of painting them one by
// one); a row is some kilobytes, so after its first write the overdraw stays in the cache.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "batch_op.h"
#include "platform/deadline.h"
#include "polygon_band.h"
#include "render/bitmap.h"
#include "render/canvas.h"
#include "render/pixel_runs.h"

namespace velmora {

// The operations listed by the row they start on, in operation order: those starting on row y
// are items[offsets[y] .. offsets[y + 1]).
struct OpsByFirstRow {
  std::vector<std::size_t> offsets;
  std::vector<std::uint32_t> items;
};

class RowSweep {
 public:
  // budget: how many crossings and outline pieces the sweep's polygons may hold at once.
  RowSweep(Bitmap& target, std::span<const BatchOp> ops, const Point* points,
           const OpsByFirstRow& starts, std::size_t budget, const Deadline& deadline = {})
      : target_(target),
        ops_(ops),
        points_(points),
        starts_(starts),
        budget_(budget),
        deadline_(deadline),
        pace_(deadline_, "drawing the map") {}
  RowSweep(const RowSweep&) = delete;
  RowSweep& operator=(const RowSweep&) = delete;

  // Paints rows [row_from, row_to). A sweep may paint several ranges, one after the other.
  // Past the deadline: TimeLimitReached, between two rows or before a band is loaded.
  void Paint(std::int32_t row_from, std::int32_t row_to);

 private:
  // An operation covering the current row; a polygon's band is loaded when its first row
  // there is painted.
  struct State {
    std::uint32_t op = 0;
    PolygonBand band;
  };

  const BatchOp& OpOf(std::uint32_t state) const { return ops_[states_[state].op]; }
  std::uint32_t Open(std::uint32_t op);
  // Drops the operations that ended above row y and merges in those that start on it.
  void Advance(std::int32_t y);
  // The first active operation that can show: none before the last one that covers the whole
  // row; when there is none, the row starts from what the bitmap holds.
  std::size_t FirstVisible() const;
  // Row y's fill crossings of a polygon, sorted; its band loaded first when y is past it.
  std::size_t RowCrossings(State& st, std::int32_t y, Crossing*& first);
  void PaintRectangle(std::size_t k, std::int32_t y, std::uint8_t* line);
  void PaintPolygon(State& st, std::int32_t y, std::uint8_t* line);

  Bitmap& target_;
  std::span<const BatchOp> ops_;
  const Point* points_;
  const OpsByFirstRow& starts_;
  std::size_t budget_;
  Deadline deadline_;
  // Steps are operations painted on a row and edges walked by a band's load.
  PacedCheck pace_;
  std::int32_t row_to_ = 0;

  // States are reused, keeping their capacity.
  std::vector<State> states_;
  std::vector<std::uint32_t> free_states_;
  std::vector<std::uint32_t> active_;  // state indices, in operation order
  std::vector<std::uint32_t> merged_;
  BandCounts counts_;
  PixelPattern brush_;
  PixelPattern pen_;
};

}  // namespace velmora
