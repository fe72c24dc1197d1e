// Extended: the real type of the map's arithmetic, with a 64-bit significand and each operation
// rounded once to nearest, a half to even, as the x87 unit computes. Where long double is that
// format (x86 with GCC, Clang and MinGW) it is long double, which is fast; elsewhere, or with
// VELMORA_PORTABLE_EXTENDED defined, it is the software type, which gives the same results.
//
// Write the arithmetic so that it means the same with either: operands converted from doubles
// and integers, Abs and IsNaN instead of std::fabs and std::isnan, NearestInt64 for rounding,
// and constants formed by an operation (Extended(17) / 20) rather than long double literals.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>

#include "platform/soft_extended.h"

namespace velmora {

#if LDBL_MANT_DIG == 64
// x87 extended: the reference for the software type, and the fast path.
inline long double Abs(long double value) { return std::fabs(value); }
inline bool IsNaN(long double value) { return std::isnan(value); }
// The nearest integer, a half to even; none for a NaN, an infinity, or beyond 64 bits.
std::optional<std::int64_t> NearestInt64(long double value);
#endif

#if LDBL_MANT_DIG == 64 && !defined(VELMORA_PORTABLE_EXTENDED)
#define VELMORA_NATIVE_EXTENDED 1
using Extended = long double;
#else
#define VELMORA_NATIVE_EXTENDED 0
using Extended = SoftExtended;
#endif

}  // namespace velmora
