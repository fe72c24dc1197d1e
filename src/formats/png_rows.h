// A map row in a PNG's pixel bytes, and the Up filter.
#pragma once

#include <cstddef>
#include <cstdint>

#include "formats/png_encoder.h"
#include "png_palette.h"
#include "row_runs.h"

namespace velmora::png {

// The bytes of one row of that many pixels, without the filter byte.
std::size_t RowBytes(PngPixels pixels, std::int32_t width);

// Which palette indices packed rows used (bit i for index i), and whether a row held a colour
// the palette lacks (packed as index 0): what a palette chosen before the rows were seen is
// checked against.
struct ColorUse {
  std::uint32_t Seen = 0;
  bool Foreign = false;
};

// Writes the row of blue, green, red pixels as the format stores it: palette indices, two a
// byte with the left pixel in the high half, or red, green, blue. The unused low half of an odd
// width's last byte is zero. use: for 4 bits a pixel, the indices the row used are added.
void PackRow(PngPixels pixels, const std::uint8_t* bgr, std::int32_t width,
             const ColorTable& indices, std::uint8_t* out, ColorUse* use = nullptr);

// The same, at 4 bits a pixel, from a row of one-byte palette indices: an index of 16 or more is
// foreign. Of the indices in `wanted` (bit i for index i), those the row holds are added to use.
void PackIndexRow(const std::uint8_t* indices, std::int32_t width, std::uint32_t wanted,
                  std::uint8_t* out, ColorUse& use);

// The same for an indexed format from the row's runs, which a colour scan kept.
void PackRowFromRuns(PngPixels pixels, const StripRuns& runs, std::size_t row,
                     const ColorTable& indices, std::uint8_t* out);

// The filtered row: the filter type Up, then each byte less the byte above it (the row above
// the first row is zeros).
constexpr std::uint8_t kFilterUp = 2;
inline void FilterUp(const std::uint8_t* row, const std::uint8_t* above, std::size_t n,
                     std::uint8_t* out) {
  out[0] = kFilterUp;
  for (std::size_t i = 0; i < n; ++i) out[1 + i] = static_cast<std::uint8_t>(row[i] - above[i]);
}

}  // namespace velmora::png
