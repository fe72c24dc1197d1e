/*
 * Answers questions about map formats from one compile-time table: a format's name, whether it is
 * encoded from a bitmap, and which formats exist. Lookups by value index the table directly, while
 * lookups by name scan it. A path is resolved by its extension, through the same name lookup.
 */
#include "formats/map_format.h"

#include <array>

#include "platform/ascii_case.h"

namespace velmora {
namespace {

struct FormatRow {
  MapFormat Format;
  std::string_view Name;
  bool EncodesBitmap;
};

// One row a format, in the order of MapFormat.
constexpr std::array<FormatRow, 3> kFormats = {{
    {MapFormat::Bmp, "bmp", true},
    {MapFormat::Png, "png", true},
    {MapFormat::Svg, "svg", false},
}};

constexpr bool InEnumOrder() {
  for (std::size_t i = 0; i < kFormats.size(); ++i)
    if (static_cast<std::size_t>(kFormats[i].Format) != i) return false;
  return true;
}
// RowOf indexes by the enum's value, so a row out of place would answer for the wrong format; here
// it stops the build.
static_assert(InEnumOrder(), "a format's row is where its value says");

// Has static storage, so the span AllMapFormats returns stays valid.
constexpr auto kAll = [] {
  std::array<MapFormat, kFormats.size()> all{};
  for (std::size_t i = 0; i < kFormats.size(); ++i) all[i] = kFormats[i].Format;
  return all;
}();

const FormatRow& RowOf(MapFormat format) { return kFormats[static_cast<std::size_t>(format)]; }

}  // namespace

std::span<const MapFormat> AllMapFormats() { return kAll; }

std::string_view FormatName(MapFormat format) { return RowOf(format).Name; }

bool EncodesBitmap(MapFormat format) { return RowOf(format).EncodesBitmap; }

std::optional<MapFormat> MapFormatNamed(std::string_view name) {
  // Only the asked name is lowered, so the table's names must be lower case themselves.
  const std::string lowered = LowerAscii(name);
  for (const FormatRow& row : kFormats)
    if (row.Name == lowered) return row.Format;
  return std::nullopt;
}

std::optional<MapFormat> MapFormatOfPath(const std::filesystem::path& path) {
  const std::u8string extension = path.extension().u8string();
  // "map.PNG" goes on as "PNG" and finds Png; a file named just ".png" has no extension.
  if (extension.size() < 2) return std::nullopt;  // none, or a name that ends in a dot
  return MapFormatNamed(
      std::string_view(reinterpret_cast<const char*>(extension.data()) + 1, extension.size() - 1));
}

}  // namespace velmora
