/*
 * Checks the width and height fields, where the user types the map's size in pixels and the window
 * derives the scale. A typed size gives the scale (size - 1) / extent, held to at most 24 with a
 * warning; the other field is then rewritten from that scale. A field recomputes only while it has
 * the focus, so writing the other field does not set off a calculation back. When the typed field
 * itself is rewritten with a new number its handler runs again, nested in the first run. A level
 * has to be loaded for the extents, and SetSize clicked to enable the fields, before typing has an
 * effect.
 */
#include <gtest/gtest.h>

#include <string>

#include "window_fixture.h"

namespace velmora {
namespace {

// Compared as a whole with each message box, so a change to the window's text has to be made here
// too.
const std::string kWarning =
    "Установленный масштаб необоснованно велик и может привести к неработоспособности программы";

class SizeFields : public WindowTest {
 protected:
  void SetUp() override {
    Create();
    LoadLevel(100, 50);
    // The fields are disabled until this click, and a disabled field ignores typing.
    window.SetSize.Click();
  }
};

TEST_F(SizeFields, TheDefaultScaleShowsTheMapSize) {
  // 100 * 4.8 + 1 = 481 and 50 * 4.8 + 1 = 241.
  EXPECT_EQ(window.WidthEdit.Text(), "481");
  EXPECT_EQ(window.HeightEdit.Text(), "241");
  EXPECT_EQ(window.Scale, 4.8);
  EXPECT_TRUE(window.WidthEdit.Enabled());
  EXPECT_TRUE(window.HeightEdit.Enabled());
}

// One text typed into one field, with both fields and the scale as they stand after the last
// character.
struct SizeCase {
  const char* name;
  bool height_field;  // typed into the height field, else the width field
  bool paste;         // the whole text in one step, else one character at a time
  const char* input;
  const char* width;
  const char* height;
  double scale;
  int warnings;
  const char* error;  // the error box's text, or null for none
};

// Width 241 gives (241 - 1) / 100 = 2.4 and the height 50 * 2.4 + 1 = 121. Height 2000 gives 1999
// / 50 = 39.98, is cut to 24, and shows 2401 by 1201. A number that parses is written back in
// plain decimal, so 007 becomes 7 and $3E9 becomes 1001. In 12a the text 12 has already set 11 /
// 100 = 0.11 before the letter fails, and that scale stays. In -99 the lone minus fails first,
// then -9 and -99 parse.
const SizeCase kCases[] = {
    {"width 241", false, false, "241", "241", "121", 2.4, 0, nullptr},
    {"width 3000", false, false, "3000", "2401", "1201", 24, 1, nullptr},
    {"height 2000", true, false, "2000", "2401", "1201", 24, 1, nullptr},
    {"height 121", true, false, "121", "241", "121", 2.4, 0, nullptr},
    {"width 007 pasted", false, true, "007", "7", "4", 0.06, 0, nullptr},
    {"width +241 pasted", false, true, "+241", "241", "121", 2.4, 0, nullptr},
    {"width spaces pasted", false, true, "  241", "241", "121", 2.4, 0, nullptr},
    {"width hex pasted", false, true, "$3E9", "1001", "501", 10, 0, nullptr},
    {"width 0x hex pasted", false, true, "0x3e9", "1001", "501", 10, 0, nullptr},
    {"width 1", false, false, "1", "1", "1", 0, 0, nullptr},
    // -0.01 lies a little below -1/100, so the height 50 * Scale rounds to -1.
    {"width 0", false, false, "0", "0", "0", -0.01, 0, nullptr},
    {"width 12a", false, false, "12a", "12a", "7", 0.11, 0, "'12a' is not a valid integer value"},
    {"width minus", false, false, "-", "-", "241", 4.8, 0, "'-' is not a valid integer value"},
    {"width -99", false, false, "-99", "-99", "-49", -1, 0, "'-' is not a valid integer value"},
    {"width trailing space", false, true, "241 ", "241 ", "241", 4.8, 0,
     "'241 ' is not a valid integer value"},
    {"width too large", false, true, "2147483648", "2147483648", "241", 4.8, 0,
     "'2147483648' is not a valid integer value"},
};

class SizeTyping : public SizeFields, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(SizeTyping, TheScaleFollowsAndTheOtherFieldShowsIt) {
  const SizeCase& c = GetParam();
  Edit& field = c.height_field ? window.HeightEdit : window.WidthEdit;
  if (c.paste) {
    // Emptied first, which leaves the scale alone, so that the handler then sees the input as one
    // whole text.
    field.UserSetText("");
    field.UserSetText(c.input);
  } else {
    // The handler runs for the partial texts too: 3000 passes through 3, 30 and 300, whose scales
    // lie below the limit, so the last digit alone warns.
    Retype(field, c.input);
  }
  EXPECT_EQ(window.WidthEdit.Text(), c.width);
  EXPECT_EQ(window.HeightEdit.Text(), c.height);
  // Compared within a few units in the last place, since the scale is the result of a division.
  EXPECT_DOUBLE_EQ(window.Scale, c.scale);
  EXPECT_EQ(static_cast<int>(desktop.messages.size()), c.warnings);
  for (const std::string& m : desktop.messages) EXPECT_EQ(m, kWarning);
  // The message box gives the focus back to the typed field.
  for (const std::string& f : desktop.focus_at_message) EXPECT_EQ(f, field.Name());
  if (c.error != nullptr) {
    ASSERT_FALSE(desktop.errors.empty());
    // The first error is the one compared, as further characters after a bad one may fail again.
    EXPECT_EQ(desktop.errors.front(), c.error);
  } else {
    EXPECT_TRUE(desktop.errors.empty()) << desktop.errors.front();
  }
  EXPECT_TRUE(field.Focused());
}

INSTANTIATE_TEST_SUITE_P(Extents100By50, SizeTyping, ::testing::ValuesIn(kCases), NameOfCase());

TEST_F(SizeFields, TheLimitIsExactly24) {
  Retype(window.WidthEdit, "2401");  // (2401 - 1) / 100 = 24: no warning
  EXPECT_EQ(window.Scale, 24.0);
  EXPECT_TRUE(desktop.messages.empty());
  // 2401 / 100 = 24.01 is over the limit, so the scale becomes 24 and the field 2401. That text
  // gives exactly 24 again, so the nested run adds no second warning.
  Retype(window.WidthEdit, "2402");
  EXPECT_EQ(window.Scale, 24.0);
  EXPECT_EQ(window.WidthEdit.Text(), "2401");
  EXPECT_EQ(desktop.messages.size(), 1u);
}

TEST_F(SizeFields, EmptyingTheFieldChangesNothing) {
  Retype(window.WidthEdit, "241");
  // An empty text is not parsed: the scale stays at (241 - 1) / 100 = 2.4 and the height at 121.
  window.WidthEdit.UserSetText("");
  EXPECT_EQ(window.WidthEdit.Text(), "");
  EXPECT_EQ(window.HeightEdit.Text(), "121");
  EXPECT_DOUBLE_EQ(window.Scale, 2.4);
}

TEST_F(SizeFields, AFieldWrittenWithoutTheFocusNeverRecomputes) {
  // The completion of a read rewrites both fields while neither has the focus.
  Retype(window.WidthEdit, "241");
  // Moves the focus away from the width field; with the focus there, the text written by LoadLevel
  // would count as typed.
  window.SelectFile.SetFocus();
  LoadLevel(100, 50);
  EXPECT_EQ(window.Scale, 4.8);
  EXPECT_EQ(window.WidthEdit.Text(), "481");
  EXPECT_EQ(window.HeightEdit.Text(), "241");
  EXPECT_TRUE(window.SetSize.Checked());
  EXPECT_TRUE(window.WidthEdit.Enabled());  // the enabled state stays
}

TEST_F(SizeFields, DefaultSizeRestoresTheScaleAndDisablesTheFields) {
  window.ShowMap.Click();
  const auto drawn = window.Map.Picture();
  // Leaves the scale at 24, so that DefaultSize has something to restore.
  Retype(window.WidthEdit, "3000");
  window.DefaultSize.Click();
  EXPECT_EQ(window.Scale, 4.8);
  EXPECT_EQ(window.WidthEdit.Text(), "481");
  EXPECT_EQ(window.HeightEdit.Text(), "241");
  EXPECT_FALSE(window.WidthEdit.Enabled());
  EXPECT_FALSE(window.HeightEdit.Enabled());
  EXPECT_EQ(window.Map.Picture(), drawn);  // not redrawn
  window.WidthEdit.UserSetText("5");       // a disabled field takes no typing
  EXPECT_EQ(window.WidthEdit.Text(), "481");
}

class OtherExtents : public WindowTest {};

// 100.03125 * 24 = 2400.75 rounds to 2401, so the field is rewritten as 2402. The nested run gets
// 2401 / 100.03125, about 24.002, which is over the limit again: it warns a second time, writes
// the same 2402, and the chain ends.
TEST_F(OtherExtents, ARoundingUpAboveTheLimitWarnsTwice) {
  Create();
  LoadLevel(100.03125, 50);
  window.SetSize.Click();
  Retype(window.WidthEdit, "3000");
  EXPECT_EQ(desktop.messages.size(), 2u);
  EXPECT_EQ(window.Scale, 24.0);
  EXPECT_EQ(window.WidthEdit.Text(), "2402");
  EXPECT_EQ(window.HeightEdit.Text(), "1201");
}

TEST_F(OtherExtents, ARoundingDownBelowTheLimitStays) {
  Create();
  // 50.0234375 * 24 is 1200.5625, but at the scale the nested run leaves it is 1200.47: the
  // height shows the scale that stands when it is written.
  LoadLevel(100.0078125, 50.0234375);
  window.SetSize.Click();
  Retype(window.WidthEdit, "3000");
  // 100.0078125 * 24 = 2400.1875 rounds to 2400, so the field becomes 2401. The nested run then
  // gets about 23.998, under the limit, and sets that scale without a second warning.
  EXPECT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(window.WidthEdit.Text(), "2401");
  EXPECT_EQ(window.HeightEdit.Text(), "1201");
  EXPECT_DOUBLE_EQ(window.Scale, 2400 / 100.0078125);
  EXPECT_LT(window.Scale, 24.0);
}

TEST_F(OtherExtents, TheFieldWrittenByTheOthersHandlerDoesNotRecompute) {
  Create();
  LoadLevel(100.03125, 50);
  window.SetSize.Click();
  // The height gives 120 / 50 = 2.4, and the width shows 100.03125 * 2.4 = 240.075, rounded to
  // 240, plus 1.
  Retype(window.HeightEdit, "121");
  // The width field's 241 would give 240 / 100.03125 if its handler ran.
  EXPECT_DOUBLE_EQ(window.Scale, 2.4);
  EXPECT_EQ(window.WidthEdit.Text(), "241");
  EXPECT_EQ(window.HeightEdit.Text(), "121");
}

struct NoLevelCase {
  const char* typed;
  const char* error;
};

class NoLevelYet : public WindowTest, public ::testing::WithParamInterface<NoLevelCase> {};

TEST_P(NoLevelYet, TheDivisionFailsAndNothingChanges) {
  Create();
  window.SetSize.Click();
  // Each field is tried in turn, with the other one expected to stay empty.
  for (Edit* field : {&window.WidthEdit, &window.HeightEdit}) {
    SCOPED_TRACE(field->Name());
    Edit& other = field == &window.WidthEdit ? window.HeightEdit : window.WidthEdit;
    desktop.errors.clear();
    field->UserSetText(GetParam().typed);
    ASSERT_EQ(desktop.errors.size(), 1u);
    EXPECT_EQ(desktop.errors.front(), GetParam().error);
    // The division fails before a new scale is stored, so the default stands.
    EXPECT_EQ(window.Scale, 4.8);
    EXPECT_EQ(other.Text(), "");
    EXPECT_EQ(field->Text(), GetParam().typed);
    // Emptied again without a calculation, because the next pass expects this field to be empty as
    // the other one.
    field->UserSetText("");
  }
}

// Without a level the extents are 0: 5 gives 4 / 0 and -3 gives -4 / 0, both a division by zero,
// while 1 gives 0 / 0, which is the invalid operation.
INSTANTIATE_TEST_SUITE_P(Texts, NoLevelYet,
                         ::testing::Values(NoLevelCase{"5", "Floating point division by zero"},
                                           NoLevelCase{"-3", "Floating point division by zero"},
                                           NoLevelCase{"1", "Invalid floating point operation"}));

// Runs once, outside the parameter list; a TEST_F on this fixture must not call GetParam().
TEST_F(NoLevelYet, DefaultSizeShowsOneByOne) {
  Create();
  window.SetSize.Click();
  window.DefaultSize.Click();
  // The default scale needs no division: 0 * 4.8 + 1 = 1 for both fields, and no error appears.
  EXPECT_EQ(window.WidthEdit.Text(), "1");
  EXPECT_EQ(window.HeightEdit.Text(), "1");
  EXPECT_TRUE(desktop.errors.empty());
}

}  // namespace
}  // namespace velmora
