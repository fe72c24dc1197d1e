// The largest map velmora-render draws unless told otherwise: a damaged coordinate can ask for
// a map of many gigabytes, which is refused before any of it is allocated.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace velmora::cli {

// 2^29 pixels: a bitmap of 1.5 GiB.
inline constexpr std::int64_t kDefaultMaxPixels = std::int64_t{1} << 29;
// With --size: 2^24 pixels (4096 x 4096, a bitmap of 48 MiB), far above any thumbnail.
inline constexpr std::int64_t kThumbnailMaxPixels = std::int64_t{1} << 24;

// The message for a map of width x height pixels over the budget, naming the file it is drawn
// from; nothing when it is within.
std::optional<std::string> OverPixelBudget(const std::string& file, std::int32_t width,
                                           std::int32_t height, std::int64_t max_pixels);

}  // namespace velmora::cli
