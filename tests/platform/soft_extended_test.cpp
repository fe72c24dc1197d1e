// The software extended type on its own, with results worked out by hand: these hold on every
// target. soft_extended_x87_test.cpp holds it against long double where that is x87 extended.
#include "platform/soft_extended.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace velmora {
namespace {

using Kind = SoftExtended::Kind;
constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

double FromBits(std::uint64_t bits) { return std::bit_cast<double>(bits); }
std::uint64_t BitsOf(double d) { return std::bit_cast<std::uint64_t>(d); }

// value == significand * 2^(exponent - 63)
void ExpectFinite(const SoftExtended& x, bool negative, std::int32_t exponent,
                  std::uint64_t significand, const char* what) {
  EXPECT_EQ(x.kind(), Kind::Finite) << what;
  EXPECT_EQ(x.negative(), negative) << what;
  EXPECT_EQ(x.exponent(), exponent) << what;
  EXPECT_EQ(x.significand(), significand) << std::hex << x.significand() << " " << what;
}

TEST(SoftExtended, LoadsDoublesExactly) {
  ExpectFinite(SoftExtended(1.0), false, 0, kTop, "1");
  ExpectFinite(SoftExtended(-1.5), true, 0, kTop | kTop >> 1, "-1.5");
  ExpectFinite(SoftExtended(0x1p-1074), false, -1074, kTop, "least subnormal");
  ExpectFinite(SoftExtended(0x3p-1074), false, -1073, kTop | kTop >> 1, "3 * least subnormal");
  ExpectFinite(SoftExtended(DBL_MAX), false, 1023, ~std::uint64_t{0} << 11, "largest double");
  ExpectFinite(SoftExtended(-9223372036854775807 - 1), true, 63, kTop, "INT64_MIN");
  ExpectFinite(SoftExtended(~std::uint64_t{0}), false, 63, ~std::uint64_t{0}, "UINT64_MAX");
  EXPECT_EQ(SoftExtended(-0.0).kind(), Kind::Zero);
  EXPECT_TRUE(SoftExtended(-0.0).negative());
  EXPECT_EQ(SoftExtended(0).kind(), Kind::Zero);
  EXPECT_FALSE(SoftExtended(0).negative());
  EXPECT_EQ(SoftExtended(-HUGE_VAL).kind(), Kind::Infinite);
  // A signalling NaN loads quiet, its payload kept in the top of the significand.
  const SoftExtended snan(FromBits(0xfff0000000000001));
  EXPECT_EQ(snan.kind(), Kind::NaN);
  EXPECT_TRUE(snan.negative());
  EXPECT_EQ(snan.significand(), 0xc000000000000800u);

  // Every double comes back unchanged, a NaN quietened.
  std::mt19937_64 rng(11);
  for (int i = 0; i < 100000; ++i) {
    const std::uint64_t bits = rng();
    const double d = FromBits(bits);
    const std::uint64_t expected = std::isnan(d) ? bits | std::uint64_t{1} << 51 : bits;
    ASSERT_EQ(BitsOf(static_cast<double>(SoftExtended(d))), expected) << std::hex << bits;
  }
}

TEST(SoftExtended, EachOperationRoundsOnceToSixtyFourBits) {
  // 2^62 + 0.75 needs 65 bits: between 2^62 + 0.5 and 2^62 + 1, a half, to the even one.
  ExpectFinite(SoftExtended(0x1p62) + 0.75, false, 62, kTop + 2, "2^62 + 0.75");
  // 2^62 + 0.25: the same half between 2^62 and 2^62 + 0.5 goes down.
  ExpectFinite(SoftExtended(0x1p62) + 0.25, false, 62, kTop, "2^62 + 0.25");
  // (2^64 - 1) + 0.5 carries into a new top bit: 2^64.
  ExpectFinite(SoftExtended(~std::uint64_t{0}) + 0.5, false, 64, kTop, "2^64 - 1/2");
  ExpectFinite(SoftExtended(~std::uint64_t{0}) + 0.4375, false, 63, ~std::uint64_t{0},
               "2^64 - 9/16");
  // Subtractions whose smaller operand falls off the end: 1 - 2^-65 is half way between
  // 1 - 2^-64 (odd) and 1 (even); 1 - 3 * 2^-66 is nearer the lower one; 1 - 2^-100 is 1.
  ExpectFinite(SoftExtended(1.0) - 0x1p-65, false, 0, kTop, "1 - 2^-65");
  ExpectFinite(SoftExtended(1.0) - 0x3p-66, false, -1, ~std::uint64_t{0}, "1 - 3 * 2^-66");
  ExpectFinite(SoftExtended(1.0) - 0x1p-100, false, 0, kTop, "1 - 2^-100");
  ExpectFinite(SoftExtended(-1.0) + 0x1p-64, true, -1, ~std::uint64_t{0}, "-1 + 2^-64");
  // 1/3 is 0.0101..., its 65th bit is 1 and more follow: the last kept bit is rounded up.
  ExpectFinite(SoftExtended(1) / 3, false, -2, 0xaaaaaaaaaaaaaaabu, "1/3");
  ExpectFinite(SoftExtended(-2) / 3, true, -1, 0xaaaaaaaaaaaaaaabu, "-2/3");
  // (2^32 + 1)^2 = 2^64 + 2^33 + 1 needs 65 bits; the last one is exactly a half: to even.
  ExpectFinite(SoftExtended(4294967297.0) * 4294967297.0, false, 64,
               kTop + (std::uint64_t{1} << 32), "(2^32 + 1)^2");
  // 0.1 * 5 keeps the double's excess over one half.
  EXPECT_GT(SoftExtended(0.1) * 5, 0.5);
  EXPECT_EQ(NearestInt64(SoftExtended(0.1) * 5), 1);
  // x - x is +0; -0 + -0 is -0.
  EXPECT_FALSE((SoftExtended(-3.0) - -3.0).negative());
  EXPECT_TRUE((SoftExtended(-0.0) + -0.0).negative());
  EXPECT_TRUE((SoftExtended(-0.0) * 2).negative());
}

TEST(SoftExtended, RoundsAgainToDoubleAndFloat) {
  // 1 + 2^-53 + 2^-70 is first rounded to 64 bits, 1 + 2^-53, a half between two doubles that
  // goes to the even one, 1; rounded straight to double it would be 1 + 2^-52.
  const SoftExtended twice = SoftExtended(1.0) + 0x1p-53 + 0x1p-70;
  EXPECT_EQ(static_cast<double>(twice), 1.0);
  EXPECT_EQ(static_cast<double>(SoftExtended(1.0) + 0x1p-53 + 0x1p-62), 1.0 + 0x1p-52);
  // A half above the largest double goes to the even neighbour, 2^1024: infinity.
  EXPECT_EQ(static_cast<double>(SoftExtended(DBL_MAX) + 0x1p970), HUGE_VAL);
  EXPECT_EQ(static_cast<double>(SoftExtended(DBL_MAX) + 0x1p969), DBL_MAX);
  EXPECT_EQ(static_cast<double>(-SoftExtended(DBL_MAX) * 2), -HUGE_VAL);
  // Gradual underflow: halves of the least subnormal go to even.
  const SoftExtended least(0x1p-1074);
  EXPECT_EQ(BitsOf(static_cast<double>(least / 2)), 0u);
  EXPECT_EQ(BitsOf(static_cast<double>(-least / 2)), kTop);
  EXPECT_EQ(BitsOf(static_cast<double>(least * 3 / 4)), 1u);
  EXPECT_EQ(BitsOf(static_cast<double>(least * 3 / 2)), 2u);
  EXPECT_EQ(BitsOf(static_cast<double>(least * 5 / 2)), 2u);
  // Just below the least normal double, rounded up into it.
  EXPECT_EQ(static_cast<double>(SoftExtended(DBL_MIN) - least / 2), DBL_MIN);
  EXPECT_EQ(static_cast<double>(SoftExtended(DBL_MIN) - least), DBL_MIN - 0x1p-1074);
  // Float: the same rules at 24 bits.
  EXPECT_EQ(static_cast<float>(SoftExtended(1.0) + 0x1p-24 + 0x1p-70), 1.0f);
  EXPECT_EQ(static_cast<float>(SoftExtended(1.0) + 0x1p-24 + 0x1p-40), 1.0f + 0x1p-23f);
  EXPECT_EQ(static_cast<float>(SoftExtended(FLT_MAX) + 0x1p103), HUGE_VALF);
  EXPECT_EQ(static_cast<float>(SoftExtended(0x1p-150)), 0.0f);
  EXPECT_EQ(static_cast<float>(SoftExtended(0x3p-151)), 0x1p-149f);
  EXPECT_EQ(
      std::bit_cast<std::uint32_t>(static_cast<float>(SoftExtended(FromBits(0x7ff123456789abcd)))),
      0x7fc91a2bu);  // quiet bit set, the payload's top 22 bits after it
}

TEST(SoftExtended, NaNsAndInfinitiesAsTheX87GivesThem) {
  const SoftExtended inf(HUGE_VAL), zero(0.0);
  const SoftExtended small_nan(FromBits(0x7ff8000000000001)), big_nan(FromBits(0xfff8000000000002));
  auto expect_nan = [](const SoftExtended& x, bool negative, std::uint64_t significand,
                       const char* what) {
    EXPECT_EQ(x.kind(), Kind::NaN) << what;
    EXPECT_EQ(x.negative(), negative) << what;
    EXPECT_EQ(x.significand(), significand) << std::hex << x.significand() << " " << what;
  };
  // The default NaN: negative, nothing but the quiet bit.
  expect_nan(inf - inf, true, 0xc000000000000000, "inf - inf");
  expect_nan(inf + -inf, true, 0xc000000000000000, "inf + -inf");
  expect_nan(zero * -inf, true, 0xc000000000000000, "0 * -inf");
  expect_nan(zero / zero, true, 0xc000000000000000, "0 / 0");
  expect_nan(inf / -inf, true, 0xc000000000000000, "inf / -inf");
  // Two NaNs: the larger significand, whatever the order and the operation.
  expect_nan(small_nan + big_nan, true, 0xc000000000001000, "small + big");
  expect_nan(big_nan * small_nan, true, 0xc000000000001000, "big * small");
  expect_nan(small_nan / big_nan, true, 0xc000000000001000, "small / big");
  // Equal significands: the positive one.
  expect_nan(-small_nan + small_nan, false, 0xc000000000000800, "-nan + nan");
  expect_nan(small_nan - small_nan, false, 0xc000000000000800, "nan - nan");
  // One NaN: it, with its sign, also when subtracted.
  expect_nan(SoftExtended(1.0) - small_nan, false, 0xc000000000000800, "1 - nan");
  expect_nan(-small_nan, true, 0xc000000000000800, "-nan");
  EXPECT_EQ(BitsOf(static_cast<double>(big_nan + 1)), 0xfff8000000000002u);

  EXPECT_EQ(static_cast<double>(SoftExtended(1) / -zero), -HUGE_VAL);
  EXPECT_EQ(static_cast<double>(inf * -2), -HUGE_VAL);
  EXPECT_EQ(static_cast<double>(inf - 1e300), HUGE_VAL);
  EXPECT_EQ(BitsOf(static_cast<double>(SoftExtended(-1) / inf)), kTop);

  EXPECT_FALSE(small_nan == small_nan);
  EXPECT_FALSE(small_nan < 1 || small_nan > 1 || small_nan <= 1 || small_nan >= 1);
  EXPECT_TRUE(small_nan != small_nan);
  EXPECT_TRUE(IsNaN(small_nan) && !IsNaN(inf));
}

TEST(SoftExtended, ComparesByValue) {
  EXPECT_TRUE(SoftExtended(0.0) == SoftExtended(-0.0));
  EXPECT_TRUE(SoftExtended(1.0) + 0x1p-63 > 1.0);
  EXPECT_TRUE(SoftExtended(-1.0) - 0x1p-63 < -1.0);
  EXPECT_TRUE(SoftExtended(-HUGE_VAL) < -DBL_MAX);
  EXPECT_TRUE(SoftExtended(-0x1p-1074) < 0);
  EXPECT_TRUE(SoftExtended(0x1p-1074) > -0.0);
  EXPECT_TRUE(SoftExtended(2) < 3 && SoftExtended(-3) < -2 && SoftExtended(-1) < 0x1p-1000);
  EXPECT_TRUE(Abs(SoftExtended(-2.5)) == 2.5);
}

TEST(SoftExtended, RoundsToIntegersHalvesToEven) {
  struct Case {
    SoftExtended value;
    std::optional<std::int64_t> expected;
  };
  const SoftExtended two63(0x1p63);
  const Case cases[] = {
      {0.5, 0},
      {1.5, 2},
      {2.5, 2},
      {-2.5, -2},
      {-3.5, -4},
      {0.49999999999999994, 0},
      {-0.0, 0},
      {SoftExtended(0x1p-1000) * 0x1p-1000, 0},
      {SoftExtended(0.5) + 0x1p-64, 1},
      {two63 - 1, 9223372036854775807},  // 2^63 - 1 is exact in 64 bits
      {two63 - 0.5, std::nullopt},       // a half, to the even 2^63: beyond
      {two63 - 1.5, 9223372036854775806},
      {-two63, std::numeric_limits<std::int64_t>::min()},
      {-two63 - 0.5, std::numeric_limits<std::int64_t>::min()},  // 65 bits: rounds to -2^63
      {-two63 - 1, std::nullopt},
      {two63, std::nullopt},
      {HUGE_VAL, std::nullopt},
      {-HUGE_VAL, std::nullopt},
      {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
      {2147483647.5, 2147483648},
      {-2147483648.5, -2147483648},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NearestInt64(c.value), c.expected) << static_cast<double>(c.value);

  EXPECT_EQ(static_cast<std::int64_t>(SoftExtended(-7.9)), -7);
  EXPECT_EQ(static_cast<std::size_t>(SoftExtended(7.9)), 7u);
  EXPECT_EQ(static_cast<std::uint64_t>(SoftExtended(~std::uint64_t{0})), ~std::uint64_t{0});
  EXPECT_EQ(static_cast<int>(SoftExtended(0.999)), 0);
}

TEST(SoftExtended, ReachesTheX87ExponentRange) {
  // 2^16383 is the largest power of two; twice it overflows to infinity.
  SoftExtended big(1.0);
  for (int i = 0; i < 16; ++i) big *= 0x1p1000;
  big *= 0x1p383;
  ExpectFinite(big, false, 16383, kTop, "2^16383");
  EXPECT_EQ((big * 2).kind(), Kind::Infinite);
  EXPECT_EQ((big + big).kind(), Kind::Infinite);
  EXPECT_EQ(static_cast<double>(big), HUGE_VAL);
  // Below 2^-16382 the significand loses bits: 2^-16382 * (1 + 2^-63) / 2 is a half of the
  // least denormal above 2^-16383, which goes to even.
  SoftExtended tiny(1.0);
  for (int i = 0; i < 16; ++i) tiny *= 0x1p-1000;
  tiny *= 0x1p-382;
  ExpectFinite(tiny, false, -16382, kTop, "2^-16382");
  ExpectFinite((tiny + tiny * 0x1p-63) / 2, false, -16383, kTop, "denormal half to even");
  ExpectFinite(tiny * 0x1p-63, false, -16445, kTop, "least denormal");
  EXPECT_EQ((tiny * 0x1p-64).kind(), Kind::Zero);  // a half of it: to even, zero
  ExpectFinite(tiny * 0x3p-65, false, -16445, kTop, "three quarters of the least denormal");
  EXPECT_EQ(static_cast<double>(tiny), 0.0);
}

}  // namespace
}  // namespace velmora
