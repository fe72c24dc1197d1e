#include "platform/rounding.h"

#include <cmath>

#include "platform/errors.h"

namespace velmora {

std::int64_t RoundToInt64(Extended value) {
  if (std::isnan(value)) ThrowInvalidOp();
  // rint rounds in the current mode, which this program never leaves: to nearest, ties to even.
  const Extended r = std::rint(value);
  constexpr Extended kLimit = 9223372036854775808.0L;  // 2^63
  if (r >= kLimit || r < -kLimit) ThrowInvalidOp();
  return static_cast<std::int64_t>(r);
}

std::int32_t CheckedInt32(std::int64_t value) {
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max())
    ThrowRangeError();
  return static_cast<std::int32_t>(value);
}

std::int32_t RoundToInt32(Extended value) { return CheckedInt32(RoundToInt64(value)); }

}  // namespace velmora
