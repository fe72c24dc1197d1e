// Rounding of the map's real arithmetic to integers: products formed with a 64-bit significand
// (Extended) and rounded to the nearest integer, a half going to the even neighbour, with no
// intermediate rounding to double.
#pragma once

#include <cstdint>

#include "platform/extended.h"

namespace velmora {

// Nearest integer, halves to even. NaN, or a value that does not fit 64 bits: InvalidOp.
std::int64_t RoundToInt64(Extended value);

// As RoundToInt64, then a value outside the signed 32-bit range: Range error.
std::int32_t RoundToInt32(Extended value);

// round(a * b) with the product kept in 64-bit significand.
inline std::int64_t RoundProduct64(double a, double b) {
  return RoundToInt64(static_cast<Extended>(a) * static_cast<Extended>(b));
}
inline std::int32_t RoundProduct32(double a, double b) {
  return RoundToInt32(static_cast<Extended>(a) * static_cast<Extended>(b));
}

// A 64-bit value that must fit 32 bits: Range error otherwise.
std::int32_t CheckedInt32(std::int64_t value);

}  // namespace velmora
