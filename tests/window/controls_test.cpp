/*
 * Checks the window's control classes on one small form, setting calls that act for the user, such
 * as Click and UserSetText, against the program's own writes, such as SetText and SetChecked.
 * Handlers run inside the call that caused them, so a test records what its handler sees and
 * compares that once the call has returned. Each test builds its own form, so focus, checks and
 * enabled states do not carry over.
 */
#include "window/controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

// Parents are declared before their children because members are built in order of declaration and
// each child is given its parent's address. The radio buttons first and second share box as
// parent, while elsewhere sits on the form itself.
struct Panel {
  Form form{"form"};
  GroupBox box{&form, "box"};
  Edit edit{&box, "edit"};
  Edit other{&form, "other"};
  RadioButton first{&box, "first"};
  RadioButton second{&box, "second"};
  RadioButton elsewhere{&form, "elsewhere"};
  Button button{&form, "button"};
};

TEST(EditText, AWriteRunsTheChangeHandlerInsideItOnlyWhenTheTextDiffers) {
  Panel p;
  std::vector<std::string> seen;
  p.edit.OnChange = [&] { seen.push_back(p.edit.Text()); };
  p.edit.SetText("12");
  p.edit.SetText("12");
  p.edit.SetText("");
  p.edit.SetText("");
  // Of the four writes the first and the third change the text, and the handler already reads the
  // new value.
  EXPECT_EQ(seen, (std::vector<std::string>{"12", ""}));
}

TEST(EditText, AWriteFromInsideTheHandlerRunsItAgainBeforeTheOuterWriteReturns) {
  Panel p;
  std::vector<std::string> order;
  p.edit.OnChange = [&] {
    order.push_back("enter " + p.edit.Text());
    if (p.edit.Text() == "007") p.edit.SetText("7");
    order.push_back("leave " + p.edit.Text());
  };
  p.edit.SetText("007");
  // The inner write of 7 nests a whole enter and leave inside the outer call, so the outer
  // handler, once it resumes, reads 7 and not the 007 it entered with.
  EXPECT_EQ(order, (std::vector<std::string>{"enter 007", "enter 7", "leave 7", "leave 7"}));
}

TEST(EditText, TheUsersEditTakesTheFocusAndADisabledFieldIgnoresIt) {
  Panel p;
  int changes = 0;
  p.edit.OnChange = [&] { ++changes; };
  EXPECT_TRUE(p.edit.UserSetText("1"));
  EXPECT_TRUE(p.edit.Focused());
  p.edit.SetEnabled(false);
  EXPECT_FALSE(p.edit.UserSetText("2"));
  EXPECT_EQ(p.edit.Text(), "1");
  EXPECT_EQ(changes, 1);
}

TEST(Focus, ExactlyOneControlOfTheFormHoldsIt) {
  Panel p;
  p.edit.SetFocus();
  p.other.SetFocus();
  EXPECT_FALSE(p.edit.Focused());
  EXPECT_TRUE(p.other.Focused());
  EXPECT_EQ(p.form.FocusedControl(), &p.other);
}

TEST(Focus, ADisabledFieldNeverHoldsItNorTakesIt) {
  Panel p;
  p.edit.SetFocus();
  p.edit.SetEnabled(false);
  EXPECT_FALSE(p.edit.Focused());
  EXPECT_EQ(p.form.FocusedControl(), nullptr);
  p.edit.SetEnabled(true);
  EXPECT_FALSE(p.edit.Focused());  // enabling gives nothing back
  p.edit.SetEnabled(false);
  p.edit.SetFocus();
  EXPECT_FALSE(p.edit.Focused());
}

TEST(Focus, DisablingTheParentTakesItFromAControlInside) {
  Panel p;
  p.edit.SetFocus();
  // The edit itself is not disabled here: its parent's state alone takes the focus away and makes
  // it refuse the user's text.
  p.box.SetEnabled(false);
  EXPECT_FALSE(p.edit.Focused());
  EXPECT_FALSE(p.edit.UserSetText("5"));
}

TEST(Focus, ClicksMoveItToTheButtonBeforeItsHandlerRuns) {
  Panel p;
  bool button_focused_in_handler = false;
  bool radio_focused_in_handler = false;
  p.button.OnClick = [&] { button_focused_in_handler = p.button.Focused(); };
  p.second.OnClick = [&] { radio_focused_in_handler = p.second.Focused(); };
  p.edit.SetFocus();
  p.button.Click();
  EXPECT_TRUE(button_focused_in_handler);
  p.edit.SetFocus();
  p.second.Click();
  EXPECT_TRUE(radio_focused_in_handler);
}

TEST(RadioButtons, OnesOfTheSameParentExcludeEachOther) {
  Panel p;
  p.elsewhere.SetChecked(true);
  p.first.SetChecked(true);
  p.second.Click();
  EXPECT_FALSE(p.first.Checked());
  EXPECT_TRUE(p.second.Checked());
  EXPECT_TRUE(p.elsewhere.Checked());  // another parent, another group
}

TEST(RadioButtons, OnlyBecomingCheckedRunsTheHandler) {
  Panel p;
  int first_clicks = 0;
  int second_clicks = 0;
  p.first.OnClick = [&] { ++first_clicks; };
  p.second.OnClick = [&] { ++second_clicks; };
  p.first.Click();
  p.first.Click();           // already checked
  p.second.Click();          // unchecks the first without running its handler
  p.first.SetChecked(true);  // a program's check runs it as well
  // The first Click and the final SetChecked make the two; the repeated Click finds the button
  // already checked.
  EXPECT_EQ(first_clicks, 2);
  EXPECT_EQ(second_clicks, 1);
}

TEST(Clicks, ADisabledControlIgnoresThem) {
  Panel p;
  int clicks = 0;
  p.button.OnClick = [&] { ++clicks; };
  p.first.OnClick = [&] { ++clicks; };
  p.button.SetEnabled(false);
  p.first.SetEnabled(false);
  p.button.Click();
  p.first.Click();
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(p.first.Checked());
}

TEST(StateChanges, EachVisibleChangeIsReportedOnceAndARepeatNotAtAll) {
  Panel p;
  int reports = 0;
  p.edit.OnStateChanged = [&](Control& c) {
    EXPECT_EQ(&c, &p.edit);
    ++reports;
  };
  p.edit.SetText("1");
  p.edit.SetText("1");
  p.edit.SetEnabled(false);
  p.edit.SetEnabled(false);
  p.edit.SetBounds(1, 2, 3, 4);
  p.edit.SetBounds(1, 2, 3, 4);
  p.edit.SetWidth(9);
  // The four are one each for the text, the enabled state, the bounds and the width; the three
  // repeats add nothing.
  EXPECT_EQ(reports, 4);
  EXPECT_EQ(p.edit.Width(), 9);
  EXPECT_EQ(p.edit.Height(), 4);
}

}  // namespace
}  // namespace velmora
