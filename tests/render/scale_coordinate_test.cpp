#include "scale_coordinate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "platform/errors.h"

namespace velmora {
namespace {

// The quick path must agree with the extended product everywhere, halves and near-halves
// included, and leave the errors to it.
TEST(ScaleCoordinate, AgreesWithTheExtendedProduct) {
  std::mt19937_64 rng(5);
  const std::vector<double> scales = {4.8, 24.0, 2.4, 0.06, 1.0, 3.0000000000000004, 1e-9};
  int checked = 0;
  for (int i = 0; i < 2000000; ++i) {
    const double scale = scales[static_cast<std::size_t>(i) % scales.size()];
    double v = std::ldexp(static_cast<double>(rng() >> 11), -static_cast<int>(rng() % 64));
    if (rng() & 1) v = -v;
    switch (i % 4) {
      case 0:  // a product that is a half, or a hair beside one
        v = (std::floor(v * scale) + 0.5) / scale;
        break;
      case 1: v = std::nextafter((std::floor(v * scale) + 0.5) / scale, 0.0); break;
      default: break;
    }
    std::int32_t expected;
    try {
      expected = RoundProduct32(v, scale);
    } catch (const Error&) {
      continue;
    }
    ASSERT_EQ(ScaleCoordinate(v, scale), expected) << v << " * " << scale;
    ++checked;
  }
  EXPECT_GT(checked, 1000000);
}

TEST(ScaleCoordinate, HalvesGoToTheEvenNeighbour) {
  struct Case {
    double value, scale;
    std::int32_t expected;
  };
  const std::vector<Case> cases = {
      {2.5, 1, 2},
      {3.5, 1, 4},
      {-2.5, 1, -2},
      {0.5, 1, 0},
      {1.5, 1, 2},
      // The double nearest 4.8 lies a little below it: the product is just below 1.5, which
      // a double product would round up to exactly 1.5 and then to 2.
      {0.3125, 4.8, 1},
      {100, 4.8, 480},
      {2147483647, 1, 2147483647},
      {-2147483648.0, 1, -2147483647 - 1},
  };
  for (const auto& k : cases) EXPECT_EQ(ScaleCoordinate(k.value, k.scale), k.expected) << k.value;
}

TEST(ScaleCoordinate, OutOfRangeAndNaNKeepTheirErrors) {
  struct Case {
    double value;
    ErrorKind kind;
  };
  const std::vector<Case> cases = {
      {2147483648.0, ErrorKind::Range},
      {-2147483649.0, ErrorKind::Range},
      {1e30, ErrorKind::InvalidOp},
      {std::numeric_limits<double>::quiet_NaN(), ErrorKind::InvalidOp},
      {std::numeric_limits<double>::infinity(), ErrorKind::InvalidOp},
  };
  for (const auto& k : cases) {
    try {
      ScaleCoordinate(k.value, 1.0);
      ADD_FAILURE() << k.value;
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), k.kind) << k.value;
    }
  }
}

}  // namespace
}  // namespace velmora
