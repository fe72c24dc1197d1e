/*
 * Checks how Guarded ends an event when its body throws: the rest of the body is skipped, the
 * error's text is shown in one box, and changes already made stay. A nested Guarded passes the
 * error on to the outermost one, which shows it. Later tests provoke errors through real controls
 * and then look at what the window still holds.
 */
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "window_fixture.h"

namespace velmora {
namespace {

using Guard = WindowTest;

TEST_F(Guard, AnErrorEndsTheHandlerShowsTheFrameworkTextAndKeepsTheState) {
  struct Case {
    void (*raise)();
    const char* text;
  };
  // A std::length_error, which a vector throws when asked for an impossible size, is reported like
  // a failed allocation.
  const Case cases[] = {
      {[] { ThrowRangeError(); }, "Range check error"},
      {[] { ThrowInvalidOp(); }, "Invalid floating point operation"},
      {[] { ThrowZeroDivide(); }, "Floating point division by zero"},
      {[] { ThrowConvertError("x"); }, "'x' is not a valid integer value"},
      {[] { throw std::bad_alloc(); }, "Out of memory"},
      {[] { throw std::length_error("vector"); }, "Out of memory"},
  };
  for (const Case& c : cases) {
    desktop.errors.clear();
    int reached = 0;
    window.Guarded([&] {
      window.Scale = 7;
      ++reached;
      c.raise();
      ++reached;
    });
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(window.Scale, 7);
    EXPECT_EQ(desktop.errors, std::vector<std::string>{c.text});
  }
}

TEST_F(Guard, AnErrorInANestedEventEndsTheOuterOneAndIsShownOnce) {
  bool outer_went_on = false;
  window.Guarded([&] {
    window.Guarded([] { ThrowRangeError(); });
    outer_went_on = true;
  });
  EXPECT_FALSE(outer_went_on);
  EXPECT_EQ(desktop.errors, std::vector<std::string>{"Range check error"});
  // And the next event is an outermost one again.
  window.Guarded([] { ThrowZeroDivide(); });
  // If the window still took itself to be inside the earlier event, this error would be passed on
  // instead of shown.
  EXPECT_EQ(desktop.errors.size(), 2u);
}

TEST_F(Guard, TheWindowKeepsRunningAfterAnError) {
  Create();
  window.SetSize.Click();
  window.WidthEdit.UserSetText("7");  // no level: division by zero
  ASSERT_EQ(desktop.errors.size(), 1u);
  LoadLevel(100, 50);
  // Width 241 means a scale of (241 - 1) / 100 = 2.4, so the height becomes 50 * 2.4 + 1 = 121.
  Retype(window.WidthEdit, "241");
  EXPECT_EQ(window.HeightEdit.Text(), "121");
  window.ShowMap.Click();
  EXPECT_TRUE(window.SaveMap.Enabled());
  EXPECT_EQ(desktop.errors.size(), 1u);
}

TEST_F(Guard, ADrawingThatStopsShowsWhatWasDrawnAndLeavesSaveAlone) {
  Create();
  LoadLevel(10, 5);
  window.Level.Objects.push_back({7, 0, 2, 2});  // a kind with no colour
  // ObjectHigh must follow the push, as it marks the last object in use.
  window.Level.ObjectHigh = static_cast<std::int32_t>(window.Level.Objects.size()) - 1;
  window.ShowMap.Click();
  EXPECT_EQ(desktop.errors, std::vector<std::string>{"Range check error"});
  ASSERT_NE(window.Map.Picture(), nullptr);
  EXPECT_EQ(window.Map.Picture()->Width(), 49);
  EXPECT_EQ(window.Map.Picture()->Pixel(0, 0), MapColors::Defaults()[kGround]);
  EXPECT_FALSE(window.SaveMap.Enabled());
}

TEST_F(Guard, ATooLargeMapStopsBeforeAnyPictureIsMade) {
  Create();
  LoadLevel(10, 5);
  window.ShowMap.Click();
  const auto before = window.Map.Picture();
  window.Level.LevelHeight = 1e12;  // the height does not fit 32 bits
  window.ShowMap.Click();
  EXPECT_EQ(desktop.errors, std::vector<std::string>{"Range check error"});
  EXPECT_EQ(window.Map.Width(), 49);  // the width was set before the height failed
  EXPECT_EQ(window.Map.Picture(), before);
  // Still enabled from the first click; the failed one does not touch it.
  EXPECT_TRUE(window.SaveMap.Enabled());
}

}  // namespace
}  // namespace velmora
