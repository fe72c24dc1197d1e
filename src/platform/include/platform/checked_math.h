// Sizes computed from numbers a file or a user gives: each step either fits its type or says it
// does not, instead of wrapping or overflowing (as Exiv2's safe_op does it).
#pragma once

#include <cstdint>
#include <optional>

namespace velmora {

// a + b, a * b; nothing when the result does not fit 64 signed bits.
inline std::optional<std::int64_t> CheckedAdd(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) return std::nullopt;
  return sum;
}

inline std::optional<std::int64_t> CheckedMul(std::int64_t a, std::int64_t b) {
  std::int64_t product = 0;
  if (__builtin_mul_overflow(a, b, &product)) return std::nullopt;
  return product;
}

}  // namespace velmora
