// What the row sweep holds of one polygon: its fill crossings and outline pieces for a band of
// rows, sorted by row and used up row by row. The band is as tall as the polygon's share of the
// memory budget allows, so that what a polygon holds stays bounded whatever its outline.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "batch_op.h"
#include "render/canvas.h"

namespace velmora {

// One fill crossing of a row: ceil of the edge's X there, clamped to [-1, width + 1] (which
// keeps the crossings' order, and so the spans once clipped).
struct Crossing {
  std::int32_t row;
  std::int32_t x;
};

// One row's piece of an outline: columns x0..x1-1.
struct RunPiece {
  std::int32_t row;
  std::int32_t x0;
  std::int32_t x1;
};

// Counts per row while a band is loaded; one set serves every polygon of a sweep.
struct BandCounts {
  std::vector<std::size_t> crossings;
  std::vector<std::size_t> runs;
};

class PolygonBand {
 public:
  // Empties the band for a new polygon whose first row is `top`; the vectors keep their
  // capacity.
  void Reset(std::int32_t top);

  // Fills the band with the polygon's rows [from, end): end is at most the polygon's bottom and
  // row_to, and chosen so that the pieces fit `share` (or end = from + 1).
  void Load(const BatchOp& op, const Point* points, std::int32_t from, std::int32_t row_to,
            std::int64_t width, std::size_t share, BandCounts& counts);

  // The first row past the band: a row there needs a Load first.
  std::int32_t End() const { return end_; }

  // Row y's fill crossings, sorted by X; they stay the next ones until TakeCrossings.
  std::size_t SortedCrossings(std::int32_t y, Crossing*& first);
  void TakeCrossings(std::size_t n) { next_x_ += n; }

  // Row y's outline pieces, used up.
  std::size_t TakeRuns(std::int32_t y, const RunPiece*& first) {
    first = runs_.data() + next_run_;
    std::size_t n = 0;
    while (next_run_ + n < runs_.size() && first[n].row == y) ++n;
    next_run_ += n;
    return n;
  }

  // Uses up row y's pieces unpainted (the row is hidden by a later operation).
  void SkipRow(std::int32_t y) {
    if (y >= end_) return;
    while (next_x_ < xs_.size() && xs_[next_x_].row == y) ++next_x_;
    while (next_run_ < runs_.size() && runs_[next_run_].row == y) ++next_run_;
  }

 private:
  // The band's end for rows from `from` and the pieces it holds, per row in counts.
  std::int32_t CountPieces(const BatchOp& op, const Point* points, std::int32_t from,
                           std::int32_t row_to, std::int64_t width, std::size_t share,
                           BandCounts& counts, std::size_t& total_x, std::size_t& total_runs);
  void PlacePieces(const BatchOp& op, const Point* points, std::int32_t from, std::int64_t width,
                   BandCounts& counts);

  std::int32_t end_ = 0;
  std::int64_t width_ = 0;  // the map's, which bounds the crossings
  std::vector<std::uint32_t> sort_counts_;
  std::vector<Crossing> xs_;
  std::size_t next_x_ = 0;
  std::vector<RunPiece> runs_;
  std::size_t next_run_ = 0;
};

}  // namespace velmora
