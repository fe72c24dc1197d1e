// The one rasteriser of 1-pixel lines, shared by every canvas so that a line is the same pixels
// however it is painted. A line from (x0, y0) to (x1, y1) takes one pixel per step along its
// major axis, starting at (x0, y0) and stopping before the end point. At step i the minor
// offset is round(i * minor / major); where the exact line passes exactly half-way between two
// pixels, the one nearer the end point is taken. Exact diagonals and axis lines have no such
// ties.
#pragma once

#include <cstdint>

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

// Calls emit(y, xa, xb) for the pixels of the line in the clip box, as runs of columns
// xa..xb-1 on row y, in the order the line passes them (a run per row for a line that is
// mostly horizontal, a single pixel per row otherwise). Work is bounded by the clip box, not
// by the line's length.
template <class Emit>
void ForEachLineRun(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                    const ClipBox& clip, Emit&& emit) {
  using line_detail::FirstStepReaching;
  const std::int64_t dx = static_cast<std::int64_t>(x1) - x0;
  const std::int64_t dy = static_cast<std::int64_t>(y1) - y0;
  const std::uint64_t ax = static_cast<std::uint64_t>(dx < 0 ? -dx : dx);
  const std::uint64_t ay = static_cast<std::uint64_t>(dy < 0 ? -dy : dy);
  const int sx = dx < 0 ? -1 : 1;
  const int sy = dy < 0 ? -1 : 1;
  if (clip.Left >= clip.Right || clip.Top >= clip.Bottom) return;

  const bool x_major = ax >= ay;
  const std::uint64_t major = x_major ? ax : ay;
  const std::uint64_t minor = x_major ? ay : ax;
  if (major == 0) return;  // a line to its own start paints nothing

  // Steps whose major coordinate is inside the box.
  std::int64_t from = 0;
  std::int64_t to = static_cast<std::int64_t>(major);
  if (x_major)
    line_detail::ClipMajor(x0, sx, clip.Left, clip.Right, from, to);
  else
    line_detail::ClipMajor(y0, sy, clip.Top, clip.Bottom, from, to);
  if (from >= to) return;

  // Steps whose minor coordinate is inside the box: the minor offset grows with the step.
  std::int64_t klo;
  std::int64_t khi;
  if (x_major)
    line_detail::ClipMinor(y0, sy, clip.Top, clip.Bottom, klo, khi);
  else
    line_detail::ClipMinor(x0, sx, clip.Left, clip.Right, klo, khi);
  if (khi < 0 || klo > static_cast<std::int64_t>(minor)) return;
  if (klo > 0) {
    const auto s = static_cast<std::int64_t>(FirstStepReaching(static_cast<std::uint64_t>(klo),
                                                                major, minor));
    if (s > from) from = s;
  }
  if (khi < static_cast<std::int64_t>(minor)) {
    const auto s = static_cast<std::int64_t>(
        FirstStepReaching(static_cast<std::uint64_t>(khi) + 1, major, minor));
    if (s < to) to = s;
  }
  if (from >= to) return;

  // Walk the steps keeping i * minor = q * major + r.
  const std::uint64_t first = static_cast<std::uint64_t>(from);
  std::uint64_t q = first * minor / major;
  std::uint64_t r = first * minor % major;
  const std::int64_t count = to - from;
  if (x_major) {
    std::int64_t x = x0 + sx * from;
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
    std::int64_t y = y0 + sy * from;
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

}  // namespace velmora
