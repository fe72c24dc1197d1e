/*
 * Converts between a map's scale and the size number shown for it, where the size is the scaled
 * extent plus one, and caps scales that come from text.
 */
#include "render/map_scale.h"

#include "platform/errors.h"
#include "platform/rounding.h"
#include "platform/str_to_int.h"

namespace velmora {

std::string SizeText(double extent, double scale) {
  const std::int64_t rounded = RoundProduct64(extent, scale);
  // Added as unsigned because a signed sum could overflow; extent 10 at scale 2.5 gives 25, so
  // "26".
  return std::to_string(static_cast<std::int64_t>(static_cast<std::uint64_t>(rounded) + 1u));
}

double ScaleForSize(std::int32_t n, double extent) {
  // Widened before subtracting, so the lowest n cannot overflow.
  const Extended numerator = static_cast<Extended>(n) - 1;
  if (extent == 0) {
    if (numerator == 0) ThrowInvalidOp();
    ThrowZeroDivide();
  }
  return static_cast<double>(numerator / static_cast<Extended>(extent));
}

double LimitScale(double scale, const ScaleWarning& warn) {
  if (scale > kMaxScale) {
    warn();
    return kMaxScale;
  }
  return scale;
}

std::optional<double> ScaleForText(std::string_view text, double extent, const ScaleWarning& warn) {
  if (text.empty()) return std::nullopt;
  return LimitScale(ScaleForSize(StrToInt(text), extent), warn);
}

}  // namespace velmora
