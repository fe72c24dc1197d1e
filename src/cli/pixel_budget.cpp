/*
 * Checks a map's size against a pixel limit from its two sides alone, so it can run before a
 * bitmap exists, and words the refusal.
 */
#include "pixel_budget.h"

#include <cstdio>

#include "render/bitmap.h"

namespace velmora::cli {
namespace {

// 1.5 GiB, 646.0 KiB: the size in the largest binary unit it fills.
std::string InUnits(std::int64_t bytes) {
  const char* const units[] = {"bytes", "KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
  double value = static_cast<double>(bytes);
  // For 1610612736 bytes the loop divides three times, leaving 1.5 and unit 3, GiB. The bound of 6
  // keeps the index inside units.
  int unit = 0;
  while (value >= 1024 && unit < 6) value /= 1024, ++unit;
  char text[32];
  std::snprintf(text, sizeof text, unit == 0 ? "%.0f %s" : "%.1f %s", value, units[unit]);
  return text;
}

}  // namespace

std::optional<std::string> OverPixelBudget(const std::string& file, std::int32_t width,
                                           std::int32_t height, std::int64_t max_pixels) {
  // Sides of at most 2^31 - 1 pixels: the product stays within 63 bits.
  const std::int64_t pixels = static_cast<std::int64_t>(width) * height;
  // The limit itself is allowed: 16777216 admits 4096 x 4096 but not 4097 x 4096. A side of zero
  // or less is never over.
  if (width <= 0 || height <= 0 || pixels <= max_pixels) return std::nullopt;
  const std::int64_t bytes = Bitmap::StrideFor(width) * height;
  return file + ": the map would be " + std::to_string(width) + "\u00D7" + std::to_string(height) +
         " pixels, a bitmap of " + std::to_string(bytes) + " bytes (" + InUnits(bytes) +
         "), more than the limit of " + std::to_string(max_pixels) +
         " pixels; --max-pixels N allows more";
}

}  // namespace velmora::cli
