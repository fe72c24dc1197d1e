/*
 * Keeps the map's colours in one array, filled with defaults and reached through an index that is
 * range-checked on every access.
 */
#include "colours/map_colors.h"

#include "platform/errors.h"

namespace velmora {

// Red is the lowest byte: 0x000008D4 gives red 0xD4 = 212, green 8, blue 0.
MapColors::MapColors()
    : colors_{0x00FFFFFF,     // flower: white
              0x000008D4,     // apple: 212, 8, 0
              0x00000000,     // killer: black
              0x00003800,     // bike: 0, 56, 0
              0x003C1217,     // ground: 23, 18, 60
              0x00D47030} {}  // sky: 48, 112, 212

Color& MapColors::operator[](int index) {
  if (index < kLow || index > kHigh) ThrowRangeError();
  return colors_[static_cast<std::size_t>(index - kLow)];
}

Color MapColors::operator[](int index) const {
  if (index < kLow || index > kHigh) ThrowRangeError();
  return colors_[static_cast<std::size_t>(index - kLow)];
}

}  // namespace velmora
