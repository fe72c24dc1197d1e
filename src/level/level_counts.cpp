#include "level_counts.h"

#include <limits>

#include "platform/errors.h"
#include "platform/rounding.h"

namespace velmora {

std::int64_t RoundedCount(double stored) { return RoundToInt64(static_cast<Extended>(stored)); }

std::int32_t HighOfCount(std::int64_t count) {
  // The smallest 64-bit count has no predecessor; it cannot fit 32 bits either.
  if (count == std::numeric_limits<std::int64_t>::min()) ThrowRangeError();
  return CheckedInt32(count - 1);
}

void CheckCountFits(std::int64_t count, std::int64_t bytes_each, std::int64_t remaining) {
  // count * bytes_each > remaining, without the product's overflow.
  if (count > 0 && count > remaining / bytes_each) ThrowOutOfMemory();
}

}  // namespace velmora
