/*
 * Gathers the distinct colours of a map's rows and makes one sorted palette of them. CollectColors
 * fills a table and records the strip's runs in the same pass; MakePalette merges the tables, so
 * the order in which colours were found does not affect the result.
 */
#include "png_palette.h"

#include <algorithm>

#include "row_runs.h"

namespace velmora::png {

void ColorTable::Clear() {
  keys_.fill(kEmpty);
  order_.clear();
  size_ = 0;
}

bool ColorTable::Add(std::uint32_t key) {
  std::size_t s = Slot(key);
  for (; keys_[s] != kEmpty; s = (s + 1) & (kSlots - 1))
    if (keys_[s] == key) return true;
  // Only a new colour is refused by a full table; one already present has returned true above.
  if (size_ == kMaxColors) return false;
  keys_[s] = key;
  indices_[s] = static_cast<std::uint8_t>(size_);
  order_.push_back(key);
  ++size_;
  return true;
}

bool CollectColors(RowReader& rows, std::int32_t width, std::int32_t first, std::int32_t end,
                   ColorTable& colors, StripRuns& runs) {
  const auto w = static_cast<std::size_t>(width);
  // A map's row mostly alternates between two colours (sky and ground, an outline), so a run
  // of either of the last two colours seen skips the table.
  std::uint32_t last = 0xFFFFFFFFu, before = 0xFFFFFFFFu;
  bool fits = true;
  for (std::int32_t y = first; y < end && fits; ++y) {
    runs.BeginRow();
    ForEachRun(rows.Row(y), w, [&](std::uint32_t key, std::size_t, std::size_t run_end) {
      runs.Add(key, run_end);
      // The rest of the row still arrives after a refusal; testing fits keeps a later known colour
      // from setting it back to true.
      if (key == last || !fits) return;
      if (key != before) fits = colors.Add(key);
      before = last;
      last = key;
    });
  }
  runs.EndStrip();
  return fits;
}

bool MakePalette(const std::vector<const ColorTable*>& found, Palette& palette) {
  palette.Colors.clear();
  for (const ColorTable* table : found)
    for (const std::uint32_t key : table->Keys()) palette.Colors.push_back(ColorOfKey(key));
  std::sort(palette.Colors.begin(), palette.Colors.end());
  // Tables may share colours: two of 200 with 150 in common leave 250, which still fit.
  palette.Colors.erase(std::unique(palette.Colors.begin(), palette.Colors.end()),
                       palette.Colors.end());
  palette.Indices.Clear();
  if (palette.Colors.size() > ColorTable::kMaxColors) return false;
  // Add numbers keys as they come, so each index is the colour's place in the sorted palette.
  for (const Color c : palette.Colors) palette.Indices.Add(KeyOfColor(c));
  return true;
}

}  // namespace velmora::png
