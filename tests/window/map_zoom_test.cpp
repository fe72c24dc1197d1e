/*
 * Checks the fixed ladder of zoom factors from 0.125 to 16 and the ways to move along it. Step
 * moves by a number of rungs and stops at the ends, Wheel gathers deltas until they make 120 and
 * then steps, and Reset goes back to 1. Their results say whether the factor changed.
 */
#include "window/map_zoom.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace velmora {
namespace {

std::vector<double> FactorsStepping(MapZoom& zoom, int direction, int times) {
  std::vector<double> seen;
  for (int i = 0; i < times; ++i) {
    zoom.Step(direction);
    seen.push_back(zoom.Factor());
  }
  return seen;
}

TEST(MapZoom, StepsFromOneToOneUpAndDownStopAtTheLimits) {
  MapZoom zoom;
  EXPECT_EQ(zoom.Factor(), 1.0);
  EXPECT_TRUE(zoom.IsOneToOne());
  EXPECT_EQ(FactorsStepping(zoom, 1, 8), (std::vector<double>{2, 3, 4, 6, 8, 12, 16, 16}));
  EXPECT_FALSE(zoom.Step(1));
  EXPECT_EQ(FactorsStepping(zoom, -1, 11),
            (std::vector<double>{12, 8, 6, 4, 3, 2, 1, 0.5, 0.25, 0.125, 0.125}));
  EXPECT_FALSE(zoom.Step(-1));
  // An oversized step is cut to the limit and still reports a change, since the factor went from
  // 0.125 to 16.
  EXPECT_TRUE(zoom.Step(INT_MAX));
  EXPECT_EQ(zoom.Factor(), 16.0);
  EXPECT_TRUE(zoom.Step(INT_MIN));
  EXPECT_EQ(zoom.Factor(), 0.125);
}

TEST(MapZoom, ResetReturnsToOneToOne) {
  MapZoom zoom;
  EXPECT_FALSE(zoom.Reset());
  zoom.Step(3);
  EXPECT_TRUE(zoom.Reset());
  EXPECT_TRUE(zoom.IsOneToOne());
  zoom.Step(-2);
  EXPECT_TRUE(zoom.Reset());
  EXPECT_EQ(zoom.Factor(), 1.0);
}

struct WheelCase {
  const char* name;
  std::vector<int> deltas;
  double factor;  // after all of them
};

class Wheel : public ::testing::TestWithParam<WheelCase> {};

TEST_P(Wheel, NotchesStepAndFineTurnsAddUp) {
  MapZoom zoom;
  for (int delta : GetParam().deltas) zoom.Wheel(delta);
  EXPECT_EQ(zoom.Factor(), GetParam().factor);
}

// In {180, 60} the first turn makes one step and leaves 60, which the second completes to another,
// giving 3. In {100, -20, 100} each change of direction drops what was gathered, so 120 is never
// reached; a plain sum of 180 would have stepped.
INSTANTIATE_TEST_SUITE_P(
    Turns, Wheel,
    ::testing::Values(WheelCase{"one_notch_up", {120}, 2}, WheelCase{"one_notch_down", {-120}, 0.5},
                      WheelCase{"two_notches_at_once", {240}, 3},
                      WheelCase{"fine_turns_make_a_notch", {40, 40, 40}, 2},
                      WheelCase{"fine_turns_short_of_a_notch", {40, 40, 39}, 1},
                      WheelCase{"a_turn_back_starts_afresh", {100, -20, 100}, 1},
                      WheelCase{"a_remainder_carries", {180, 60}, 3},
                      WheelCase{"sideways_only", {0, 0}, 1},
                      WheelCase{"far_past_the_top", {120 * 50}, 16},
                      WheelCase{"far_past_the_bottom", {-120 * 50}, 0.125}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(MapZoom, WheelReportsOnlyARealChange) {
  MapZoom zoom;
  EXPECT_FALSE(zoom.Wheel(60));
  EXPECT_TRUE(zoom.Wheel(60));
  zoom.Step(100);
  // A full notch, but the factor is already 16, so nothing changes.
  EXPECT_FALSE(zoom.Wheel(120));
}

}  // namespace
}  // namespace velmora
