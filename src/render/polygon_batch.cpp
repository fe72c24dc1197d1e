#include "render/polygon_batch.h"

#include <algorithm>
#include <limits>
#include <new>

#include "platform/errors.h"
#include "platform/task_threads.h"
#include "render/line_runs.h"
#include "render/pixel_runs.h"

namespace velmora {

namespace {

// A fill edge crossing the current row at xa + t * dx / dy (t rows below its top), kept
// exactly: t * dx = (base - xa) * dy + r with 0 <= r < dy, and per row dx = dq * dy + dr.
struct ActiveEdge {
  std::int64_t x;  // ceil of the crossing
  std::int64_t base;
  std::int64_t r;
  std::int64_t dq;
  std::int64_t dr;
  std::int64_t dy;
  std::int32_t end;  // the first row it does not cross
};

ActiveEdge StartEdge(Point a, Point b, std::int64_t y) {
  if (a.Y > b.Y) std::swap(a, b);
  ActiveEdge e{};
  e.end = b.Y;
  e.dy = static_cast<std::int64_t>(b.Y) - a.Y;
  const std::int64_t dx = static_cast<std::int64_t>(b.X) - a.X;
  // dx = dq * dy + dr with 0 <= dr < dy; a steep edge needs no division.
  if (dx >= 0 && dx < e.dy) {
    e.dq = 0;
  } else if (dx < 0 && -dx <= e.dy) {
    e.dq = -1;
  } else {
    // A double quotient is within one of floor(dx / dy) (both below 2^33), and cheaper than
    // an integer division; the remainder puts it right.
    e.dq = static_cast<std::int64_t>(static_cast<double>(dx) / static_cast<double>(e.dy));
  }
  e.dr = dx - e.dq * e.dy;
  while (e.dr < 0) {
    --e.dq;
    e.dr += e.dy;
  }
  while (e.dr >= e.dy) {
    ++e.dq;
    e.dr -= e.dy;
  }
  e.base = a.X;
  e.r = 0;
  if (y != a.Y) {
    // Started below its top (clipped at row 0). |t| < 2^32 and |dx| < 2^32: the product fits
    // 64 unsigned bits.
    const auto t = static_cast<std::uint64_t>(y - a.Y);
    const std::uint64_t num = t * static_cast<std::uint64_t>(dx < 0 ? -dx : dx);
    const auto udy = static_cast<std::uint64_t>(e.dy);
    const auto q = static_cast<std::int64_t>(num / udy);
    const auto rem = static_cast<std::int64_t>(num % udy);
    if (dx >= 0) {
      e.base = a.X + q;
      e.r = rem;
    } else {
      e.base = a.X - q - (rem != 0 ? 1 : 0);
      e.r = rem != 0 ? e.dy - rem : 0;
    }
  }
  e.x = e.base + (e.r > 0 ? 1 : 0);
  return e;
}

void Step(ActiveEdge& e) {
  e.base += e.dq;
  e.r += e.dr;
  if (e.r >= e.dy) {
    e.r -= e.dy;
    ++e.base;
  }
  e.x = e.base + (e.r > 0 ? 1 : 0);
}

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

// Sorts a row's few crossings by X.
void SortCrossings(Crossing* first, Crossing* last) {
  if (last - first > 16) {
    std::sort(first, last, [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
    return;
  }
  for (Crossing* i = first + 1; i < last; ++i) {
    const Crossing c = *i;
    Crossing* j = i;
    for (; j > first && c.x < (j - 1)->x; --j) *j = *(j - 1);
    *j = c;
  }
}

// The rows of the first and last pixel that the outline line from a to b paints in the box;
// false when it paints none there. A line inside the box needs no clipping.
bool LineRowsInside(Point a, Point b, const ClipBox& box, std::int64_t& first,
                    std::int64_t& last) {
  const bool inside = a.X >= box.Left && a.X < box.Right && b.X >= box.Left &&
                      b.X < box.Right && a.Y >= box.Top && a.Y < box.Bottom &&
                      b.Y >= box.Top && b.Y < box.Bottom;
  if (!inside) {
    const LineSteps l = ClipLine(a.X, a.Y, b.X, b.Y, box);
    if (l.from >= l.to) return false;
    LineRows(l, first, last);
    return true;
  }
  const std::int64_t dx = static_cast<std::int64_t>(b.X) - a.X;
  const std::int64_t dy = static_cast<std::int64_t>(b.Y) - a.Y;
  const std::int64_t ax = dx < 0 ? -dx : dx;
  const std::int64_t ay = dy < 0 ? -dy : dy;
  if (ax == 0 && ay == 0) return false;
  std::int64_t reach;  // rows below (or above) the start that the line paints
  if (ay > ax)
    reach = ay - 1;  // one pixel per row, the end row left out
  else
    reach = ay == 0 ? 0 : ay - 1 + (ax >= 2 * ay ? 1 : 0);  // the minor offset at the last step
  first = a.Y;
  last = dy < 0 ? a.Y - reach : a.Y + reach;
  if (first > last) std::swap(first, last);
  return true;
}

}  // namespace

void PolygonBatch::AddFillRect(std::int32_t left, std::int32_t top, std::int32_t right,
                               std::int32_t bottom, Color brush) {
  const std::int32_t l = std::max<std::int32_t>(left, 0);
  const std::int32_t r = std::min(right, target_.Width());
  const std::int32_t t = std::max<std::int32_t>(top, 0);
  const std::int32_t b = std::min(bottom, target_.Height());
  if (l >= r || t >= b) return;
  Op op;
  op.brush = brush;
  op.left = l;
  op.right = r;
  op.top = t;
  op.bottom = b;
  ops_.push_back(op);
}

void PolygonBatch::AddPolygon(std::span<const Point> points, bool fill, Color brush,
                              Color pen) {
  if (points.size() < 2) return;
  std::int64_t xmin = points[0].X, xmax = points[0].X;
  std::int64_t ymin = points[0].Y, ymax = points[0].Y;
  for (const Point& p : points) {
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
  Op op;
  op.is_polygon = true;
  op.fill = fill;
  op.brush = brush;
  op.pen = pen;
  op.top = static_cast<std::int32_t>(top);
  op.bottom = static_cast<std::int32_t>(bottom);
  op.first = static_cast<std::uint32_t>(points_.size());
  op.count = static_cast<std::uint32_t>(points.size());
  points_.insert(points_.end(), points.begin(), points.end());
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
  }
  ops_.clear();
  points_.clear();
}

void PolygonBatch::ResolveRows() {
  const std::int32_t height = target_.Height();
  const auto rows = static_cast<std::size_t>(height);
  const auto nops = static_cast<std::uint32_t>(ops_.size());

  std::int32_t first_row = height;
  std::int32_t last_row = 0;
  for (const Op& op : ops_) {
    first_row = std::min(first_row, op.top);
    last_row = std::max(last_row, op.bottom);
  }

  // Operations by the row they start on, in operation order.
  std::vector<std::size_t> start_offsets(rows + 1, 0);
  for (const Op& op : ops_) ++start_offsets[static_cast<std::size_t>(op.top) + 1];
  for (std::size_t y = 0; y < rows; ++y) start_offsets[y + 1] += start_offsets[y];
  std::vector<std::uint32_t> start_items(ops_.size());
  {
    std::vector<std::size_t> cursor(start_offsets.begin(), start_offsets.end() - 1);
    for (std::uint32_t i = 0; i < nops; ++i)
      start_items[cursor[static_cast<std::size_t>(ops_[i].top)]++] = i;
  }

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
  RunTasks(static_cast<std::size_t>(ranges), workers, [&](std::size_t k, unsigned) {
    const auto range = static_cast<std::int64_t>(k);
    SweepRows(range_start(range), range_start(range + 1), budget / workers, start_offsets,
              start_items);
  });
}

void PolygonBatch::SweepRows(std::int32_t row_from, std::int32_t row_to, std::size_t budget,
                             const std::vector<std::size_t>& start_offsets,
                             const std::vector<std::uint32_t>& start_items) const {
  const std::int64_t width = target_.Width();

  // The operations covering the current row, in operation order. A polygon holds its fill
  // crossings and outline pieces for a band of rows, sorted by row and used up row by row;
  // the band is as tall as a share of the memory budget allows, so that what the polygons
  // hold stays bounded whatever their outlines. States are reused, keeping their capacity.
  struct State {
    std::uint32_t op = 0;
    std::int32_t band_end = 0;
    std::vector<Crossing> xs;
    std::size_t next_x = 0;
    std::vector<RunPiece> runs;
    std::size_t next_run = 0;
  };
  std::vector<State> states;
  std::vector<std::uint32_t> free_states;
  std::vector<std::uint32_t> active;  // state indices, in operation order
  std::vector<std::uint32_t> merged;
  std::vector<std::size_t> x_counts;
  std::vector<std::size_t> run_counts;

  // Fills the state with the rows [from, end) of its polygon, end within this range and chosen
  // so that the pieces fit the state's share of the budget (or end = from + 1). The pieces are
  // counted per row first, so that each is then written straight into its place.
  auto load_band = [&](State& st, std::int32_t from) {
    const Op& op = ops_[st.op];
    const Point* pts = points_.data() + op.first;
    auto edge_end = [&](std::uint32_t k) { return pts[k + 1 == op.count ? 0 : k + 1]; };
    const std::size_t share = std::max<std::size_t>(budget / (active.size() + 1), 64);
    std::int32_t end = std::min(op.bottom, row_to);
    std::size_t total_x = 0;
    std::size_t total_runs = 0;
    for (;;) {
      // Per row of the band: crossings in x_counts, outline pieces in run_counts, as
      // differences first.
      const auto n = static_cast<std::size_t>(end - from);
      x_counts.assign(n + 1, 0);
      run_counts.assign(n + 1, 0);
      const ClipBox box{0, from, width, end};
      total_x = total_runs = 0;
      for (std::uint32_t k = 0; k < op.count; ++k) {
        const Point a = pts[k];
        const Point b = edge_end(k);
        const std::int32_t ya = std::min(a.Y, b.Y);
        const std::int32_t yb = std::max(a.Y, b.Y);
        if (yb < from || ya >= end) continue;
        if (op.fill && ya != yb) {
          const std::int32_t lo = std::max(ya, from);
          const std::int32_t hi = std::min(yb, end);
          if (lo < hi) {
            ++x_counts[static_cast<std::size_t>(lo - from)];
            --x_counts[static_cast<std::size_t>(hi - from)];
            total_x += static_cast<std::size_t>(hi - lo);
          }
        }
        std::int64_t r0, r1;
        if (LineRowsInside(a, b, box, r0, r1)) {
          ++run_counts[static_cast<std::size_t>(r0 - from)];
          --run_counts[static_cast<std::size_t>(r1 + 1 - from)];
          total_runs += static_cast<std::size_t>(r1 - r0 + 1);
        }
      }
      if (total_x + total_runs <= share || end - from == 1) break;
      end = from + (end - from) / 2;
    }

    // Differences to counts to the first slot of each row.
    const auto n = static_cast<std::size_t>(end - from);
    std::size_t xs_at = 0;
    std::size_t runs_at = 0;
    std::size_t x_run = 0;
    std::size_t r_run = 0;
    for (std::size_t r = 0; r < n; ++r) {
      x_run += x_counts[r];
      r_run += run_counts[r];
      x_counts[r] = xs_at;
      run_counts[r] = runs_at;
      xs_at += x_run;
      runs_at += r_run;
    }
    st.xs.resize(total_x);
    st.runs.resize(total_runs);
    Crossing* xs = st.xs.data();
    RunPiece* runs = st.runs.data();
    const ClipBox box{0, from, width, end};
    for (std::uint32_t k = 0; k < op.count; ++k) {
      const Point a = pts[k];
      const Point b = edge_end(k);
      if (std::max(a.Y, b.Y) < from || std::min(a.Y, b.Y) >= end) continue;
      if (op.fill && a.Y != b.Y) {
        const std::int32_t top = std::max(std::min(a.Y, b.Y), from);
        const std::int32_t stop = std::min(std::max(a.Y, b.Y), end);
        if (top < stop) {
          ActiveEdge e = StartEdge(a, b, top);
          for (std::int32_t y = top;;) {
            xs[x_counts[static_cast<std::size_t>(y - from)]++] = Crossing{
                y, static_cast<std::int32_t>(std::clamp<std::int64_t>(e.x, -1, width + 1))};
            if (++y == stop) break;
            Step(e);
          }
        }
      }
      auto place = [&](std::int64_t y, std::int64_t x0, std::int64_t x1) {
        runs[run_counts[static_cast<std::size_t>(y - from)]++] =
            RunPiece{static_cast<std::int32_t>(y), static_cast<std::int32_t>(x0),
                     static_cast<std::int32_t>(x1)};
      };
      ForEachLineRun(a.X, a.Y, b.X, b.Y, box, place);
    }
    st.next_x = 0;
    st.next_run = 0;
    st.band_end = end;
  };

  auto open_state = [&](std::uint32_t i) -> std::uint32_t {
    std::uint32_t s;
    if (!free_states.empty()) {
      s = free_states.back();
      free_states.pop_back();
    } else {
      s = static_cast<std::uint32_t>(states.size());
      states.emplace_back();
    }
    State& st = states[s];
    st.op = i;
    st.band_end = ops_[i].top;  // loaded when its first row is painted
    st.xs.clear();
    st.runs.clear();
    st.next_x = st.next_run = 0;
    return s;
  };

  // This row's fill crossings of a polygon, sorted: they come next in its list (hidden rows
  // skip theirs). The band is loaded when the row is past it.
  auto row_crossings = [&](State& st, std::int32_t y) -> std::size_t {
    if (y >= st.band_end) load_band(st, y);
    Crossing* xs = st.xs.data() + st.next_x;
    std::size_t nx = 0;
    while (st.next_x + nx < st.xs.size() && xs[nx].row == y) ++nx;
    if (nx >= 2) SortCrossings(xs, xs + nx);
    return nx;
  };

  PixelPattern brush;
  PixelPattern pen;

  // Each row is painted in place, operation over operation in order: a row is some kilobytes,
  // so after its first write the overdraw stays in the cache.

  // What began above the range and goes on into it.
  for (std::uint32_t i = 0; i < ops_.size(); ++i)
    if (ops_[i].top < row_from && ops_[i].bottom > row_from) active.push_back(open_state(i));

  for (std::int32_t y = row_from; y < row_to; ++y) {
    const auto row = static_cast<std::size_t>(y);
    // Drop the finished operations, merge in those starting here.
    std::size_t kept = 0;
    for (const std::uint32_t s : active) {
      if (ops_[states[s].op].bottom <= y)
        free_states.push_back(s);
      else
        active[kept++] = s;
    }
    active.resize(kept);
    if (start_offsets[row] != start_offsets[row + 1]) {
      merged.clear();
      auto a = active.begin();
      for (std::size_t k = start_offsets[row]; k < start_offsets[row + 1]; ++k) {
        const std::uint32_t i = start_items[k];
        while (a != active.end() && states[*a].op < i) merged.push_back(*a++);
        merged.push_back(open_state(i));
      }
      merged.insert(merged.end(), a, active.end());
      active.swap(merged);
    }
    if (active.empty()) continue;

    // Operations before the last one that fills the whole row cannot show; when there is
    // none, the row starts from what the bitmap holds.
    std::size_t visible = active.size();
    for (std::size_t k = active.size(); k-- > 0;) {
      const Op& op = ops_[states[active[k]].op];
      if (!op.is_polygon && op.left == 0 && op.right == width) {
        visible = k;
        break;
      }
    }
    std::uint8_t* const line = target_.Row(y);
    if (visible == active.size()) visible = 0;

    for (std::size_t k = visible; k < active.size(); ++k) {
      State& st = states[active[k]];
      const Op& op = ops_[st.op];
      if (!op.is_polygon) {
        if (brush.color() != op.brush) brush.Set(op.brush);
        const bool under_fill =
            k + 1 < active.size() && ops_[states[active[k + 1]].op].fill;
        if (!under_fill) {
          brush.Fill(line, op.left, op.right);
          continue;
        }
        // A rectangle right under a filled polygon (the background under the outermost
        // polygon): only what the polygon's fill leaves open can show.
        State& above = states[active[k + 1]];
        const std::size_t nx = row_crossings(above, y);
        const Crossing* xs = above.xs.data() + above.next_x;
        std::int64_t open = op.left;
        for (std::size_t j = 0; j + 1 < nx; j += 2) {
          brush.Fill(line, open, std::clamp<std::int64_t>(xs[j].x, open, op.right));
          open = std::max(open, std::clamp<std::int64_t>(xs[j + 1].x, 0, op.right));
        }
        brush.Fill(line, open, op.right);
        continue;
      }
      const std::size_t nx = row_crossings(st, y);
      Crossing* xs = st.xs.data() + st.next_x;
      st.next_x += nx;
      const RunPiece* runs = st.runs.data() + st.next_run;
      std::size_t nr = 0;
      while (st.next_run + nr < st.runs.size() && runs[nr].row == y) ++nr;
      st.next_run += nr;

      if (nx >= 2) {
        if (brush.color() != op.brush) brush.Set(op.brush);
        for (std::size_t j = 0; j + 1 < nx; j += 2)
          brush.Fill(line, std::clamp<std::int64_t>(xs[j].x, 0, width),
                     std::clamp<std::int64_t>(xs[j + 1].x, 0, width));
      }
      // The outline on top of its own fill.
      if (nr > 0) {
        if (pen.color() != op.pen) pen.Set(op.pen);
        for (std::size_t j = 0; j < nr; ++j) pen.Fill(line, runs[j].x0, runs[j].x1);
      }
    }
    // Hidden polygons still use up this row's pieces.
    for (std::size_t k = 0; k < visible; ++k) {
      State& st = states[active[k]];
      const Op& op = ops_[st.op];
      if (!op.is_polygon || y >= st.band_end) continue;
      while (st.next_x < st.xs.size() && st.xs[st.next_x].row == y) ++st.next_x;
      while (st.next_run < st.runs.size() && st.runs[st.next_run].row == y) ++st.next_run;
    }
  }
}

}  // namespace velmora
