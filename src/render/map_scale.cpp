#include "render/map_scale.h"

#include "platform/errors.h"
#include "platform/rounding.h"

namespace velmora {

std::string SizeText(double extent, double scale) {
  const std::int64_t rounded = RoundProduct64(extent, scale);
  return std::to_string(static_cast<std::int64_t>(static_cast<std::uint64_t>(rounded) + 1u));
}

double ScaleForSize(std::int32_t n, double extent) {
  const Extended numerator = static_cast<Extended>(n) - 1;
  if (extent == 0) {
    if (numerator == 0) ThrowInvalidOp();
    ThrowZeroDivide();
  }
  return static_cast<double>(numerator / static_cast<Extended>(extent));
}

}  // namespace velmora
