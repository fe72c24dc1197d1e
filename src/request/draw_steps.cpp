#include "draw_steps.h"

#include "platform/checked_math.h"
#include "render/bitmap.h"

namespace velmora::request {
namespace {

// Nanoseconds of a steady clock reach about 292 years; this stays well inside.
constexpr double kLongestLimit = 1e9;

}  // namespace

std::optional<Refusal> OverPixelBudget(const std::string& file, std::int32_t width,
                                       std::int32_t height, std::int64_t max_pixels) {
  if (width <= 0 || height <= 0) return std::nullopt;
  // Sides of at most 2^31 - 1 pixels: their product fits, the bitmap's bytes may not.
  const std::optional<std::int64_t> pixels = CheckedMul(width, height);
  if (pixels && *pixels <= max_pixels) return std::nullopt;
  Refusal refusal;
  refusal.Why = Cause::OverPixelBudget;
  refusal.File = file;
  refusal.Width = width;
  refusal.Height = height;
  refusal.Bytes = CheckedMul(Bitmap::StrideFor(width), height).value_or(-1);
  refusal.MaxPixels = max_pixels;
  return refusal;
}

Deadline DeadlineOf(std::chrono::steady_clock::time_point start, std::optional<double> seconds) {
  if (!seconds || !(*seconds < kLongestLimit)) return {};
  using Clock = std::chrono::steady_clock;
  return Deadline::At(
      start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(*seconds)));
}

}  // namespace velmora::request
