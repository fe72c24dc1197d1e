#include "png_rows.h"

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

}  // namespace

void PackRow(PngPixels pixels, const std::uint8_t* bgr, std::int32_t width,
             const ColorTable& indices, std::uint8_t* out) {
  const auto w = static_cast<std::size_t>(width);
  // The index of the last two colours met, as the colour scan keeps them.
  std::uint32_t last_key = 0xFFFFFFFFu, before_key = 0xFFFFFFFFu;
  std::uint8_t last = 0, before = 0;
  const auto index_of = [&](std::uint32_t key) {
    if (key != last_key) {
      std::swap(last_key, before_key);
      std::swap(last, before);
      if (key != last_key) {
        last_key = key;
        last = indices.IndexOf(key);
      }
    }
    return last;
  };
  switch (pixels) {
    case PngPixels::Indexed4:
      ForEachRun(bgr, w, [&](std::uint32_t key, std::size_t x, std::size_t end) {
        PutRun4(out, x, end, index_of(key));
      });
      return;
    case PngPixels::Indexed8:
      ForEachRun(bgr, w, [&](std::uint32_t key, std::size_t x, std::size_t end) {
        std::memset(out + x, index_of(key), end - x);
      });
      return;
    case PngPixels::Rgb8:
      for (std::size_t x = 0; x < w; ++x) {
        out[3 * x] = bgr[3 * x + 2];
        out[3 * x + 1] = bgr[3 * x + 1];
        out[3 * x + 2] = bgr[3 * x];
      }
      return;
  }
}

}  // namespace velmora::png
