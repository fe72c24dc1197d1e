#include "platform/rounding.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/errors.h"

namespace velmora {
namespace {

TEST(Rounding, HalvesGoToEven) {
  struct Case {
    double value;
    std::int64_t expected;
  } cases[] = {{2.5, 2}, {3.5, 4},       {-2.5, -2},     {-3.5, -4}, {0.5, 0},
               {1.5, 2}, {2.4999999, 2}, {2.5000001, 3}, {-0.5, 0},  {480.0, 480}};
  for (const auto& c : cases) EXPECT_EQ(RoundToInt64(c.value), c.expected) << (double)c.value;
}

TEST(Rounding, ProductIsNotRoundedToDoubleFirst) {
  // 4.8 is stored as 4.79999999999999982236431605997495353221893310546875; times 12.5 that is
  // 59.99999999999999778..., which a double product rounds up to exactly 60 but the 64-bit
  // significand keeps below: both still round to 60. A half case shows the difference:
  // 0.1 * 5 is 0.5000000000000000277 exactly; a double product rounds it to 0.5 (then to 0),
  // the extended product keeps it above one half and rounds to 1.
  EXPECT_EQ(RoundProduct64(0.1, 5.0), 1);
  EXPECT_EQ(RoundProduct64(4.8, 12.5), 60);
  EXPECT_EQ(RoundProduct64(100.0, 4.8), 480);
}

TEST(Rounding, LimitsGiveTheFrameworkErrors) {
  EXPECT_EQ(RoundToInt32(2147483647.0), 2147483647);
  EXPECT_EQ(RoundToInt32(-2147483648.0), -2147483647 - 1);
  auto kind_of = [](auto f) {
    try {
      f();
    } catch (const Error& e) {
      return e.kind();
    }
    return static_cast<ErrorKind>(-1);
  };
  EXPECT_EQ(kind_of([] { RoundToInt32(2147483648.0); }), ErrorKind::Range);
  EXPECT_EQ(kind_of([] { RoundToInt32(-2147483649.0); }), ErrorKind::Range);
  EXPECT_EQ(kind_of([] { RoundToInt64(9223372036854775808.0); }), ErrorKind::InvalidOp);
  EXPECT_EQ(kind_of([] { RoundToInt64(std::numeric_limits<double>::quiet_NaN()); }),
            ErrorKind::InvalidOp);
  EXPECT_EQ(kind_of([] { RoundToInt64(std::numeric_limits<double>::infinity()); }),
            ErrorKind::InvalidOp);
  EXPECT_EQ(RoundToInt64(-9223372036854775808.0), INT64_MIN);
}

}  // namespace
}  // namespace velmora
