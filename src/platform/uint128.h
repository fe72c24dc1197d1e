// The 64 x 64 -> 128-bit product and the 128 / 64-bit quotient that the software extended type
// needs, from the compiler's 128-bit integer where it has one and from 32-bit halves elsewhere
// (MSVC). The portable forms are always compiled so that they can be checked against the
// compiler's.
#pragma once

#include <cstdint>

namespace velmora::wide {

struct U128 {
  std::uint64_t hi = 0;
  std::uint64_t lo = 0;
};

constexpr U128 MultiplyPortable(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t a0 = a & 0xffffffffu, a1 = a >> 32;
  const std::uint64_t b0 = b & 0xffffffffu, b1 = b >> 32;
  const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  // Three values below 2^32 each: the middle column cannot overflow.
  const std::uint64_t middle = (p00 >> 32) + (p01 & 0xffffffffu) + (p10 & 0xffffffffu);
  return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xffffffffu)};
}

// (hi * 2^64 + lo) / d for a divisor with its top bit set and hi < d, so that the quotient fits
// 64 bits; the remainder goes to *rem. Two steps of schoolbook division in 32-bit digits.
constexpr std::uint64_t DividePortable(std::uint64_t hi, std::uint64_t lo, std::uint64_t d,
                                       std::uint64_t* rem) {
  constexpr std::uint64_t kBase = std::uint64_t{1} << 32;
  const std::uint64_t d1 = d >> 32, d0 = d & 0xffffffffu;
  const std::uint64_t l1 = lo >> 32, l0 = lo & 0xffffffffu;

  std::uint64_t q1 = hi / d1;
  std::uint64_t r = hi - q1 * d1;
  while (q1 >= kBase || q1 * d0 > (r << 32) + l1) {
    --q1;
    r += d1;
    if (r >= kBase) break;
  }
  const std::uint64_t mid = (hi << 32) + l1 - q1 * d;  // the partial remainder, below d

  std::uint64_t q0 = mid / d1;
  r = mid - q0 * d1;
  while (q0 >= kBase || q0 * d0 > (r << 32) + l0) {
    --q0;
    r += d1;
    if (r >= kBase) break;
  }
  *rem = (mid << 32) + l0 - q0 * d;
  return (q1 << 32) + q0;
}

#if defined(__SIZEOF_INT128__)
// NOLINTNEXTLINE(modernize-use-using): __extension__, which keeps -Wpedantic quiet, takes no alias
__extension__ typedef unsigned __int128 Native128;
#endif

inline U128 Multiply(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__)
  const Native128 p = static_cast<Native128>(a) * b;
  return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#else
  return MultiplyPortable(a, b);
#endif
}

inline std::uint64_t Divide(std::uint64_t hi, std::uint64_t lo, std::uint64_t d,
                            std::uint64_t* rem) {
#if defined(__SIZEOF_INT128__)
  const Native128 n = (static_cast<Native128>(hi) << 64) | lo;
  *rem = static_cast<std::uint64_t>(n % d);
  return static_cast<std::uint64_t>(n / d);
#else
  return DividePortable(hi, lo, d, rem);
#endif
}

}  // namespace velmora::wide
