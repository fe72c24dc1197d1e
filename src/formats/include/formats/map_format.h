// The formats a map file is written in, and how a format is named: by an option, or by the
// extension of the file it is saved as.
//
// Adding a format takes its encoder in this library, a value here, its row in the table of
// map_format.cpp (its name, and whether it is encoded from the drawn bitmap) and its case in
// MapWriter's one switch; every front end then offers it.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

namespace velmora {

enum class MapFormat {
  Bmp,  // a 24-bit Windows bitmap: exactly the drawn pixels, as the window saves them
  Png,  // the drawn pixels as a small indexed PNG
  Svg,  // vector graphics drawn from the level itself, at the bitmap's size and coordinates
};

// Every format, in the order above.
std::span<const MapFormat> AllMapFormats();

// "bmp", "png", "svg": the name an option gives, which is also the extension of its files
// (without the dot).
std::string_view FormatName(MapFormat format);

// The format of that name in any letter case ("PNG"); nothing for any other name.
std::optional<MapFormat> MapFormatNamed(std::string_view name);

// The format that the path's extension names, in any letter case ("map.PNG"); nothing for a
// path without an extension or with another one.
std::optional<MapFormat> MapFormatOfPath(const std::filesystem::path& path);

// Whether the format encodes the drawn bitmap, so that the map must be drawn (within a pixel
// budget) before it is saved. SVG is drawn from the level and the style alone.
bool EncodesBitmap(MapFormat format);

}  // namespace velmora
