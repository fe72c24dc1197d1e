/*
 * Stateless checks for a count read from a file, meant to run before an array is sized by it: each
 * either lets the count through or throws with its name, value and offset.
 */
#include "level_counts.h"

#include <limits>
#include <optional>

#include "platform/errors.h"
#include "platform/rounding.h"

namespace velmora {

std::int64_t RoundedCount(double stored, std::string_view name, std::int64_t offset) {
  const std::optional<std::int64_t> rounded = NearestInt64(static_cast<Extended>(stored));
  if (!rounded) ThrowCountNotInteger(name, stored, offset);
  return *rounded;
}

// A count of 0 gives -1, the High of an empty list; a small negative count passes too, as only
// CheckNotNegative refuses those.
std::int32_t HighOfCount(std::int64_t count, std::string_view name, std::int64_t offset) {
  // The smallest 64-bit count has no predecessor; it cannot fit 32 bits either.
  if (count == std::numeric_limits<std::int64_t>::min() ||
      count - 1 < std::numeric_limits<std::int32_t>::min() ||
      count - 1 > std::numeric_limits<std::int32_t>::max())
    ThrowCountOutOfRange(name, count, offset);
  return static_cast<std::int32_t>(count - 1);
}

void CheckNotNegative(std::int64_t count, std::string_view name, std::int64_t offset) {
  if (count < 0) ThrowCountOutOfRange(name, count, offset);
}

// The division rounds down to whole elements: with 100 bytes remaining at 9 each, 11 pass and 12
// throw. bytes_each must not be zero.
void CheckCountFits(std::int64_t count, std::int64_t bytes_each, std::int64_t remaining,
                    std::string_view name, std::int64_t offset) {
  // count * bytes_each > remaining, without the product's overflow.
  if (count > 0 && count > remaining / bytes_each) ThrowCountBeyondFile(name, count, offset);
}

}  // namespace velmora
