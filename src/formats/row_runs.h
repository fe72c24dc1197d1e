// Runs of equal pixels in a bitmap row of blue, green, red bytes. A map's rows are long runs of
// few colours, so the PNG encoder looks at a row run by run, not pixel by pixel.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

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
  const std::uint64_t w0 = k | k << 24 | k << 48;                 // B G R B G R B G
  const std::uint64_t w1 = k >> 16 | k << 8 | k << 32 | k << 56;  // R B G R B G R B
  const std::uint64_t w2 = k >> 8 | k << 16 | k << 40;            // G R B G R B G R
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

// The runs of a strip's rows as one scan of the bitmap met them, so that the rows are packed
// from these and the bitmap, larger than a core's cache, is read once rather than twice. A map
// holds a few dozen runs a row; a strip of more (noise) is not kept, and its rows are read again.
struct StripRuns {
  std::vector<std::uint32_t> Ends;  // the x after each run, row by row
  std::vector<std::uint32_t> Keys;
  std::vector<std::size_t> RowFirst;  // each row's first run; one more entry ends the last row
  bool Kept = false;                  // every row of the strip is here

  // Empty, keeping the memory, to hold at most `most` runs.
  void Start(std::size_t most) {
    Ends.clear();
    Keys.clear();
    RowFirst.clear();
    most_ = most;
    Kept = true;
  }
  void BeginRow() {
    if (Kept) RowFirst.push_back(Ends.size());
  }
  void Add(std::uint32_t key, std::size_t end) {
    if (!Kept) return;
    if (Ends.size() == most_) {
      Kept = false;
      return;
    }
    Ends.push_back(static_cast<std::uint32_t>(end));
    Keys.push_back(key);
  }
  void EndStrip() {
    if (Kept) RowFirst.push_back(Ends.size());
  }

  // Calls visit(key, first, end) for each run of the strip's row `row` (counted from the strip's
  // first), as ForEachRun does over the bitmap's row.
  template <typename Visit>
  void ForEachRunOf(std::size_t row, Visit&& visit) const {
    std::size_t x = 0;
    for (std::size_t r = RowFirst[row]; r < RowFirst[row + 1]; ++r) {
      visit(Keys[r], x, static_cast<std::size_t>(Ends[r]));
      x = Ends[r];
    }
  }

 private:
  std::size_t most_ = 0;
};

}  // namespace velmora::png
