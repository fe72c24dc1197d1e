/*
 * Checks the strip of six colour stripes: how it is painted, which stripe a click picks and what
 * the colour dialog's answer changes. A test queues its answers on the scripted desktop, sends
 * MouseDown to the strip, then compares window.MapColors and the strip's pixels with the expected
 * state. The queue must be filled before the click, since an empty one acts as a cancel. The last
 * test adds a drawn map, which keeps its colours until ShowMap is clicked again.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "window_fixture.h"

namespace velmora {
namespace {

// The strip's pixel at (x, y) for the given colours: black frame rows every 16 and the outer
// columns, stripe y div 16 + 1 inside.
Color ExpectedStripPixel(const MapColors& colors, std::int32_t x, std::int32_t y) {
  // The frame has to be ruled out first: row 96 would otherwise give 96 / 16 + 1 = 7, one past the
  // last stripe. Row 95 is the last coloured row and gives 6.
  if (x == 0 || x == 56 || y % 16 == 0) return 0;
  return colors[y / 16 + 1];
}

// A failed ASSERT leaves only this helper, and the calling test goes on after it. The size is
// settled before the loops because they read every position of a 57 by 97 picture.
void ExpectStripShows(const TVelmora& window, const MapColors& colors) {
  ASSERT_NE(window.SampleColors.Picture(), nullptr);
  const Bitmap& strip = *window.SampleColors.Picture();
  ASSERT_EQ(strip.Width(), 57);
  ASSERT_EQ(strip.Height(), 97);
  int wrong = 0;
  for (std::int32_t y = 0; y < 97; ++y) {
    for (std::int32_t x = 0; x < 57; ++x) {
      // The counter moves only on a mismatch, and only the first five are reported, so a wholly
      // wrong strip does not print thousands of failures. The total is still checked at the end.
      if (strip.Pixel(x, y) != ExpectedStripPixel(colors, x, y) && ++wrong <= 5) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

class ColourStrip : public WindowTest {
 protected:
  void SetUp() override {
    Create();
    // Hooked up after Create, so that painting done while the window is built does not count as a
    // repaint.
    window.SampleColors.OnStateChanged = [this](Control&) { ++strip_repaints; };
  }
  int strip_repaints = 0;
};

TEST_F(ColourStrip, AtStartItShowsTheDefaultsInBlackFrames) {
  ExpectStripShows(window, MapColors::Defaults());
  const Bitmap& strip = *window.SampleColors.Picture();
  EXPECT_EQ(strip.Pixel(0, 0), 0u);
  EXPECT_EQ(strip.Pixel(1, 1), MakeColor(255, 255, 255));
  const Color middles[] = {MakeColor(255, 255, 255), MakeColor(212, 8, 0),
                           MakeColor(0, 0, 0),       MakeColor(0, 56, 0),
                           MakeColor(23, 18, 60),    MakeColor(48, 112, 212)};
  // Reads column 28 at rows 8, 24, 40, 56, 72 and 88, the middle of each stripe and well clear of
  // the frames.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(strip.Pixel(28, 16 * i + 8), middles[i]) << i + 1;
  EXPECT_EQ(strip.Pixel(56, 96), 0u);
  EXPECT_EQ(strip.Pixel(55, 95), MakeColor(48, 112, 212));
}

struct StripClick {
  std::int32_t x, y;
  int index;  // the colour edited
};

class StripClicks : public ColourStrip, public ::testing::WithParamInterface<StripClick> {};

TEST_P(StripClicks, ALeftClickEditsTheStripesColour) {
  const StripClick c = GetParam();
  const Color picked = MakeColor(1, 2, 3);
  desktop.color_answers.push_back({picked, true});
  // A copy taken before the click, since the click changes window.MapColors in place.
  const MapColors before = window.MapColors;
  window.SampleColors.MouseDown(MouseButton::Left, kLeftHeld | kShiftKey, c.x, c.y);
  ASSERT_EQ(desktop.color_shown.size(), 1u);
  EXPECT_EQ(desktop.color_shown[0].Color, before[c.index]);  // opens on the current colour
  EXPECT_EQ(desktop.color_shown[0].Options, kFullOpen | kAnyColor);
  MapColors expected = before;
  expected[c.index] = picked;
  EXPECT_EQ(window.MapColors, expected);
  ExpectStripShows(window, expected);
  // A lower bound only: the strip must repaint, but how many times is left open.
  EXPECT_GE(strip_repaints, 1);
  EXPECT_TRUE(desktop.errors.empty());
}

// The row alone chooses the colour, as y / 16 + 1, so a frame row belongs to the stripe below it:
// row 15 gives 1, row 16 gives 2. The column plays no part, which is why 0, 56 and even -7 still
// hit.
INSTANTIATE_TEST_SUITE_P(Rows, StripClicks,
                         ::testing::Values(StripClick{10, 0, 1}, StripClick{0, 15, 1},
                                           StripClick{56, 16, 2}, StripClick{3, 31, 2},
                                           StripClick{30, 32, 3}, StripClick{30, 63, 4},
                                           StripClick{30, 64, 5}, StripClick{40, 80, 6},
                                           StripClick{-7, 95, 6},
                                           // the bottom frame row belongs to the sixth stripe
                                           StripClick{20, 96, 6}));

TEST_F(ColourStrip, RightAndMiddleClicksDoNothing) {
  for (MouseButton button : {MouseButton::Right, MouseButton::Middle}) {
    // Row 20 lies in the second stripe, where a left click would open the dialog.
    window.SampleColors.MouseDown(button, 0, 10, 20);
  }
  EXPECT_TRUE(desktop.color_shown.empty());
  EXPECT_EQ(window.MapColors, MapColors::Defaults());
  EXPECT_EQ(strip_repaints, 0);
}

TEST_F(ColourStrip, CancelKeepsTheColourEvenAfterAnotherWasPicked) {
  // The scripted dialog writes the picked colour into itself even when it answers cancel, so the
  // window has to go by the result and not by the dialog's colour.
  desktop.color_answers.push_back({MakeColor(9, 9, 9), false});
  window.SampleColors.MouseDown(MouseButton::Left, 0, 10, 20);
  EXPECT_EQ(desktop.color_shown.size(), 1u);
  EXPECT_EQ(window.MapColors, MapColors::Defaults());
  EXPECT_EQ(strip_repaints, 0);
  ExpectStripShows(window, MapColors::Defaults());
}

TEST_F(ColourStrip, ABlackColourShowsAsOneBlackBlock) {
  desktop.color_answers.push_back({0, true});
  window.SampleColors.MouseDown(MouseButton::Left, 0, 10, 5);
  const Bitmap& strip = *window.SampleColors.Picture();
  // Rows 0 and 16 are frame and rows 1 to 15 are the stripe, so with black picked all 17 rows look
  // alike. Row 17 is the first coloured row of the second stripe.
  for (std::int32_t y = 0; y <= 16; ++y) {
    for (std::int32_t x = 0; x < 57; ++x) ASSERT_EQ(strip.Pixel(x, y), 0u) << x << ", " << y;
  }
  EXPECT_EQ(strip.Pixel(1, 17), MakeColor(212, 8, 0));
}

TEST_F(ColourStrip, RowsBeyondTheStripNeverReachBeyondTheSixColours) {
  // A mouse far below the strip (a front end's capture, say) is the range error, not an eighth
  // colour.
  window.SampleColors.MouseDown(MouseButton::Left, 0, 10, 112);
  // Row 112 would give 112 / 16 + 1 = 8. The error has to come before the dialog opens, so that
  // the user is not asked for a colour that has no place.
  EXPECT_TRUE(desktop.color_shown.empty());
  ASSERT_EQ(desktop.errors.size(), 1u);
  EXPECT_EQ(desktop.errors[0], "Range check error");
  EXPECT_EQ(window.MapColors, MapColors::Defaults());
}

TEST_F(ColourStrip, NewColoursWaitForTheNextDrawingAndDefaultsComeBackWithoutOne) {
  LoadLevel(10, 10);
  window.ShowMap.Click();
  const auto drawn = window.Map.Picture();
  ASSERT_NE(drawn, nullptr);
  const Color ground = MapColors::Defaults()[kGround];
  ASSERT_EQ(drawn->Pixel(0, 0), ground);

  const Color new_ground = MakeColor(200, 100, 50);
  desktop.color_answers.push_back({new_ground, true});
  desktop.color_answers.push_back({MakeColor(1, 1, 1), true});
  window.SampleColors.MouseDown(MouseButton::Left, 0, 0, 70);  // ground
  window.SampleColors.MouseDown(MouseButton::Left, 0, 0, 1);   // flower
  // The same pointer shows that no new picture was made, and the pixel below shows that the old
  // one was not recoloured in place.
  EXPECT_EQ(window.Map.Picture(), drawn);
  EXPECT_EQ(drawn->Pixel(0, 0), ground);

  window.ShowMap.Click();
  ASSERT_NE(window.Map.Picture(), drawn);
  EXPECT_EQ(window.Map.Picture()->Pixel(0, 0), new_ground);

  const auto redrawn = window.Map.Picture();
  window.DefaultColors.Click();
  EXPECT_EQ(window.MapColors, MapColors::Defaults());
  ExpectStripShows(window, MapColors::Defaults());
  // Resetting the colours repaints the strip at once but leaves the map alone, so it still shows
  // the edited ground.
  EXPECT_EQ(window.Map.Picture(), redrawn);
  EXPECT_EQ(redrawn->Pixel(0, 0), new_ground);
}

}  // namespace
}  // namespace velmora
