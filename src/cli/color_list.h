// The six map colours written as "#RRGGBB" and separated by commas, in the colour strip's order:
// flower, apple, killer, bike, ground, sky.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "colours/map_colors.h"

namespace velmora::cli {

// Nothing when the text is not exactly six such colours.
std::optional<MapColors> ParseColorList(std::string_view text);

std::string FormatColorList(const MapColors& colors);

}  // namespace velmora::cli
