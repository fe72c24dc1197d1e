// x87 extended precision in software: a real with a 64-bit significand, for the compilers whose
// long double is another format (MSVC: double; ARM64 and WebAssembly: 128-bit quad). Each
// operation gives what the x87 unit gives in its 64-bit precision mode with rounding to nearest:
// the exact result rounded once to 64 bits, a half to the even neighbour; values load from doubles
// exactly; NaNs keep and combine their payloads as the x87 does; an operation on infinities or
// zeros without a meaning gives the x87's default NaN. The exponent range is the x87's, gradual
// underflow included, though nothing the core computes from doubles comes near its ends.
//
// A signalling NaN is quietened as it loads, as the x87 loads it. (Met as an operand straight
// from memory, the x87 would instead let another NaN win over it: a choice of payload when two
// NaNs meet, which the core never lets happen.)
#pragma once

#include <bit>
#include <compare>
#include <concepts>
#include <cstdint>
#include <optional>
#include <type_traits>

namespace velmora {

class SoftExtended {
 public:
  enum class Kind : std::uint8_t { Zero, Finite, Infinite, NaN };

  constexpr SoftExtended() = default;  // +0

  // Exact, as the x87 loads a double: a signalling NaN comes in quiet.
  constexpr SoftExtended(double value) {  // NOLINT: converts implicitly, as long double does
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const int field = static_cast<int>((bits >> 52) & 0x7ff);
    negative_ = (bits >> 63) != 0;
    if (field == 0x7ff) {
      kind_ = fraction == 0 ? Kind::Infinite : Kind::NaN;
      significand_ = kTop | (fraction == 0 ? 0 : kQuiet | fraction << 11);
    } else if (field == 0) {
      if (fraction != 0) SetMagnitude(fraction, -1074 + 63);
    } else {
      kind_ = Kind::Finite;
      significand_ = kTop | fraction << 11;
      exponent_ = field - 1023;
    }
  }

  // Exact: every 64-bit integer fits the significand.
  template <std::integral I>
  constexpr SoftExtended(I value) {  // NOLINT: converts implicitly, as long double does
    if constexpr (std::is_signed_v<I>) {
      negative_ = value < 0;
      const auto wide = static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
      SetMagnitude(negative_ ? 0 - wide : wide, 63);
    } else {
      SetMagnitude(static_cast<std::uint64_t>(value), 63);
    }
  }

  // A long double is x87 extended on some targets and not on others: never mixed in.
  SoftExtended(long double) = delete;

  // Rounded once to the nearest double (or float), a half to even, with overflow to infinity and
  // gradual underflow; a NaN keeps the top bits of its payload.
  explicit operator double() const;
  explicit operator float() const;

  // Truncated toward zero, for values that fit the integer type.
  template <std::integral I>
  explicit operator I() const {
    const std::uint64_t magnitude = TruncatedMagnitude();
    return static_cast<I>(negative_ ? 0 - magnitude : magnitude);
  }

  friend SoftExtended operator+(const SoftExtended& a, const SoftExtended& b);
  friend SoftExtended operator-(const SoftExtended& a, const SoftExtended& b);
  friend SoftExtended operator*(const SoftExtended& a, const SoftExtended& b);
  friend SoftExtended operator/(const SoftExtended& a, const SoftExtended& b);
  friend SoftExtended operator-(SoftExtended a) {
    a.negative_ = !a.negative_;
    return a;
  }
  SoftExtended& operator+=(const SoftExtended& b) { return *this = *this + b; }
  SoftExtended& operator-=(const SoftExtended& b) { return *this = *this - b; }
  SoftExtended& operator*=(const SoftExtended& b) { return *this = *this * b; }
  SoftExtended& operator/=(const SoftExtended& b) { return *this = *this / b; }

  // Unordered when either is a NaN; the two zeros are equal.
  friend std::partial_ordering operator<=>(const SoftExtended& a, const SoftExtended& b);
  friend bool operator==(const SoftExtended& a, const SoftExtended& b) {
    return (a <=> b) == std::partial_ordering::equivalent;
  }

  friend SoftExtended Abs(SoftExtended a) {
    a.negative_ = false;
    return a;
  }
  friend bool IsNaN(const SoftExtended& a) { return a.kind_ == Kind::NaN; }

  // The nearest integer, a half to even; none for a NaN, an infinity, or beyond 64 bits.
  friend std::optional<std::int64_t> NearestInt64(const SoftExtended& a);

  // The parts: a finite value is significand * 2^(exponent - 63), with the significand's top bit
  // set; a NaN's significand is its payload with the top two bits set.
  Kind kind() const { return kind_; }
  bool negative() const { return negative_; }
  std::int32_t exponent() const { return exponent_; }
  std::uint64_t significand() const { return significand_; }

 private:
  static constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
  static constexpr std::uint64_t kQuiet = std::uint64_t{1} << 62;

  constexpr void SetMagnitude(std::uint64_t magnitude, std::int32_t top_exponent) {
    if (magnitude == 0) return;
    const int shift = std::countl_zero(magnitude);
    kind_ = Kind::Finite;
    significand_ = magnitude << shift;
    exponent_ = top_exponent - shift;
  }
  std::uint64_t TruncatedMagnitude() const;

  std::uint64_t significand_ = 0;
  std::int32_t exponent_ = 0;
  bool negative_ = false;
  Kind kind_ = Kind::Zero;

  friend struct SoftExtendedOps;
};

}  // namespace velmora
