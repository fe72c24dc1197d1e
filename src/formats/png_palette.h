// The colours of a map and the palette a PNG stores them in.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "colours/map_colors.h"
#include "png_row_source.h"
#include "render/bitmap.h"
#include "row_runs.h"

namespace velmora::png {

// Up to kMaxColors distinct pixel keys (see KeyAt), each with a palette index: a small
// open-addressed table, so that a lookup per run costs a multiply and a compare or two.
class ColorTable {
 public:
  static constexpr std::size_t kMaxColors = 256;

  ColorTable() { Clear(); }
  void Clear();

  // Adds the key with the next index. False, with nothing added, when the key is new and the
  // table is full.
  bool Add(std::uint32_t key);
  // The index of a key added before; 0 for one never added.
  std::uint8_t IndexOf(std::uint32_t key) const {
    for (std::size_t s = Slot(key);; s = (s + 1) & (kSlots - 1)) {
      if (keys_[s] == key) return indices_[s];
      if (keys_[s] == kEmpty) return 0;
    }
  }
  // The index of a key added before; -1 for one never added.
  int Find(std::uint32_t key) const {
    for (std::size_t s = Slot(key);; s = (s + 1) & (kSlots - 1)) {
      if (keys_[s] == key) return indices_[s];
      if (keys_[s] == kEmpty) return -1;
    }
  }
  std::size_t Size() const { return size_; }
  // The keys in the order they were added.
  const std::vector<std::uint32_t>& Keys() const { return order_; }

 private:
  static constexpr std::size_t kSlots = 1024;           // at most a quarter full
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;  // no key: keys have 24 bits
  static std::size_t Slot(std::uint32_t key) { return (key * 0x9E3779B1u) >> 22; }

  std::array<std::uint32_t, kSlots> keys_;
  std::array<std::uint8_t, kSlots> indices_;
  std::vector<std::uint32_t> order_;
  std::size_t size_ = 0;
};

// Adds the colours of rows [first, end) to the table and keeps their runs in `runs` (as far
// as it takes them). False when they do not all fit.
bool CollectColors(RowReader& rows, std::int32_t width, std::int32_t first, std::int32_t end,
                   ColorTable& colors, StripRuns& runs);

// The palette of the colours found, ordered by their 0x00BBGGRR value, and a table giving each
// its index. The order depends only on which colours the map shows, not on where they are, how
// it was drawn or how its rows were split, so the same pixels always make the same file.
struct Palette {
  std::vector<Color> Colors;
  ColorTable Indices;
};
// False when the tables hold more than ColorTable::kMaxColors colours between them.
bool MakePalette(const std::vector<const ColorTable*>& found, Palette& palette);

// A pixel key as the core's colour, and back.
inline Color ColorOfKey(std::uint32_t key) {
  return MakeColor(static_cast<std::uint8_t>(key >> 16), static_cast<std::uint8_t>(key >> 8),
                   static_cast<std::uint8_t>(key));
}
inline std::uint32_t KeyOfColor(Color c) {
  return static_cast<std::uint32_t>(BlueOf(c)) | static_cast<std::uint32_t>(GreenOf(c)) << 8 |
         static_cast<std::uint32_t>(RedOf(c)) << 16;
}

}  // namespace velmora::png
