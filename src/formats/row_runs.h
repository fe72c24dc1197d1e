// Runs of equal pixels in a bitmap row of blue, green, red bytes. A map's rows are long runs of
// few colours, so the PNG encoder looks at a row run by run, not pixel by pixel.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace velmora::png {

// A pixel's three bytes as one key, 0x00RRGGBB (the bytes in memory order, blue lowest).
inline std::uint32_t KeyAt(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16;
}

inline std::uint64_t Load64(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// How many of the n pixels from p (n >= 1) equal the first. Eight pixels are 24 bytes, three
// 64-bit words, and a run of one colour repeats the same three words; the first byte that
// differs from them ends the run.
inline std::size_t RunLength(const std::uint8_t* p, std::size_t n) {
  const std::uint64_t k = KeyAt(p);
  const std::uint64_t w0 = k | k << 24 | k << 48;              // B G R B G R B G
  const std::uint64_t w1 = k >> 16 | k << 8 | k << 32 | k << 56;  // R B G R B G R B
  const std::uint64_t w2 = k >> 8 | k << 16 | k << 40;         // G R B G R B G R
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const std::uint8_t* q = p + 3 * i;
    std::uint64_t d = Load64(q) ^ w0;
    if (d != 0) return i + static_cast<std::size_t>(std::countr_zero(d) / 8) / 3;
    d = Load64(q + 8) ^ w1;
    if (d != 0) return i + static_cast<std::size_t>(8 + std::countr_zero(d) / 8) / 3;
    d = Load64(q + 16) ^ w2;
    if (d != 0) return i + static_cast<std::size_t>(16 + std::countr_zero(d) / 8) / 3;
  }
  while (i < n && KeyAt(p + 3 * i) == k) ++i;
  return i;
}

// Calls visit(key, first, end) for each run of equal pixels of a row, left to right.
template <typename Visit>
void ForEachRun(const std::uint8_t* row, std::size_t width, Visit&& visit) {
  std::size_t x = 0;
  while (x < width) {
    const std::size_t end = x + RunLength(row + 3 * x, width - x);
    visit(KeyAt(row + 3 * x), x, end);
    x = end;
  }
}

}  // namespace velmora::png
