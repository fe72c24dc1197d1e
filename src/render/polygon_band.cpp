#include "polygon_band.h"

#include <utility>

#include "render/line_runs.h"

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

// Sorts a row's crossings by X. Crossings of one row that have the same X are the same, so
// any sort gives the same sequence. counts: scratch for a counting sort over the crossings'
// range [-1, width + 1], which a row of very many crossings (a wild outline) takes in time
// linear in their number.
void SortCrossings(Crossing* first, Crossing* last, std::int64_t width,
                   std::vector<std::uint32_t>& counts) {
  const auto n = static_cast<std::size_t>(last - first);
  const auto values = static_cast<std::size_t>(width) + 3;
  if (n > 64 && values <= 2 * n) {
    counts.assign(values, 0);
    for (const Crossing* c = first; c < last; ++c) ++counts[static_cast<std::size_t>(c->x + 1)];
    const std::int32_t row = first->row;
    Crossing* out = first;
    for (std::size_t v = 0; v < values; ++v)
      for (std::uint32_t k = counts[v]; k > 0; --k)
        *out++ = Crossing{row, static_cast<std::int32_t>(v) - 1};
    return;
  }
  if (n > 16) {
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
bool LineRowsInside(Point a, Point b, const ClipBox& box, std::int64_t& first, std::int64_t& last) {
  const bool inside = a.X >= box.Left && a.X < box.Right && b.X >= box.Left && b.X < box.Right &&
                      a.Y >= box.Top && a.Y < box.Bottom && b.Y >= box.Top && b.Y < box.Bottom;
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

// Edge k of a polygon runs from point k to the next one, the last back to the first.
Point EdgeEnd(const BatchOp& op, const Point* points, std::uint32_t k) {
  return points[k + 1 == op.count ? 0 : k + 1];
}

}  // namespace

void PolygonBand::Reset(std::int32_t top) {
  end_ = top;
  xs_.clear();
  runs_.clear();
  next_x_ = next_run_ = 0;
}

void PolygonBand::Load(const BatchOp& op, const Point* points, std::int32_t from,
                       std::int32_t row_to, std::int64_t width, std::size_t share,
                       BandCounts& counts) {
  std::size_t total_x = 0;
  std::size_t total_runs = 0;
  const std::int32_t end =
      CountPieces(op, points, from, row_to, width, share, counts, total_x, total_runs);

  // Differences to counts to the first slot of each row.
  const auto n = static_cast<std::size_t>(end - from);
  std::size_t xs_at = 0;
  std::size_t runs_at = 0;
  std::size_t x_run = 0;
  std::size_t r_run = 0;
  for (std::size_t r = 0; r < n; ++r) {
    x_run += counts.crossings[r];
    r_run += counts.runs[r];
    counts.crossings[r] = xs_at;
    counts.runs[r] = runs_at;
    xs_at += x_run;
    runs_at += r_run;
  }
  xs_.resize(total_x);
  runs_.resize(total_runs);
  end_ = end;
  width_ = width;
  PlacePieces(op, points, from, width, counts);
  next_x_ = 0;
  next_run_ = 0;
}

// Per row of the band: crossings in counts.crossings, outline pieces in counts.runs, as
// differences. They are counted once for every row left, and the band is the longest run of
// rows from `from` whose pieces fit the share. A line clipped at the band's bottom paints
// exactly its pixels above that bottom, so the first rows' counts are those of the band alone.
std::int32_t PolygonBand::CountPieces(const BatchOp& op, const Point* points, std::int32_t from,
                                      std::int32_t row_to, std::int64_t width, std::size_t share,
                                      BandCounts& counts, std::size_t& total_x,
                                      std::size_t& total_runs) {
  const std::int32_t last = std::min(op.bottom, row_to);
  const auto n = static_cast<std::size_t>(last - from);
  counts.crossings.assign(n + 1, 0);
  counts.runs.assign(n + 1, 0);
  const ClipBox box{0, from, width, last};
  for (std::uint32_t k = 0; k < op.count; ++k) {
    const Point a = points[k];
    const Point b = EdgeEnd(op, points, k);
    const std::int32_t ya = std::min(a.Y, b.Y);
    const std::int32_t yb = std::max(a.Y, b.Y);
    if (yb < from || ya >= last) continue;
    if (op.fill && ya != yb) {
      const std::int32_t lo = std::max(ya, from);
      const std::int32_t hi = std::min(yb, last);
      if (lo < hi) {
        ++counts.crossings[static_cast<std::size_t>(lo - from)];
        --counts.crossings[static_cast<std::size_t>(hi - from)];
      }
    }
    std::int64_t r0, r1;
    if (LineRowsInside(a, b, box, r0, r1)) {
      ++counts.runs[static_cast<std::size_t>(r0 - from)];
      --counts.runs[static_cast<std::size_t>(r1 + 1 - from)];
    }
  }
  total_x = total_runs = 0;
  std::size_t x_run = 0;
  std::size_t r_run = 0;
  for (std::size_t r = 0; r < n; ++r) {
    x_run += counts.crossings[r];
    r_run += counts.runs[r];
    if (r > 0 && total_x + total_runs + x_run + r_run > share)
      return from + static_cast<std::int32_t>(r);
    total_x += x_run;
    total_runs += r_run;
  }
  return last;
}

// Writes each piece straight into its place: counts hold each row's next free slot.
void PolygonBand::PlacePieces(const BatchOp& op, const Point* points, std::int32_t from,
                              std::int64_t width, BandCounts& counts) {
  Crossing* xs = xs_.data();
  RunPiece* runs = runs_.data();
  const ClipBox box{0, from, width, end_};
  for (std::uint32_t k = 0; k < op.count; ++k) {
    const Point a = points[k];
    const Point b = EdgeEnd(op, points, k);
    if (std::max(a.Y, b.Y) < from || std::min(a.Y, b.Y) >= end_) continue;
    if (op.fill && a.Y != b.Y) {
      const std::int32_t top = std::max(std::min(a.Y, b.Y), from);
      const std::int32_t stop = std::min(std::max(a.Y, b.Y), end_);
      if (top < stop) {
        ActiveEdge e = StartEdge(a, b, top);
        for (std::int32_t y = top;;) {
          xs[counts.crossings[static_cast<std::size_t>(y - from)]++] =
              Crossing{y, static_cast<std::int32_t>(std::clamp<std::int64_t>(e.x, -1, width + 1))};
          if (++y == stop) break;
          Step(e);
        }
      }
    }
    ForEachLineRun(a.X, a.Y, b.X, b.Y, box, [&](std::int64_t y, std::int64_t x0, std::int64_t x1) {
      runs[counts.runs[static_cast<std::size_t>(y - from)]++] =
          RunPiece{static_cast<std::int32_t>(y), static_cast<std::int32_t>(x0),
                   static_cast<std::int32_t>(x1)};
    });
  }
}

std::size_t PolygonBand::SortedCrossings(std::int32_t y, Crossing*& first) {
  first = xs_.data() + next_x_;
  std::size_t n = 0;
  while (next_x_ + n < xs_.size() && first[n].row == y) ++n;
  if (n >= 2) SortCrossings(first, first + n, width_, sort_counts_);
  return n;
}

}  // namespace velmora
