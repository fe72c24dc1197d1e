// A level coordinate on the map: round(value * scale), the product formed with a 64-bit
// significand and rounded half to even (RoundProduct32), computed quickly where that is safe.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "platform/rounding.h"

namespace velmora {

// round(value * scale) as RoundProduct32 gives it, with the common case done in doubles: the
// exact product lies within 2^-22 of the double product p when |p| < 2^31, so unless p is
// within 2^-20 of a half the nearest integer to p is the answer (and the extended product,
// within 2^-33 of the exact one, rounds the same way). Near halves, beyond 32 bits and for
// NaN the extended product decides, with its errors.
inline std::int32_t ScaleCoordinate(double value, double scale) {
#if FLT_EVAL_METHOD == 0
  const double p = value * scale;
  if (std::fabs(p) < 2147483000.0) {
    const double n = (p + 0x1.8p52) - 0x1.8p52;  // nearest integer, halves to even
    if (std::fabs(std::fabs(p - n) - 0.5) >= 0x1p-20) return static_cast<std::int32_t>(n);
  }
#endif
  return RoundProduct32(value, scale);
}

}  // namespace velmora
