#include "polygon_batch.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <new>

#include "platform/errors.h"
#include "platform/task_threads.h"

namespace velmora {

void PolygonBatch::AddFillRect(std::int32_t left, std::int32_t top, std::int32_t right,
                               std::int32_t bottom, Color brush) {
  const std::int32_t l = std::max<std::int32_t>(left, 0);
  const std::int32_t r = std::min(right, target_.Width());
  const std::int32_t t = std::max<std::int32_t>(top, 0);
  const std::int32_t b = std::min(bottom, target_.Height());
  if (l >= r || t >= b) return;
  BatchOp op;
  op.brush = brush;
  op.left = l;
  op.right = r;
  op.top = t;
  op.bottom = b;
  ops_.push_back(op);
}

void PolygonBatch::AddPolygon(std::span<const Point> points, bool fill, Color brush, Color pen) {
  if (points.size() < 2) return;
  // A polygon of millions of points takes a while to measure and to copy, so the deadline is
  // checked between pieces of it.
  constexpr std::size_t kPiece = PacedCheck::kStepsPerCheck;
  std::int64_t xmin = points[0].X, xmax = points[0].X;
  std::int64_t ymin = points[0].Y, ymax = points[0].Y;
  for (std::size_t k = 0; k < points.size(); ++k) {
    if (k % kPiece == kPiece - 1) deadline_.Check("drawing the map");
    const Point& p = points[k];
    xmin = std::min<std::int64_t>(xmin, p.X);
    xmax = std::max<std::int64_t>(xmax, p.X);
    ymin = std::min<std::int64_t>(ymin, p.Y);
    ymax = std::max<std::int64_t>(ymax, p.Y);
  }
  // The outline may paint the bottom-most row; nothing reaches outside the box.
  const std::int64_t top = std::max<std::int64_t>(ymin, 0);
  const std::int64_t bottom = std::min<std::int64_t>(ymax + 1, target_.Height());
  if (top >= bottom || xmax < 0 || xmin >= target_.Width()) return;
  if (points_.size() + points.size() > std::numeric_limits<std::uint32_t>::max() ||
      ops_.size() >= std::numeric_limits<std::uint32_t>::max())
    ThrowOutOfMemory();
  BatchOp op;
  op.is_polygon = true;
  op.fill = fill;
  op.brush = brush;
  op.pen = pen;
  op.top = static_cast<std::int32_t>(top);
  op.bottom = static_cast<std::int32_t>(bottom);
  op.first = static_cast<std::uint32_t>(points_.size());
  op.count = static_cast<std::uint32_t>(points.size());
  if (points.size() <= kPiece) {
    points_.insert(points_.end(), points.begin(), points.end());
  } else {
    // Room first, growing as insert would, so that the pieces do not move what is held. Points
    // copied before a stop are never named by an operation and go with the batch.
    const std::size_t needed = points_.size() + points.size();
    if (points_.capacity() < needed) points_.reserve(std::max(needed, 2 * points_.capacity()));
    for (std::size_t k = 0; k < points.size(); k += kPiece) {
      if (k > 0) deadline_.Check("drawing the map");
      const auto piece = points.subspan(k, std::min(kPiece, points.size() - k));
      points_.insert(points_.end(), piece.begin(), piece.end());
    }
  }
  ops_.push_back(op);
}

void PolygonBatch::Resolve() {
  if (ops_.empty()) return;
  try {
    if (!target_.Empty()) ResolveRows();
  } catch (const std::bad_alloc&) {
    ops_.clear();
    points_.clear();
    ThrowOutOfMemory();
  } catch (...) {
    ops_.clear();
    points_.clear();
    throw;
  }
  ops_.clear();
  points_.clear();
}

void PolygonBatch::ResolveRows() {
  const std::int32_t height = target_.Height();
  std::int32_t first_row = height;
  std::int32_t last_row = 0;
  for (const BatchOp& op : ops_) {
    first_row = std::min(first_row, op.top);
    last_row = std::max(last_row, op.bottom);
  }
  const OpsByFirstRow starts = ListByFirstRow();

  // Rows depend on nothing but the operations, so a large map is painted in row ranges on
  // several threads, sharing the memory budget. Small maps are not worth a thread's start.
  const std::size_t budget =
      std::max<std::size_t>(8u << 20, target_.DataSize() / 8) / sizeof(RunPiece);
  const std::int64_t span = last_row - first_row;
  const unsigned want = threads_ != 0 ? threads_ : MachineThreads(kMaxThreads);
  const auto workers = static_cast<unsigned>(std::clamp<std::int64_t>(
      threads_ == 0 && target_.DataSize() < kThreadedBytes ? 1 : std::min(want, kMaxThreads), 1,
      span));
  // The rows' costs are uneven (the islands are not spread evenly), so each thread takes a few
  // ranges, the next one whenever it is free.
  const std::int64_t ranges =
      workers == 1 ? 1 : std::min<std::int64_t>(span, workers * kRangesPerThread);
  const auto range_start = [&](std::int64_t k) {
    return static_cast<std::int32_t>(first_row + span * k / ranges);
  };
  // One sweep per thread, kept from range to range with its capacity.
  std::vector<std::unique_ptr<RowSweep>> sweeps(workers);
  RunTasks(static_cast<std::size_t>(ranges), workers, [&](std::size_t k, unsigned slot) {
    std::unique_ptr<RowSweep>& sweep = sweeps[slot];
    if (!sweep)
      sweep = std::make_unique<RowSweep>(target_, ops_, points_.data(), starts, budget / workers,
                                         deadline_);
    const auto range = static_cast<std::int64_t>(k);
    sweep->Paint(range_start(range), range_start(range + 1));
  });
}

OpsByFirstRow PolygonBatch::ListByFirstRow() const {
  const auto rows = static_cast<std::size_t>(target_.Height());
  OpsByFirstRow starts;
  starts.offsets.assign(rows + 1, 0);
  for (const BatchOp& op : ops_) ++starts.offsets[static_cast<std::size_t>(op.top) + 1];
  for (std::size_t y = 0; y < rows; ++y) starts.offsets[y + 1] += starts.offsets[y];
  starts.items.resize(ops_.size());
  std::vector<std::size_t> cursor(starts.offsets.begin(), starts.offsets.end() - 1);
  const auto nops = static_cast<std::uint32_t>(ops_.size());
  for (std::uint32_t i = 0; i < nops; ++i)
    starts.items[cursor[static_cast<std::size_t>(ops_[i].top)]++] = i;
  return starts;
}

}  // namespace velmora
