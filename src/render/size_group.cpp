#include "render/size_group.h"

#include <optional>

namespace velmora {

void EnterSize(SizeGroup& sizes, SizeField field, std::string_view text, double level_width,
               double level_height, const ScaleWarning& warn) {
  const double extent = field == SizeField::Width ? level_width : level_height;
  std::string& edited = field == SizeField::Width ? sizes.Width : sizes.Height;
  edited = text;
  // The rewrite reproduces its own text by the second reading: below the limit the quotient
  // multiplies back to the same integer, and at the limit the rewritten size read again gives
  // 24 or less, whose rewrite is that size again. The bound only keeps a fault from looping.
  constexpr int kMaxReadings = 8;
  for (int reading = 0; reading < kMaxReadings; ++reading) {
    const std::optional<double> scale = ScaleForText(edited, extent, warn);
    if (!scale) return;
    sizes.Scale = *scale;
    bool read_again = false;
    for (const SizeField written : {SizeField::Width, SizeField::Height}) {
      const bool width = written == SizeField::Width;
      std::string shown = SizeText(width ? level_width : level_height, sizes.Scale);
      std::string& field_text = width ? sizes.Width : sizes.Height;
      if (shown == field_text) continue;
      field_text = std::move(shown);
      // The next reading writes both fields again, so whatever this one would still write
      // comes out the same.
      if (written == field) {
        read_again = true;
        break;
      }
    }
    if (!read_again) return;
  }
}

}  // namespace velmora
