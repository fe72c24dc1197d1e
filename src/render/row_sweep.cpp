/*
 * Composites rectangles and polygons row by row, bottom operation first. For each row, Advance
 * updates the active list, FirstVisible finds where painting can begin, and the two paint methods
 * fill the row. Polygon bands are loaded lazily through RowCrossings, and a rectangle may read the
 * crossings of the polygon above it before that polygon consumes them. Rows must therefore be
 * visited in ascending order, with each active polygon's row either painted or skipped.
 */
#include "row_sweep.h"

#include <algorithm>

namespace velmora {

void RowSweep::Paint(std::int32_t row_from, std::int32_t row_to) {
  row_to_ = row_to;
  // States left over from an earlier range go back to the pool, since that range may have ended
  // with operations still active.
  for (const std::uint32_t s : active_) free_states_.push_back(s);
  active_.clear();
  // What began above the range and goes on into it.
  for (std::uint32_t i = 0; i < ops_.size(); ++i)
    if (ops_[i].top < row_from && ops_[i].bottom > row_from) active_.push_back(Open(i));

  for (std::int32_t y = row_from; y < row_to; ++y) {
    Advance(y);
    // The extra step makes rows without operations count towards the deadline check too.
    pace_.Step(active_.size() + 1);
    if (active_.empty()) continue;
    const std::size_t visible = FirstVisible();
    std::uint8_t* const line = target_.Row(y);
    for (std::size_t k = visible; k < active_.size(); ++k) {
      State& st = states_[active_[k]];
      if (ops_[st.op].is_polygon)
        PaintPolygon(st, y, line);
      else
        PaintRectangle(k, y, line);
    }
    // Hidden polygons still use up this row's pieces.
    for (std::size_t k = 0; k < visible; ++k) {
      State& st = states_[active_[k]];
      if (ops_[st.op].is_polygon) st.band.SkipRow(y);
    }
  }
}

std::uint32_t RowSweep::Open(std::uint32_t op) {
  std::uint32_t s;
  if (!free_states_.empty()) {
    s = free_states_.back();
    free_states_.pop_back();
  } else {
    s = static_cast<std::uint32_t>(states_.size());
    states_.emplace_back();
  }
  // Taken only after emplace_back, which may move the whole vector.
  State& st = states_[s];
  st.op = op;
  st.band.Reset(ops_[op].top);
  return s;
}

void RowSweep::Advance(std::int32_t y) {
  std::size_t kept = 0;
  for (const std::uint32_t s : active_) {
    if (OpOf(s).bottom <= y)
      free_states_.push_back(s);
    else
      active_[kept++] = s;
  }
  // Compacted in place: kept never overtakes the read position, and the survivors stay in
  // operation order.
  active_.resize(kept);
  const auto row = static_cast<std::size_t>(y);
  const std::size_t begin = starts_.offsets[row];
  const std::size_t end = starts_.offsets[row + 1];
  if (begin == end) return;
  merged_.clear();
  auto a = active_.begin();
  for (std::size_t k = begin; k < end; ++k) {
    const std::uint32_t i = starts_.items[k];
    while (a != active_.end() && states_[*a].op < i) merged_.push_back(*a++);
    merged_.push_back(Open(i));
  }
  merged_.insert(merged_.end(), a, active_.end());
  active_.swap(merged_);
}

std::size_t RowSweep::FirstVisible() const {
  const std::int32_t width = target_.Width();
  for (std::size_t k = active_.size(); k-- > 0;)
    if (OpOf(active_[k]).CoversRow(width)) return k;
  // Nothing covers the row, so painting starts at the lowest active operation.
  return 0;
}

std::size_t RowSweep::RowCrossings(State& st, std::int32_t y, Crossing*& first) {
  if (y >= st.band.End()) {
    const BatchOp& op = ops_[st.op];
    pace_.Step(op.count);
    // An even share with one part spare, but at least 64: a budget of 10000 gives 1000 with 9
    // active operations, and 64 rather than 49 with 200.
    const std::size_t share = std::max<std::size_t>(budget_ / (active_.size() + 1), 64);
    st.band.Load(op, points_ + op.first, y, row_to_, target_.Width(), share, counts_);
  }
  return st.band.SortedCrossings(y, first);
}

void RowSweep::PaintRectangle(std::size_t k, std::int32_t y, std::uint8_t* line) {
  const BatchOp& op = OpOf(active_[k]);
  brush_.Take(op.brush, target_.OneBytePixels());
  const bool under_fill = k + 1 < active_.size() && OpOf(active_[k + 1]).fill;
  if (!under_fill) {
    brush_.Fill(line, op.left, op.right);
    return;
  }
  // A rectangle right under a filled polygon (the background under the outermost polygon):
  // only what the polygon's fill leaves open can show.
  Crossing* xs = nullptr;
  const std::size_t nx = RowCrossings(states_[active_[k + 1]], y, xs);
  // With left 0, right 100 and crossings 20, 50, 60, 120, this fills 0 to 20 and 50 to 60; open
  // then reaches 100 and nothing remains.
  std::int64_t open = op.left;
  for (std::size_t j = 0; j + 1 < nx; j += 2) {
    brush_.Fill(line, open, std::clamp<std::int64_t>(xs[j].x, open, op.right));
    open = std::max(open, std::clamp<std::int64_t>(xs[j + 1].x, 0, op.right));
  }
  brush_.Fill(line, open, op.right);
}

void RowSweep::PaintPolygon(State& st, std::int32_t y, std::uint8_t* line) {
  const BatchOp& op = ops_[st.op];
  const std::int64_t width = target_.Width();
  Crossing* xs = nullptr;
  const std::size_t nx = RowCrossings(st, y, xs);
  // Consumed here and not in RowCrossings, because the rectangle beneath may already have asked
  // for the same row.
  st.band.TakeCrossings(nx);
  const RunPiece* runs = nullptr;
  const std::size_t nr = st.band.TakeRuns(y, runs);
  if (nx >= 2) {
    brush_.Take(op.brush, target_.OneBytePixels());
    for (std::size_t j = 0; j + 1 < nx; j += 2)
      brush_.Fill(line, std::clamp<std::int64_t>(xs[j].x, 0, width),
                  std::clamp<std::int64_t>(xs[j + 1].x, 0, width));
  }
  // The outline on top of its own fill.
  if (nr > 0) {
    pen_.Take(op.pen, target_.OneBytePixels());
    for (std::size_t j = 0; j < nr; ++j) pen_.Fill(line, runs[j].x0, runs[j].x1);
  }
}

}  // namespace velmora
