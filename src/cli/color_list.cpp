/*
 * Converts the map colours to and from their text form. Parsing is all or nothing: one bad colour
 * or a wrong number of them gives no value. Both directions walk the indexes from kLow to kHigh,
 * so they agree on the order.
 */
#include "color_list.h"

#include <cstdint>
#include <cstdio>

#include "platform/str_to_int.h"

namespace velmora::cli {
namespace {

std::optional<Color> ParseColor(std::string_view text) {
  // Seven characters assured, the digit pairs read below, at 1-2, 3-4 and 5-6, stay inside the
  // text.
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  std::uint8_t rgb[3];
  for (int i = 0; i < 3; ++i) {
    const int hi = HexDigit(text[static_cast<std::size_t>(1 + 2 * i)]);
    const int lo = HexDigit(text[static_cast<std::size_t>(2 + 2 * i)]);
    if (hi < 0 || lo < 0) return std::nullopt;
    rgb[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  return MakeColor(rgb[0], rgb[1], rgb[2]);
}

}  // namespace

std::optional<MapColors> ParseColorList(std::string_view text) {
  MapColors colors;
  for (int index = MapColors::kLow; index <= MapColors::kHigh; ++index) {
    const std::size_t comma = text.find(',');
    const bool last = index == MapColors::kHigh;
    // A comma must follow each colour but the last: five colours fail at the fifth, seven at the
    // sixth.
    if (last != (comma == std::string_view::npos)) return std::nullopt;
    const auto color = ParseColor(text.substr(0, comma));
    if (!color) return std::nullopt;
    colors[index] = *color;
    if (!last) text.remove_prefix(comma + 1);
  }
  return colors;
}

std::string FormatColorList(const MapColors& colors) {
  std::string out;
  for (int index = MapColors::kLow; index <= MapColors::kHigh; ++index) {
    // Room for '#', six digits and the terminating zero.
    char buffer[8];
    const Color c = colors[index];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", RedOf(c), GreenOf(c), BlueOf(c));
    if (!out.empty()) out += ',';
    out += buffer;
  }
  return out;
}

}  // namespace velmora::cli
