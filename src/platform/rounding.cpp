/*
 * Rounds extended values to integers, ties to even, with two distinct failures: an invalid
 * operation for NaN or a result outside 64 bits, a range error outside 32.
 */
#include "platform/rounding.h"

#include <cmath>
#include <limits>

#include "platform/errors.h"

namespace velmora {

#if LDBL_MANT_DIG == 64
std::optional<std::int64_t> NearestInt64(long double value) {
  if (std::isnan(value)) return std::nullopt;
  // rint rounds in the current mode, which this program never leaves: to nearest, ties to even.
  const long double r = std::rint(value);
  constexpr long double kLimit = 9223372036854775808.0L;  // 2^63
  // Tested after rounding, since 2^63 - 0.5 ties up to 2^63, which does not fit; -2^63 does.
  // Infinities stop here too.
  if (r >= kLimit || r < -kLimit) return std::nullopt;
  return static_cast<std::int64_t>(r);
}
#endif

std::int64_t RoundToInt64(Extended value) {
  const std::optional<std::int64_t> rounded = NearestInt64(value);
  if (!rounded) ThrowInvalidOp();
  return *rounded;
}

std::int32_t CheckedInt32(std::int64_t value) {
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max())
    ThrowRangeError();
  return static_cast<std::int32_t>(value);
}

// 2147483647.5 ties to 2147483648, a range error; 1e19 already fails as an invalid operation.
std::int32_t RoundToInt32(Extended value) { return CheckedInt32(RoundToInt64(value)); }

}  // namespace velmora
