// Level graphics files ("LGR12") holding PCX images, among them the "qcolors.pcx" image the map
// colours are taken from.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "colours/map_colors.h"

namespace velmora::samples {

// An 8-bit ZSoft PCX image with a 256-entry palette.
struct PcxImage {
  std::uint16_t Width = 0;
  std::uint16_t Height = 0;
  std::vector<std::uint8_t> Pixels;         // Width x Height, row 0 first
  std::array<std::uint8_t, 768> Palette{};  // red, green, blue per entry
};

// The file bytes: 128-byte header, run-length encoded rows, the 0x0C marker, the palette. Rows
// of odd width are padded to an even line length, as the format wants.
std::string PcxBytes(const PcxImage& image);

// The rows and column of "qcolors.pcx" each map colour is sampled at, in the order of the
// colour indices 1 to 6 (flower, apple, killer, bike, ground, sky).
inline constexpr std::array<int, 6> kQcolorsRows = {78, 90, 102, 54, 6, 18};
inline constexpr int kQcolorsColumn = 6;

// A "qcolors.pcx" image whose sampled pixels give the six colours: horizontal bands of 12 rows,
// each band with a frame of other colours around it.
PcxImage QcolorsImage(const MapColors& colors);

struct LgrImage {
  std::string Name;  // at most 12 bytes
  std::string Data;  // the image file's bytes
};

struct LgrDescription {
  std::int32_t ListEntries = 0;  // entries of the 26-byte picture list ahead of the images
  std::vector<LgrImage> Images;
};

std::string LgrBytes(const LgrDescription& lgr);

}  // namespace velmora::samples
