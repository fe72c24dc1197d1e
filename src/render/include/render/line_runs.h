// The one rasteriser of 1-pixel lines, shared by every canvas so that a line is the same pixels
// however it is painted. A line from (x0, y0) to (x1, y1) takes one pixel per step along its
// major axis, starting at (x0, y0) and stopping before the end point. At step i the minor
// offset is round(i * minor / major); where the exact line passes exactly half-way between two
// pixels, the one nearer the end point is taken. Exact diagonals and axis lines have no such
// ties.
#pragma once

#include <cstdint>
#include <utility>

namespace velmora {

// The pixels a drawing may touch: columns Left..Right-1, rows Top..Bottom-1.
struct ClipBox {
  std::int64_t Left = 0;
  std::int64_t Top = 0;
  std::int64_t Right = 0;
  std::int64_t Bottom = 0;
};

namespace line_detail {

// Minor offset at step i of a line with the given major and minor lengths (minor <= major,
// i < major): round(i * minor / major), halves up. i * minor < major^2 < 2^64.
inline std::uint64_t MinorAt(std::uint64_t i, std::uint64_t major, std::uint64_t minor) {
  const std::uint64_t p = i * minor;
  const std::uint64_t q = p / major;
  const std::uint64_t r = p % major;
  return q + (2 * r >= major ? 1 : 0);
}

// The first step i in [0, major] whose minor offset is at least k (major when none is).
inline std::uint64_t FirstStepReaching(std::uint64_t k, std::uint64_t major, std::uint64_t minor) {
  std::uint64_t lo = 0;
  std::uint64_t hi = major;
  while (lo < hi) {
    const std::uint64_t mid = lo + (hi - lo) / 2;
    if (MinorAt(mid, major, minor) >= k)
      hi = mid;
    else
      lo = mid + 1;
  }
  return lo;
}

// Steps [from, to) of the line whose major coordinate lies in [lo, hi), for a line starting at
// `start` and moving by `dir` (+1 or -1) per step.
inline void ClipMajor(std::int64_t start, int dir, std::int64_t lo, std::int64_t hi,
                      std::int64_t& from, std::int64_t& to) {
  std::int64_t a;
  std::int64_t b;
  if (dir > 0) {
    a = lo - start;
    b = hi - start;
  } else {
    a = start - hi + 1;
    b = start - lo + 1;
  }
  if (a > from) from = a;
  if (b < to) to = b;
}

// Minor offsets [klo, khi] that keep the minor coordinate in [lo, hi), for a line starting at
// `start` and moving by `dir` along the minor axis.
inline void ClipMinor(std::int64_t start, int dir, std::int64_t lo, std::int64_t hi,
                      std::int64_t& klo, std::int64_t& khi) {
  if (dir >= 0) {
    klo = lo - start;
    khi = hi - 1 - start;
  } else {
    klo = start - (hi - 1);
    khi = start - lo;
  }
}

}  // namespace line_detail

// The line from (x0, y0) to (x1, y1) as steps along its major axis.
struct LineSteps {
  std::int64_t x0 = 0;
  std::int64_t y0 = 0;
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  int sx = 1;
  int sy = 1;
  bool x_major = true;
  // The steps [from, to) whose pixels lie in the clip box; empty when from >= to.
  std::int64_t from = 0;
  std::int64_t to = 0;

  std::int64_t MinorAt(std::uint64_t i) const {
    return static_cast<std::int64_t>(line_detail::MinorAt(i, major, minor));
  }
};

// The steps of a line that fall inside the clip box. Work is bounded by a few divisions and
// two binary searches, whatever the line's length.
inline LineSteps ClipLine(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                          const ClipBox& clip) {
  using line_detail::FirstStepReaching;
  LineSteps l;
  l.x0 = x0;
  l.y0 = y0;
  const std::int64_t dx = static_cast<std::int64_t>(x1) - x0;
  const std::int64_t dy = static_cast<std::int64_t>(y1) - y0;
  const std::uint64_t ax = static_cast<std::uint64_t>(dx < 0 ? -dx : dx);
  const std::uint64_t ay = static_cast<std::uint64_t>(dy < 0 ? -dy : dy);
  l.sx = dx < 0 ? -1 : 1;
  l.sy = dy < 0 ? -1 : 1;
  l.x_major = ax >= ay;
  l.major = l.x_major ? ax : ay;
  l.minor = l.x_major ? ay : ax;
  if (l.major == 0 || clip.Left >= clip.Right || clip.Top >= clip.Bottom) return l;
  if (x0 >= clip.Left && x0 < clip.Right && y0 >= clip.Top && y0 < clip.Bottom && x1 >= clip.Left &&
      x1 < clip.Right && y1 >= clip.Top && y1 < clip.Bottom) {
    l.to = static_cast<std::int64_t>(l.major);  // the box is convex: every pixel is inside
    return l;
  }

  // Steps whose major coordinate is inside the box.
  l.to = static_cast<std::int64_t>(l.major);
  if (l.x_major)
    line_detail::ClipMajor(x0, l.sx, clip.Left, clip.Right, l.from, l.to);
  else
    line_detail::ClipMajor(y0, l.sy, clip.Top, clip.Bottom, l.from, l.to);
  if (l.from >= l.to) return l;

  // Steps whose minor coordinate is inside the box: the minor offset grows with the step.
  std::int64_t klo;
  std::int64_t khi;
  if (l.x_major)
    line_detail::ClipMinor(y0, l.sy, clip.Top, clip.Bottom, klo, khi);
  else
    line_detail::ClipMinor(x0, l.sx, clip.Left, clip.Right, klo, khi);
  if (khi < 0 || klo > static_cast<std::int64_t>(l.minor)) {
    l.to = l.from;
    return l;
  }
  if (klo > 0) {
    const auto s = static_cast<std::int64_t>(
        FirstStepReaching(static_cast<std::uint64_t>(klo), l.major, l.minor));
    if (s > l.from) l.from = s;
  }
  if (khi < static_cast<std::int64_t>(l.minor)) {
    const auto s = static_cast<std::int64_t>(
        FirstStepReaching(static_cast<std::uint64_t>(khi) + 1, l.major, l.minor));
    if (s < l.to) l.to = s;
  }
  return l;
}

// Calls emit(y, xa, xb) for the pixels of the line in the clip box, as runs of columns
// xa..xb-1 on row y, in the order the line passes them (a run per row for a line that is
// mostly horizontal, a single pixel per row otherwise). Work is bounded by the clip box, not
// by the line's length.
template <class Emit>
void ForEachLineRun(const LineSteps& l, Emit&& emit) {
  if (l.from >= l.to) return;
  const std::int64_t x0 = l.x0;
  const std::int64_t y0 = l.y0;
  const std::uint64_t major = l.major;
  const std::uint64_t minor = l.minor;
  const int sx = l.sx;
  const int sy = l.sy;

  // Walk the steps keeping i * minor = q * major + r.
  const std::uint64_t first = static_cast<std::uint64_t>(l.from);
  std::uint64_t q = 0;
  std::uint64_t r = 0;
  if (first != 0) {  // a clipped start; most lines start at their first pixel
    q = first * minor / major;
    r = first * minor % major;
  }
  const std::int64_t count = l.to - l.from;
  if (l.x_major) {
    std::int64_t x = x0 + sx * l.from;
    std::int64_t k = static_cast<std::int64_t>(q + (2 * r >= major ? 1 : 0));
    std::int64_t run_start = x;
    std::int64_t run_k = k;
    for (std::int64_t n = 0; n < count; ++n) {
      if (k != run_k) {
        const std::int64_t y = y0 + sy * run_k;
        if (sx > 0)
          emit(y, run_start, x);
        else
          emit(y, x + 1, run_start + 1);
        run_start = x;
        run_k = k;
      }
      x += sx;
      r += minor;
      if (r >= major) {
        r -= major;
        ++q;
      }
      k = static_cast<std::int64_t>(q + (2 * r >= major ? 1 : 0));
    }
    const std::int64_t y = y0 + sy * run_k;
    if (sx > 0)
      emit(y, run_start, x);
    else
      emit(y, x + 1, run_start + 1);
  } else {
    std::int64_t y = y0 + sy * l.from;
    for (std::int64_t n = 0; n < count; ++n) {
      const std::int64_t k = static_cast<std::int64_t>(q + (2 * r >= major ? 1 : 0));
      const std::int64_t x = x0 + sx * k;
      emit(y, x, x + 1);
      y += sy;
      r += minor;
      if (r >= major) {
        r -= major;
        ++q;
      }
    }
  }
}

template <class Emit>
void ForEachLineRun(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                    const ClipBox& clip, Emit&& emit) {
  ForEachLineRun(ClipLine(x0, y0, x1, y1, clip), emit);
}

// The rows of the first and last pixel of a clipped line (from < to): the line's pixels lie
// on every row between them and no other.
inline void LineRows(const LineSteps& l, std::int64_t& first, std::int64_t& last) {
  if (!l.x_major) {
    first = l.y0 + l.sy * l.from;
    last = l.y0 + l.sy * (l.to - 1);
  } else {
    const auto end = static_cast<std::uint64_t>(l.to - 1);
    std::int64_t k_end;
    if (end + 1 == l.major && l.minor > 0) {
      // (major - 1) * minor = (minor - 1) * major + (major - minor), without dividing.
      k_end = static_cast<std::int64_t>(l.minor - 1 + (2 * (l.major - l.minor) >= l.major ? 1 : 0));
    } else {
      k_end = l.MinorAt(end);
    }
    first = l.y0 + l.sy * (l.from == 0 ? 0 : l.MinorAt(static_cast<std::uint64_t>(l.from)));
    last = l.y0 + l.sy * k_end;
  }
  if (first > last) std::swap(first, last);
}

}  // namespace velmora
