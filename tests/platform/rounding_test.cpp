#include "platform/rounding.h"

#include <gtest/gtest.h>

#include "platform/errors.h"

namespace velmora {
namespace {

TEST(Rounding, HalvesGoToEven) {
  struct Case {
    long double value;
    std::int64_t expected;
  } cases[] = {{2.5L, 2}, {3.5L, 4}, {-2.5L, -2}, {-3.5L, -4}, {0.5L, 0}, {1.5L, 2},
               {2.4999999L, 2}, {2.5000001L, 3}, {-0.5L, 0}, {480.0L, 480}};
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
  EXPECT_EQ(RoundToInt32(2147483647.0L), 2147483647);
  EXPECT_EQ(RoundToInt32(-2147483648.0L), -2147483647 - 1);
  auto kind_of = [](auto f) {
    try {
      f();
    } catch (const Error& e) {
      return e.kind();
    }
    return static_cast<ErrorKind>(-1);
  };
  EXPECT_EQ(kind_of([] { RoundToInt32(2147483648.0L); }), ErrorKind::Range);
  EXPECT_EQ(kind_of([] { RoundToInt32(-2147483649.0L); }), ErrorKind::Range);
  EXPECT_EQ(kind_of([] { RoundToInt64(9223372036854775808.0L); }), ErrorKind::InvalidOp);
  EXPECT_EQ(kind_of([] { RoundToInt64(__builtin_nanl("")); }), ErrorKind::InvalidOp);
  EXPECT_EQ(kind_of([] { RoundToInt64(__builtin_infl()); }), ErrorKind::InvalidOp);
  EXPECT_EQ(RoundToInt64(-9223372036854775808.0L), INT64_MIN);
}

}  // namespace
}  // namespace velmora
