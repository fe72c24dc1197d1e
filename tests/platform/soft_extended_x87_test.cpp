// The software extended type against the x87 unit, on targets where long double is x87
// extended: the same operands, bit for bit the same results, over many random and edge-case
// values. Elsewhere there is no reference to hold it against and this file is empty.
#include <cfloat>

#if LDBL_MANT_DIG == 64

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <compare>
#include <cstdint>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/extended.h"
#include "platform/soft_extended.h"

namespace velmora {
namespace {

using Kind = SoftExtended::Kind;
constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

struct Parts {
  Kind kind;
  bool negative;
  std::int32_t exponent;  // finite values only
  std::uint64_t significand;
  bool operator==(const Parts&) const = default;
};

Parts PartsOf(long double x) {
  unsigned char bytes[sizeof(long double)];
  std::memcpy(bytes, &x, sizeof x);
  std::uint64_t sig;
  std::uint16_t sign_exponent;
  std::memcpy(&sig, bytes, 8);
  std::memcpy(&sign_exponent, bytes + 8, 2);
  const bool negative = (sign_exponent >> 15) != 0;
  const int field = sign_exponent & 0x7fff;
  if (field == 0x7fff) return {sig == kTop ? Kind::Infinite : Kind::NaN, negative, 0, sig};
  if (sig == 0) return {Kind::Zero, negative, 0, 0};
  if (field == 0) {  // a denormal: its value as a normalised significand
    const int shift = std::countl_zero(sig);
    return {Kind::Finite, negative, -16382 - shift, sig << shift};
  }
  return {Kind::Finite, negative, field - 16383, sig};
}

Parts PartsOf(const SoftExtended& x) {
  switch (x.kind()) {
    case Kind::Zero: return {Kind::Zero, x.negative(), 0, 0};
    case Kind::Finite: return {Kind::Finite, x.negative(), x.exponent(), x.significand()};
    default: return {x.kind(), x.negative(), 0, x.significand()};
  }
}

std::string Show(const Parts& p) {
  std::ostringstream out;
  const char* kinds[] = {"zero", "finite", "inf", "nan"};
  out << (p.negative ? "-" : "+") << kinds[static_cast<int>(p.kind)] << " 0x" << std::hex
      << p.significand << std::dec << " e" << p.exponent;
  return out.str();
}

// A pair of operands, the same value in both types.
struct Pair {
  long double x87;
  SoftExtended soft;
};

::testing::AssertionResult Same(const SoftExtended& soft, long double x87) {
  const Parts s = PartsOf(soft), x = PartsOf(x87);
  if (s == x) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "soft " << Show(s) << ", x87 " << Show(x);
}

std::string Describe(const Pair& a) { return Show(PartsOf(a.x87)); }

std::uint64_t BitsOf(double d) { return std::bit_cast<std::uint64_t>(d); }
std::uint32_t BitsOf(float f) { return std::bit_cast<std::uint32_t>(f); }

// Doubles of every sort: edge values, all bit patterns (NaNs, infinities and subnormals
// included), wide exponent ranges, integers and halves, values near the integer limits, and
// the size of level coordinates.
class Doubles {
 public:
  explicit Doubles(std::uint64_t seed) : rng_(seed) {
    const double limits[] = {0x1p31, 0x1p32, 0x1p53, 0x1p63, 0x1p64};
    for (double limit : limits)
      for (double offset : {-1.5, -1.0, -0.5, 0.0, 0.5, 1.0, 1.5})
        for (double sign : {1.0, -1.0}) edges_.push_back(sign * (limit + offset));
    const double specials[] = {0.0,
                               -0.0,
                               HUGE_VAL,
                               -HUGE_VAL,
                               DBL_MAX,
                               -DBL_MAX,
                               DBL_MIN,
                               -DBL_MIN,
                               0x1p-1074,
                               -0x1p-1074,
                               DBL_MIN - 0x1p-1074,
                               std::bit_cast<double>(std::uint64_t{0x7ff8000000000000}),
                               std::bit_cast<double>(std::uint64_t{0xfff8000000000000}),
                               std::bit_cast<double>(std::uint64_t{0x7ff0000000000001}),
                               std::bit_cast<double>(std::uint64_t{0x7fffffffffffffff}),
                               0.1,
                               0.85,
                               0.6,
                               4.8,
                               2.4,
                               1.0 / 3.0,
                               1.0,
                               -1.0,
                               0.5,
                               -0.5};
    edges_.insert(edges_.end(), std::begin(specials), std::end(specials));
  }

  double Next() {
    switch (rng_() % 8) {
      case 0: return edges_[rng_() % edges_.size()];
      case 1: return std::bit_cast<double>(rng_());
      case 2:  // any exponent, subnormals and overflow included
        return Signed(
            std::ldexp(static_cast<double>(rng_() >> 11), static_cast<int>(rng_() % 2200) - 1130));
      case 3:  // an integer of up to 64 bits, or a half beside it
        return Signed(static_cast<double>(rng_() >> (rng_() % 64)) + (rng_() & 1 ? 0.5 : 0.0));
      case 4:  // near a power of two that the integer conversions care about
        return Signed(std::ldexp(1.0, static_cast<int>(28 + rng_() % 40)) +
                      static_cast<double>(static_cast<std::int64_t>(rng_() % 9) - 4) * 0.5);
      case 5:  // within a few units of the last place of a small integer's half
        return Signed(std::nextafter(static_cast<double>(rng_() % 4096) + 0.5,
                                     rng_() & 1 ? HUGE_VAL : -HUGE_VAL));
      default:  // coordinates as levels hold them
        return Signed(std::ldexp(static_cast<double>(rng_() >> 11), -53) *
                      static_cast<double>(1u << (rng_() % 16)));
    }
  }

  // A second operand related to the first: equal, negated, a few units away, or scaled by a
  // power of two so that the alignment in a sum falls around every word boundary.
  double Near(double a) {
    switch (rng_() % 6) {
      case 0: return -a;
      case 1: return std::nextafter(a, rng_() & 1 ? HUGE_VAL : -HUGE_VAL);
      case 2: return Signed(std::ldexp(a, -static_cast<int>(rng_() % 140)));
      case 3: return a * (1 + std::ldexp(static_cast<double>(rng_() % 7) - 3, -52));
      default: return Next();
    }
  }

  std::mt19937_64& rng() { return rng_; }

 private:
  double Signed(double v) { return rng_() & 1 ? -v : v; }

  std::mt19937_64 rng_;
  std::vector<double> edges_;
};

// Through memory, so that the x87 has loaded the value before it meets another operand: as an
// operand straight from memory a signalling NaN would meet the other NaN unquietened and lose
// to it, as it cannot in the core, where a NaN never meets another.
long double Loaded(double d) {
  volatile long double x = d;
  return x;
}
long double Loaded(float f) {
  volatile long double x = f;
  return x;
}

Pair Load(double d) { return {Loaded(d), SoftExtended(d)}; }

// An extended value with a full random significand, anywhere from below the least double to
// far above the largest: a random 64-bit integer times powers of two, every step exact.
Pair WideValue(std::mt19937_64& rng) {
  const std::uint64_t sig = rng() | kTop;
  Pair p{static_cast<long double>(sig), SoftExtended(sig)};
  int steps = static_cast<int>(rng() % 5);
  const double factor = rng() & 1 ? 0x1p900 : 0x1p-900;
  while (steps-- > 0) {
    p.x87 *= factor;
    p.soft *= factor;
  }
  double last = std::ldexp(1.0, static_cast<int>(rng() % 1000) - 500);
  if (rng() & 1) last = -last;
  p.x87 *= last;
  p.soft *= last;
  return p;
}

void CheckOperations(const Pair& a, const Pair& b) {
  ASSERT_TRUE(Same(a.soft + b.soft, a.x87 + b.x87)) << Describe(a) << " + " << Describe(b);
  ASSERT_TRUE(Same(a.soft - b.soft, a.x87 - b.x87)) << Describe(a) << " - " << Describe(b);
  ASSERT_TRUE(Same(a.soft * b.soft, a.x87 * b.x87)) << Describe(a) << " * " << Describe(b);
  ASSERT_TRUE(Same(a.soft / b.soft, a.x87 / b.x87)) << Describe(a) << " / " << Describe(b);
  ASSERT_EQ(a.soft <=> b.soft, a.x87 <=> b.x87) << Describe(a) << " <=> " << Describe(b);
  ASSERT_EQ(a.soft == b.soft, a.x87 == b.x87) << Describe(a) << " == " << Describe(b);
}

void CheckConversions(const Pair& a) {
  ASSERT_TRUE(Same(a.soft, a.x87));
  ASSERT_EQ(BitsOf(static_cast<double>(a.soft)), BitsOf(static_cast<double>(a.x87))) << Describe(a);
  ASSERT_EQ(BitsOf(static_cast<float>(a.soft)), BitsOf(static_cast<float>(a.x87))) << Describe(a);
  ASSERT_EQ(NearestInt64(a.soft), NearestInt64(a.x87)) << Describe(a);
  if (std::fabs(a.x87) < 0x1p63L) {
    ASSERT_EQ(static_cast<std::int64_t>(a.soft), static_cast<std::int64_t>(a.x87)) << Describe(a);
  }
}

TEST(SoftExtendedAgainstX87, OperationsOnDoubles) {
  Doubles doubles(1);
  for (int i = 0; i < 200000; ++i) {
    const double x = doubles.Next();
    const Pair a = Load(x), b = Load(doubles.Near(x));
    CheckConversions(a);
    CheckOperations(a, b);
    // What the operations give is an operand with a full significand.
    CheckConversions({a.x87 * b.x87, a.soft * b.soft});
    CheckConversions({a.x87 / b.x87, a.soft / b.soft});
    CheckConversions({a.x87 + b.x87, a.soft + b.soft});
    if (HasFatalFailure()) return;
  }
}

TEST(SoftExtendedAgainstX87, OperationsOnFullSignificands) {
  std::mt19937_64 rng(2);
  for (int i = 0; i < 100000; ++i) {
    const Pair a = WideValue(rng);
    Pair b = WideValue(rng);
    if (rng() % 4 == 0) {  // close in magnitude, for cancellation
      b = a;
      const double nudge = std::ldexp(1.0, -static_cast<int>(rng() % 70));
      b.x87 *= 1.0L + nudge;
      b.soft *= SoftExtended(1.0) + nudge;
      if (rng() & 1) b = {-b.x87, -b.soft};
    }
    CheckOperations(a, b);
    CheckConversions(a);
    CheckConversions({a.x87 / b.x87, a.soft / b.soft});
    if (HasFatalFailure()) return;
  }
}

TEST(SoftExtendedAgainstX87, ConversionsRoundTwiceAsTheX87Does) {
  // Significands whose bits below a double's (or a float's) sit at and around one half, at
  // exponents that reach the subnormals and the overflow of both.
  std::mt19937_64 rng(3);
  const std::uint64_t tails[] = {0x400, 0x3ff, 0x401, 0x7ff, 0xc00, 0x000, 0x800};
  const int bands[][2] = {{-1140, -1010}, {-170, -110}, {100, 140}, {1000, 1030}, {-30, 30}};
  for (int i = 0; i < 100000; ++i) {
    std::uint64_t sig = rng() | kTop;
    if (rng() & 1)
      sig = (sig & ~std::uint64_t{0x7ff}) | tails[rng() % std::size(tails)];
    else
      sig = (sig & ~((std::uint64_t{1} << 40) - 1)) | tails[rng() % std::size(tails)] << 29;
    const auto& band = bands[rng() % std::size(bands)];
    const int exponent =
        band[0] + static_cast<int>(rng() % static_cast<unsigned>(band[1] - band[0]));
    Pair p{static_cast<long double>(sig), SoftExtended(sig)};
    // 2^(exponent - 63) in two exact steps.
    const double first = std::ldexp(1.0, exponent / 2),
                 second = std::ldexp(1.0, exponent - exponent / 2 - 63);
    p.x87 = p.x87 * first * second;
    p.soft = p.soft * first * second;
    if (rng() & 1) p = {-p.x87, -p.soft};
    CheckConversions(p);
    if (HasFatalFailure()) return;
  }
}

TEST(SoftExtendedAgainstX87, TheCoreFormulas) {
  Doubles doubles(4);
  auto& rng = doubles.rng();
  for (int i = 0; i < 100000; ++i) {
    // The crossing of an edge from p to k with the line through py, compared with px.
    double px = doubles.Next(), py = doubles.Next();
    double pxv = doubles.Next(), pyv = doubles.Next(), kx = doubles.Near(pxv),
           ky = doubles.Near(pyv);
    if (rng() % 2 == 0) {  // coordinates of one level, the crossing near the point
      pxv = std::ldexp(static_cast<double>(rng() % 100000), -8),
      kx = pxv + static_cast<double>(rng() % 64) - 32;
      pyv = std::ldexp(static_cast<double>(rng() % 100000), -8),
      ky = pyv + static_cast<double>(rng() % 64) - 31.5;
      py = pyv + (ky - pyv) * std::ldexp(static_cast<double>(rng() % 1024), -10);
      px = pxv + (kx - pxv) * (py - pyv) / (ky - pyv);
      if (rng() & 1) px = std::nextafter(px, rng() & 1 ? HUGE_VAL : -HUGE_VAL);
    }
    const long double xc87 =
        (Loaded(pxv) - Loaded(kx)) * (Loaded(py) - Loaded(ky)) / (Loaded(pyv) - Loaded(ky)) +
        Loaded(kx);
    const SoftExtended xcs =
        (SoftExtended(pxv) - kx) * (SoftExtended(py) - ky) / (SoftExtended(pyv) - ky) + kx;
    ASSERT_TRUE(Same(xcs, xc87)) << pxv << " " << pyv << " " << kx << " " << ky << " " << py;
    ASSERT_EQ(xcs > px, xc87 > px) << px;

    // The scale's product, rounded to an integer, for halves and their neighbours.
    const double scale = doubles.Next();
    double v = doubles.Next();
    if (rng() & 1) v = (std::floor(v * scale) + 0.5) / scale;
    ASSERT_EQ(NearestInt64(SoftExtended(v) * scale), NearestInt64(Loaded(v) * Loaded(scale)))
        << v << " * " << scale;

    // The size's scale, (n - 1) / extent, and the start's shift.
    const auto n = static_cast<std::int32_t>(rng());
    ASSERT_EQ(BitsOf(static_cast<double>((SoftExtended(n) - 1) / v)),
              BitsOf(static_cast<double>((static_cast<long double>(n) - 1) / Loaded(v))))
        << n << " / " << v;
    ASSERT_EQ(BitsOf(static_cast<double>(SoftExtended(v) + SoftExtended(17) / 20)),
              BitsOf(static_cast<double>(Loaded(v) + 0.85L)))
        << v;
    ASSERT_EQ(BitsOf(static_cast<double>(SoftExtended(v) - SoftExtended(3) / 5)),
              BitsOf(static_cast<double>(Loaded(v) - 0.6L)))
        << v;

    // A replay position, a float moved by an origin and stored as a float.
    const float f = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
    ASSERT_EQ(BitsOf(static_cast<float>(SoftExtended(f) - v)),
              BitsOf(static_cast<float>(Loaded(f) - Loaded(v))))
        << f << " - " << v;
    ASSERT_EQ(BitsOf(static_cast<float>(-SoftExtended(f) - v)),
              BitsOf(static_cast<float>(-Loaded(f) - Loaded(v))))
        << f << " - " << v;
  }
}

TEST(SoftExtendedAgainstX87, ConstantsAsTheLiterals) {
  EXPECT_TRUE(Same(SoftExtended(17) / 20, 0.85L));
  EXPECT_TRUE(Same(SoftExtended(3) / 5, 0.6L));
  EXPECT_TRUE(Same(SoftExtended(1.5), 1.5L));
}

TEST(SoftExtendedAgainstX87, TheEndsOfTheExponentRange) {
  // Products and quotients that overflow the x87 range or fall into its denormals.
  std::mt19937_64 rng(5);
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t sig = rng() | kTop;
    Pair a{static_cast<long double>(sig), SoftExtended(sig)};
    const bool up = rng() & 1;
    const int steps = 17 + static_cast<int>(rng() % 2);
    for (int s = 0; s < steps; ++s) {
      const double factor = std::ldexp(1.0, (up ? 1 : -1) * (900 + static_cast<int>(rng() % 100)));
      a.x87 *= factor;
      a.soft *= factor;
      ASSERT_TRUE(Same(a.soft, a.x87)) << "step " << s;
    }
    const Pair b = WideValue(rng);
    CheckOperations(a, b);
    CheckConversions(a);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace velmora

#endif  // LDBL_MANT_DIG == 64
