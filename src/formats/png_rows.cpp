#include "png_rows.h"

#include <bit>
#include <cstring>
#include <utility>

#include "row_runs.h"

namespace velmora::png {

std::size_t RowBytes(PngPixels pixels, std::int32_t width) {
  const auto w = static_cast<std::size_t>(width);
  switch (pixels) {
    case PngPixels::Indexed4: return (w + 1) / 2;
    case PngPixels::Indexed8: return w;
    case PngPixels::Rgb8: break;
  }
  return 3 * w;
}

namespace {

// A run of index v over pixels [x, end), two pixels a byte. A byte whose left pixel starts here
// is written whole, so the right half is zero until the next run fills it.
void PutRun4(std::uint8_t* out, std::size_t x, std::size_t end, std::uint8_t v) {
  if (x & 1) {
    out[x / 2] = static_cast<std::uint8_t>(out[x / 2] | v);
    ++x;
  }
  const std::size_t pairs = (end - x) / 2;
  std::memset(out + x / 2, v * 0x11, pairs);
  x += 2 * pairs;
  if (x < end) out[x / 2] = static_cast<std::uint8_t>(v << 4);
}

// The index of each run's key, remembering the last two keys met as the colour scan does.
class RunIndices {
 public:
  RunIndices(const ColorTable& indices, ColorUse* use) : indices_(indices), use_(use) {}
  std::uint8_t operator()(std::uint32_t key) {
    if (key != last_key_) {
      std::swap(last_key_, before_key_);
      std::swap(last_, before_);
      if (key != last_key_) {
        last_key_ = key;
        last_ = use_ == nullptr ? indices_.IndexOf(key) : Noted(key);
      }
    }
    return last_;
  }

 private:
  // Every key is looked up here once in a row before it is taken from the last two again.
  std::uint8_t Noted(std::uint32_t key) {
    const int i = indices_.Find(key);
    if (i < 0) {
      use_->Foreign = true;
      return 0;
    }
    use_->Seen |= std::uint32_t{1} << (i & 31);
    return static_cast<std::uint8_t>(i);
  }

  const ColorTable& indices_;
  ColorUse* use_;
  std::uint32_t last_key_ = 0xFFFFFFFFu, before_key_ = 0xFFFFFFFFu;
  std::uint8_t last_ = 0, before_ = 0;
};

// Packs the runs that for_each_run visits in an indexed format.
template <typename ForEach>
void PackIndexed(PngPixels pixels, ForEach&& for_each_run, const ColorTable& indices,
                 std::uint8_t* out, ColorUse* use = nullptr) {
  RunIndices index_of(indices, use);
  if (pixels == PngPixels::Indexed4) {
    for_each_run([&](std::uint32_t key, std::size_t x, std::size_t end) {
      PutRun4(out, x, end, index_of(key));
    });
  } else {
    for_each_run([&](std::uint32_t key, std::size_t x, std::size_t end) {
      std::memset(out + x, index_of(key), end - x);
    });
  }
}

}  // namespace

void PackRow(PngPixels pixels, const std::uint8_t* bgr, std::int32_t width,
             const ColorTable& indices, std::uint8_t* out, ColorUse* use) {
  const auto w = static_cast<std::size_t>(width);
  if (pixels != PngPixels::Rgb8) {
    PackIndexed(pixels, [&](auto&& visit) { ForEachRun(bgr, w, visit); }, indices, out,
                pixels == PngPixels::Indexed4 ? use : nullptr);
    return;
  }
  for (std::size_t x = 0; x < w; ++x) {
    out[3 * x] = bgr[3 * x + 2];
    out[3 * x + 1] = bgr[3 * x + 1];
    out[3 * x + 2] = bgr[3 * x];
  }
}

namespace {

// How many of the n bytes from p (n >= 1) equal the first, eight at a time.
std::size_t ByteRunLength(const std::uint8_t* p, std::size_t n) {
  const std::uint64_t w = std::uint64_t{p[0]} * 0x0101010101010101u;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t v;
    std::memcpy(&v, p + i, sizeof v);
    if (const std::uint64_t d = v ^ w; d != 0) return i + static_cast<std::size_t>(std::countr_zero(d) / 8);
  }
  if (i == n) return n;
  if (n >= 8) {
    // The last eight bytes again, overlapping those already matched.
    std::uint64_t v;
    std::memcpy(&v, p + n - 8, sizeof v);
    const std::uint64_t d = v ^ w;
    return d == 0 ? n : n - 8 + static_cast<std::size_t>(std::countr_zero(d) / 8);
  }
  while (i < n && p[i] == p[0]) ++i;
  return i;
}

}  // namespace

void PackIndexRow(const std::uint8_t* indices, std::int32_t width, const std::uint8_t* palette,
                  std::uint8_t* out, ColorUse& use) {
  const auto w = static_cast<std::size_t>(width);
  for (std::size_t x = 0; x < w;) {
    const std::size_t end = x + ByteRunLength(indices + x, w - x);
    std::uint8_t v = palette[indices[x]];
    if (v == 0xFF) {
      use.Foreign = true;
      v = 0;
    }
    use.Seen |= std::uint32_t{1} << (v & 31);
    PutRun4(out, x, end, v);
    x = end;
  }
}

void PackRowFromRuns(PngPixels pixels, const StripRuns& runs, std::size_t row,
                     const ColorTable& indices, std::uint8_t* out) {
  PackIndexed(pixels, [&](auto&& visit) { runs.ForEachRunOf(row, visit); }, indices, out);
}

}  // namespace velmora::png
