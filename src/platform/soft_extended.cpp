#include "platform/soft_extended.h"

#include <utility>

#include "uint128.h"

namespace velmora {

using wide::U128;

namespace {

constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
constexpr std::uint64_t kQuiet = std::uint64_t{1} << 62;
constexpr std::int32_t kMaxExponent = 16383;   // the largest finite x87 value is below 2^16384
constexpr std::int32_t kLeastWeight = -16445;  // the smallest x87 denormal is 2^-16445

// A rounded magnitude: k * 2^q.
struct Rounded {
  std::uint64_t k;
  std::int32_t q;
};

// m * 2^(e - 127) (m's top bit set), with sticky telling that nonzero bits follow m, rounded to
// `precision` bits (at most 64) of which the lowest weighs at least 2^least: the one rounding of
// every result, and of the conversions to double and float. A carry to 2^precision is
// renormalised, so k always has at most `precision` bits.
Rounded RoundBits(U128 m, bool sticky, std::int32_t e, int precision, std::int32_t least) {
  std::int32_t q = e - (precision - 1);
  if (q < least) q = least;
  // The bits of m below the kept ones: at least 128 - precision, so the kept ones lie in m.hi.
  const std::int64_t drop = static_cast<std::int64_t>(q) - e + 127;
  if (drop > 128) return {0, q};  // below a quarter of the least weight
  std::uint64_t k = 0;
  std::uint64_t round = 0;
  bool rest = sticky || m.lo != 0;
  if (drop == 128) {
    round = m.hi >> 63;
    rest = rest || (m.hi << 1) != 0;
  } else if (drop == 64) {
    k = m.hi;
    round = m.lo >> 63;
    rest = sticky || (m.lo << 1) != 0;
  } else {
    const int s = static_cast<int>(drop - 64);  // 0 < s < 64
    k = m.hi >> s;
    round = (m.hi >> (s - 1)) & 1;
    rest = rest || (m.hi & ((std::uint64_t{1} << (s - 1)) - 1)) != 0;
  }
  if (round != 0 && (rest || (k & 1) != 0)) {
    ++k;
    if (k == 0) {  // 2^64: only with 64 bits kept
      k = kTop;
      ++q;
    } else if (precision < 64 && (k >> precision) != 0) {
      k >>= 1;
      ++q;
    }
  }
  return {k, q};
}

U128 ShiftLeft(U128 m, int n) {
  if (n == 0) return m;
  if (n >= 64) return {m.lo << (n - 64), 0};
  return {(m.hi << n) | (m.lo >> (64 - n)), m.lo << n};
}

int LeadingZeros(U128 m) {
  return m.hi != 0 ? std::countl_zero(m.hi) : 64 + std::countl_zero(m.lo);
}

}  // namespace

struct SoftExtendedOps {
  using Kind = SoftExtended::Kind;

  static SoftExtended Special(Kind kind, bool negative, std::uint64_t significand) {
    SoftExtended x;
    x.kind_ = kind;
    x.negative_ = negative;
    x.significand_ = significand;
    return x;
  }
  static SoftExtended Zero(bool negative) { return Special(Kind::Zero, negative, 0); }
  static SoftExtended Infinity(bool negative) { return Special(Kind::Infinite, negative, kTop); }
  // The x87's "real indefinite", the result of inf - inf, 0 * inf, 0 / 0 and inf / inf.
  static SoftExtended Indefinite() { return Special(Kind::NaN, true, kTop | kQuiet); }

  // With one NaN operand that NaN; with two the larger significand, the positive one on a tie.
  // Every NaN here is quiet already: the loads quieten them and the operations make quiet ones.
  static SoftExtended PickNaN(const SoftExtended& a, const SoftExtended& b) {
    if (a.kind_ != Kind::NaN) return b;
    if (b.kind_ != Kind::NaN) return a;
    if (a.significand_ != b.significand_) return a.significand_ > b.significand_ ? a : b;
    return a.negative_ ? b : a;
  }

  // m * 2^(e - 127) with m's top bit set, rounded to an x87 value.
  static SoftExtended Finish(bool negative, U128 m, bool sticky, std::int32_t e) {
    const Rounded r = RoundBits(m, sticky, e, 64, kLeastWeight);
    if (r.k == 0) return Zero(negative);
    const int shift = std::countl_zero(r.k);
    const std::int32_t exponent = r.q + 63 - shift;
    if (exponent > kMaxExponent) return Infinity(negative);
    SoftExtended x = Special(Kind::Finite, negative, r.k << shift);
    x.exponent_ = exponent;
    return x;
  }

  static bool MagnitudeBelow(const SoftExtended& a, const SoftExtended& b) {
    if (a.kind_ != b.kind_) return a.kind_ < b.kind_;  // Zero < Finite < Infinite
    if (a.exponent_ != b.exponent_) return a.exponent_ < b.exponent_;
    return a.significand_ < b.significand_;
  }

  static SoftExtended Add(const SoftExtended& a, const SoftExtended& b) {
    if (a.kind_ == Kind::NaN || b.kind_ == Kind::NaN) return PickNaN(a, b);
    if (a.kind_ == Kind::Infinite) {
      if (b.kind_ == Kind::Infinite && a.negative_ != b.negative_) return Indefinite();
      return a;
    }
    if (b.kind_ == Kind::Infinite) return b;
    if (a.kind_ == Kind::Zero) return b.kind_ == Kind::Zero ? Zero(a.negative_ && b.negative_) : b;
    if (b.kind_ == Kind::Zero) return a;

    const bool swap = MagnitudeBelow(a, b);
    const SoftExtended& big = swap ? b : a;
    const SoftExtended& small = swap ? a : b;
    const std::int64_t d = static_cast<std::int64_t>(big.exponent_) - small.exponent_;
    const std::uint64_t s = small.significand_;
    // The smaller one aligned below the larger in 128 bits; what falls off is only noted.
    U128 aligned;
    bool sticky = false;
    if (d == 0) {
      aligned = {s, 0};
    } else if (d < 64) {
      aligned = {s >> d, s << (64 - d)};
    } else if (d == 64) {
      aligned = {0, s};
    } else if (d < 128) {
      aligned = {0, s >> (d - 64)};
      sticky = (s << (128 - d)) != 0;
    } else {
      sticky = true;
    }

    std::int32_t e = big.exponent_;
    U128 m;
    if (a.negative_ == b.negative_) {
      m = {big.significand_ + aligned.hi, aligned.lo};
      if (m.hi < big.significand_) {  // carried out of the top
        // A carry needs d < 64, which leaves the bit shifted out clear.
        m = {kTop | m.hi >> 1, (m.hi << 63) | m.lo >> 1};
        ++e;
      }
    } else {
      // With bits fallen off, the exact difference lies strictly between m - aligned - 1 and
      // m - aligned: take the lower one and keep the sticky flag.
      const bool borrow = aligned.lo != 0 || sticky;
      m = {big.significand_ - aligned.hi - (borrow ? 1 : 0), 0 - aligned.lo - (sticky ? 1 : 0)};
      if (m.hi == 0 && m.lo == 0) return Zero(false);  // x - x is +0
      const int shift = LeadingZeros(m);
      m = ShiftLeft(m, shift);
      e -= shift;
    }
    return Finish(big.negative_, m, sticky, e);
  }

  static SoftExtended Multiply(const SoftExtended& a, const SoftExtended& b) {
    if (a.kind_ == Kind::NaN || b.kind_ == Kind::NaN) return PickNaN(a, b);
    const bool negative = a.negative_ != b.negative_;
    if (a.kind_ == Kind::Infinite || b.kind_ == Kind::Infinite) {
      if (a.kind_ == Kind::Zero || b.kind_ == Kind::Zero) return Indefinite();
      return Infinity(negative);
    }
    if (a.kind_ == Kind::Zero || b.kind_ == Kind::Zero) return Zero(negative);
    U128 m = wide::Multiply(a.significand_, b.significand_);
    std::int32_t e = a.exponent_ + b.exponent_ + 1;
    if ((m.hi & kTop) == 0) {
      m = ShiftLeft(m, 1);
      --e;
    }
    return Finish(negative, m, false, e);
  }

  static SoftExtended Divide(const SoftExtended& a, const SoftExtended& b) {
    if (a.kind_ == Kind::NaN || b.kind_ == Kind::NaN) return PickNaN(a, b);
    const bool negative = a.negative_ != b.negative_;
    if (a.kind_ == Kind::Infinite)
      return b.kind_ == Kind::Infinite ? Indefinite() : Infinity(negative);
    if (b.kind_ == Kind::Infinite) return Zero(negative);
    if (b.kind_ == Kind::Zero) return a.kind_ == Kind::Zero ? Indefinite() : Infinity(negative);
    if (a.kind_ == Kind::Zero) return Zero(negative);
    // A 64-bit quotient with its top bit set, then the remainder against half the divisor.
    const std::uint64_t x = a.significand_, y = b.significand_;
    std::uint64_t rem = 0;
    std::uint64_t q;
    std::int32_t e;
    if (x < y) {
      q = wide::Divide(x, 0, y, &rem);
      e = a.exponent_ - b.exponent_ - 1;
    } else {
      q = wide::Divide(x >> 1, x << 63, y, &rem);
      e = a.exponent_ - b.exponent_;
    }
    const std::uint64_t other = y - rem;  // rem < y
    const bool half_or_more = rem >= other;
    const bool sticky = rem != 0 && rem != other;
    return Finish(negative, {q, half_or_more ? kTop : 0}, sticky, e);
  }

  static std::partial_ordering Compare(const SoftExtended& a, const SoftExtended& b) {
    if (a.kind_ == Kind::NaN || b.kind_ == Kind::NaN) return std::partial_ordering::unordered;
    const int sa = a.kind_ == Kind::Zero ? 0 : (a.negative_ ? -1 : 1);
    const int sb = b.kind_ == Kind::Zero ? 0 : (b.negative_ ? -1 : 1);
    if (sa != sb) return sa <=> sb;
    if (sa == 0) return std::partial_ordering::equivalent;
    const SoftExtended& lo = sa > 0 ? a : b;
    const SoftExtended& hi = sa > 0 ? b : a;
    if (MagnitudeBelow(lo, hi)) return std::partial_ordering::less;
    if (MagnitudeBelow(hi, lo)) return std::partial_ordering::greater;
    return std::partial_ordering::equivalent;
  }

  // The value rounded to a binary format with `precision` bits, `field_bits` bits of exponent
  // and the given least weight, as its bit pattern.
  static std::uint64_t ToBinary(const SoftExtended& a, int precision, int field_bits,
                                std::int32_t least) {
    const int fraction_bits = precision - 1;
    const std::uint64_t sign = (a.negative_ ? std::uint64_t{1} : 0) << (fraction_bits + field_bits);
    const std::uint64_t all_ones = (std::uint64_t{1} << field_bits) - 1;
    const std::uint64_t infinity = all_ones << fraction_bits;
    switch (a.kind_) {
      case Kind::Zero: return sign;
      case Kind::Infinite: return sign | infinity;
      case Kind::NaN: return sign | infinity | ((a.significand_ & ~kTop) >> (64 - precision));
      case Kind::Finite: break;
    }
    const Rounded r = RoundBits({a.significand_, 0}, false, a.exponent_, precision, least);
    if (r.k == 0) return sign;
    const std::int32_t top_weight = static_cast<std::int32_t>(all_ones >> 1);  // 1023, 127
    if (r.q + fraction_bits > top_weight) return sign | infinity;
    // A subnormal has r.q == least and k below 2^fraction_bits; a normal value's leading bit
    // adds one to the exponent field, which is what makes the sum right in both cases.
    return sign | ((static_cast<std::uint64_t>(r.q - least) << fraction_bits) + r.k);
  }
};

SoftExtended operator+(const SoftExtended& a, const SoftExtended& b) {
  return SoftExtendedOps::Add(a, b);
}

SoftExtended operator-(const SoftExtended& a, const SoftExtended& b) {
  // A NaN subtrahend keeps its sign.
  if (b.kind_ == SoftExtended::Kind::NaN) return SoftExtendedOps::PickNaN(a, b);
  return SoftExtendedOps::Add(a, -b);
}

SoftExtended operator*(const SoftExtended& a, const SoftExtended& b) {
  return SoftExtendedOps::Multiply(a, b);
}

SoftExtended operator/(const SoftExtended& a, const SoftExtended& b) {
  return SoftExtendedOps::Divide(a, b);
}

std::partial_ordering operator<=>(const SoftExtended& a, const SoftExtended& b) {
  return SoftExtendedOps::Compare(a, b);
}

SoftExtended::operator double() const {
  return std::bit_cast<double>(SoftExtendedOps::ToBinary(*this, 53, 11, -1074));
}

SoftExtended::operator float() const {
  return std::bit_cast<float>(
      static_cast<std::uint32_t>(SoftExtendedOps::ToBinary(*this, 24, 8, -149)));
}

std::uint64_t SoftExtended::TruncatedMagnitude() const {
  if (kind_ != Kind::Finite || exponent_ < 0) return 0;
  if (exponent_ > 63) return ~std::uint64_t{0};
  return significand_ >> (63 - exponent_);
}

std::optional<std::int64_t> NearestInt64(const SoftExtended& a) {
  using Kind = SoftExtended::Kind;
  if (a.kind_ == Kind::NaN || a.kind_ == Kind::Infinite) return std::nullopt;
  if (a.kind_ == Kind::Zero || a.exponent_ < -1) return 0;  // below one half
  if (a.exponent_ > 63) return std::nullopt;
  const std::uint64_t sig = a.significand_;
  std::uint64_t magnitude = 0;
  if (a.exponent_ == 63) {
    magnitude = sig;
  } else if (a.exponent_ == -1) {  // from one half up to one
    magnitude = (sig << 1) != 0 ? 1 : 0;
  } else {
    const int fraction_bits = 63 - a.exponent_;  // 1 to 63
    magnitude = sig >> fraction_bits;
    const std::uint64_t half = std::uint64_t{1} << (fraction_bits - 1);
    const std::uint64_t fraction = sig & ((half << 1) - 1);
    if (fraction > half || (fraction == half && (magnitude & 1) != 0)) ++magnitude;
  }
  if (a.negative_) {
    if (magnitude > kTop) return std::nullopt;
    return static_cast<std::int64_t>(0 - magnitude);
  }
  if (magnitude >= kTop) return std::nullopt;
  return static_cast<std::int64_t>(magnitude);
}

}  // namespace velmora
