/*
 * Checks the window against its design: where controls sit, their texts, the dialogs, which
 * controls are enabled as the user works, and how it answers resizing. The design tests read the
 * window as constructed, without Create; the start and enabled-state tests call Create first,
 * because they check the state that follows it. Placement is compared by walking the control tree
 * against one table, and enabled states by a snapshot after each step of a single session.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "window_fixture.h"

namespace velmora {
namespace {

// Left and top count from the parent's corner, and tab numbers start again at 0 within each
// parent: SelectFile, DefaultSize, SelectLGR and RadioButton1 all have 0.
struct Placed {
  const char* name;
  const char* parent;
  int left, top, width, height;
  int tab;  // kNoTabOrder for none
};

// The design of every control: parent, place, size and tab order.
const Placed kDesign[] = {
    {"Label7", "Velmora", 35, 451, 75, 13, kNoTabOrder},
    {"Label10", "Velmora", 144, 8, 3, 13, kNoTabOrder},
    {"Label11", "Velmora", 144, 26, 3, 13, kNoTabOrder},
    {"SelectFile", "Velmora", 7, 352, 130, 25, 0},
    {"SizeBox", "Velmora", 8, 8, 129, 101, 1},
    {"ColorBox", "Velmora", 8, 112, 129, 177, 2},
    {"ShowMap", "Velmora", 8, 384, 129, 25, 4},
    {"SaveMap", "Velmora", 8, 416, 129, 25, 5},
    {"ScrollBox1", "Velmora", 144, 44, 481, 421, 6},
    {"ObjectBox", "Velmora", 8, 292, 129, 53, 3},
    {"DefaultSize", "SizeBox", 8, 16, 113, 17, 0},
    {"SetSize", "SizeBox", 8, 32, 113, 17, 1},
    {"Label8", "SizeBox", 26, 52, 42, 13, kNoTabOrder},
    {"WidthEdit", "SizeBox", 72, 48, 49, 21, 2},
    {"Label9", "SizeBox", 26, 76, 41, 13, kNoTabOrder},
    {"HeightEdit", "SizeBox", 72, 72, 49, 21, 3},
    {"Label4", "ColorBox", 8, 18, 50, 13, kNoTabOrder},
    {"Label3", "ColorBox", 8, 34, 41, 13, kNoTabOrder},
    {"Label5", "ColorBox", 8, 50, 40, 13, kNoTabOrder},
    {"Label6", "ColorBox", 8, 66, 28, 13, kNoTabOrder},
    {"Label1", "ColorBox", 8, 82, 36, 13, kNoTabOrder},
    {"Label2", "ColorBox", 8, 98, 29, 13, kNoTabOrder},
    {"SampleColors", "ColorBox", 64, 16, 57, 97, kNoTabOrder},
    {"SelectLGR", "ColorBox", 8, 120, 113, 25, 0},
    {"DefaultColors", "ColorBox", 8, 144, 113, 25, 1},
    {"Map", "ScrollBox1", 0, 0, 153, 137, kNoTabOrder},
    {"RadioButton1", "ObjectBox", 8, 16, 113, 17, 0},
    {"ArrowApples", "ObjectBox", 8, 32, 113, 17, 1},
};

// Depth first: the root itself is tried, then each child's whole subtree, and the first match
// wins. Null means that no control in the tree has the name, so callers must check before use.
const Control* Find(const Control& root, const std::string& name) {
  if (root.Name() == name) return &root;
  for (const Control* child : root.Children()) {
    if (const Control* found = Find(*child, name)) return found;
  }
  return nullptr;
}

// The root counts itself as 1, so a control without children gives 1 and the window gives one more
// than its descendants.
int Count(const Control& root) {
  int n = 1;
  for (const Control* child : root.Children()) n += Count(*child);
  return n;
}

using WindowDesign = WindowTest;

TEST_F(WindowDesign, EveryControlHasItsParentPlaceSizeAndTabOrder) {
  // The table leaves out the window, hence the 1. This total catches a control added to the window
  // but not to the table; the loop below catches the reverse.
  EXPECT_EQ(Count(window), 1 + static_cast<int>(std::size(kDesign)));
  for (const Placed& p : kDesign) {
    SCOPED_TRACE(p.name);
    const Control* c = Find(window, p.name);
    // Both pointers are asserted, not merely expected, because the lines below go through them.
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->Parent(), nullptr);
    EXPECT_EQ(c->Parent()->Name(), p.parent);
    EXPECT_EQ(c->Left(), p.left);
    EXPECT_EQ(c->Top(), p.top);
    EXPECT_EQ(c->Width(), p.width);
    EXPECT_EQ(c->Height(), p.height);
    EXPECT_EQ(c->TabOrder(), p.tab);
  }
}

TEST_F(WindowDesign, TheWindowAndItsTexts) {
  EXPECT_EQ(window.Caption(), "Velmora v1.165 beta");
  EXPECT_EQ(window.Width(), 641);
  EXPECT_EQ(window.Height(), 510);
  EXPECT_FALSE(window.ShowHint);
  const std::vector<std::pair<std::string, std::string>> captions = {
      {window.SelectFile.Caption(), "Выбрать файл"},
      {window.SizeBox.Caption(), "Размер карты"},
      {window.ColorBox.Caption(), "Цвета карты"},
      {window.ShowMap.Caption(), "Генерировать карту"},
      {window.SaveMap.Caption(), "Сохранить карту"},
      {window.ObjectBox.Caption(), "Вид яблок"},
      {window.DefaultSize.Caption(), "По умолчанию"},
      {window.SetSize.Caption(), "Установить свой:"},
      {window.Label8.Caption(), "Ширина:"},
      {window.Label9.Caption(), "Высота:"},
      {window.Label4.Caption(), "Ромашка:"},
      {window.Label3.Caption(), "Яблоко:"},
      {window.Label5.Caption(), "Киллер:"},
      {window.Label6.Caption(), "Байк:"},
      {window.Label1.Caption(), "Земля:"},
      {window.Label2.Caption(), "Небо:"},
      {window.SelectLGR.Caption(), "Извлечь из LGR"},
      {window.DefaultColors.Caption(), "Стандартные"},
      {window.RadioButton1.Caption(), "Стандартные"},
      {window.ArrowApples.Caption(), "В виде стрелочек"},
      {window.SelectFile.Hint, "Выбрать один уровень"},
      {window.ShowMap.Hint, "Заново нарисовать карту"},
      {window.SaveMap.Hint, "Сохранить карту на диск"},
  };
  for (const auto& [actual, expected] : captions) EXPECT_EQ(actual, expected);
  EXPECT_FALSE(window.Label7.Caption().empty());
  EXPECT_TRUE(window.Label10.AutoSize());
  EXPECT_TRUE(window.Label11.AutoSize());
  EXPECT_EQ(window.Map.CursorShape(), Cursor::HandPoint);
  EXPECT_FALSE(window.Map.Stretch);
  EXPECT_EQ(window.Map.Picture(), nullptr);
}

TEST_F(WindowDesign, TheDialogs) {
  EXPECT_EQ(window.OpenFile.Filter, "Elasto Mania Level (*.lev)|*.lev");
  EXPECT_EQ(window.OpenFile.Title, "Выберите уровень");
  EXPECT_EQ(window.OpenFile.Options, kHideReadOnly | kEnableSizing);
  EXPECT_EQ(window.SetColorDialog.Options, kFullOpen | kAnyColor);
  EXPECT_EQ(window.SaveMapDialog.DefaultExt, "bmp");
  EXPECT_EQ(window.SaveMapDialog.Filter, "Elasto Mania Map File (*.bmp) :P|*.bmp");
  EXPECT_EQ(window.SaveMapDialog.Title, "Сохранить...");
  EXPECT_EQ(window.SaveMapDialog.Options, kOverwritePrompt | kHideReadOnly | kEnableSizing);
}

TEST_F(WindowDesign, AtStartAfterCreation) {
  Create();
  EXPECT_TRUE(window.DefaultSize.Checked());
  EXPECT_FALSE(window.SetSize.Checked());
  EXPECT_TRUE(window.RadioButton1.Checked());
  EXPECT_FALSE(window.ArrowApples.Checked());
  EXPECT_TRUE(window.Label10.Caption().empty());
  EXPECT_TRUE(window.Label11.Caption().empty());
  EXPECT_TRUE(window.WidthEdit.Text().empty());
  EXPECT_TRUE(window.HeightEdit.Text().empty());
  EXPECT_EQ(window.Scale, 4.8);
  EXPECT_EQ(window.MapColors, MapColors::Defaults());
  ASSERT_NE(window.SampleColors.Picture(), nullptr);
  EXPECT_TRUE(desktop.messages.empty());
  EXPECT_TRUE(desktop.errors.empty());
}

// The enabled state of the map and size controls at each moment.
struct Enabled {
  bool show_map, save_map, edits, boxes;
};

// Folds controls that must switch together into one flag each: both edits into `edits`, the three
// boxes into `boxes`. The comparisons here justify reading just one control of each group.
Enabled Now(const TVelmora& w) {
  EXPECT_EQ(w.WidthEdit.Enabled(), w.HeightEdit.Enabled());
  EXPECT_EQ(w.SizeBox.Enabled(), w.ColorBox.Enabled());
  EXPECT_EQ(w.SizeBox.Enabled(), w.ObjectBox.Enabled());
  return {w.ShowMap.Enabled(), w.SaveMap.Enabled(), w.WidthEdit.Enabled(), w.SizeBox.Enabled()};
}

void ExpectState(const TVelmora& w, Enabled expected, const char* moment) {
  // The trace is set before Now runs, so a failed comparison inside Now also names the moment.
  SCOPED_TRACE(moment);
  const Enabled e = Now(w);
  EXPECT_EQ(e.show_map, expected.show_map);
  EXPECT_EQ(e.save_map, expected.save_map);
  EXPECT_EQ(e.edits, expected.edits);
  EXPECT_EQ(e.boxes, expected.boxes);
  // These must be enabled at every moment, whatever `expected` says.
  for (const Control* always : std::initializer_list<const Control*>{
           &w.SelectFile, &w.SelectLGR, &w.DefaultColors, &w.DefaultSize, &w.SetSize,
           &w.RadioButton1, &w.ArrowApples, &w.SampleColors, &w.Map, &w.ScrollBox1}) {
    EXPECT_TRUE(always->Enabled()) << always->Name();
  }
}

// One session, so each state builds on the one before and the steps cannot be reordered. Saving
// needs a drawn map: reading a level turns save_map off until ShowMap is clicked. The edits follow
// SetSize and DefaultSize; a level read leaves them as they were.
TEST_F(WindowDesign, EnabledStatesFollowEachMoment) {
  Create();
  ExpectState(window, {false, false, false, true}, "at start");
  window.SetSize.Click();
  ExpectState(window, {false, false, true, true}, "SetSize clicked");
  LoadLevel(100, 50);
  ExpectState(window, {true, false, true, true}, "level read, fields left enabled");
  window.ShowMap.Click();
  ExpectState(window, {true, true, true, true}, "map drawn");
  window.DefaultSize.Click();
  ExpectState(window, {true, true, false, true}, "DefaultSize clicked");
  LoadLevel(30, 20);
  ExpectState(window, {true, false, false, true}, "another level read");
  window.ShowMap.Click();
  ExpectState(window, {true, true, false, true}, "drawn again");
  EXPECT_TRUE(desktop.errors.empty());
}

struct ProposedSize {
  int width, height;
  bool accepted;
};

class WindowResize : public WindowTest, public ::testing::WithParamInterface<ProposedSize> {};

TEST_P(WindowResize, NeverBelowTheDesignSizeAndARefusalIsWhole) {
  bool resize = true;
  // The third argument goes in and out: true on entry means that nothing has refused yet, and the
  // call may turn it to false.
  window.FormCanResize(GetParam().width, GetParam().height, resize);
  EXPECT_EQ(resize, GetParam().accepted);
  // A refusal already made stays a refusal.
  bool refused = false;
  window.FormCanResize(GetParam().width, GetParam().height, refused);
  EXPECT_FALSE(refused);
}

// 641 by 510 is the smallest size accepted. One pixel less in either direction refuses the whole
// proposal, even when the other is large enough, as in 640 by 600 and 800 by 509. Negative sizes
// are refused too.
INSTANTIATE_TEST_SUITE_P(
    Sizes, WindowResize,
    ::testing::Values(ProposedSize{640, 600, false}, ProposedSize{641, 600, true},
                      ProposedSize{800, 509, false}, ProposedSize{641, 510, true},
                      ProposedSize{640, 509, false}, ProposedSize{2000, 1500, true},
                      ProposedSize{-5, 600, false}, ProposedSize{800, -1, false}));

// Runs without a parameter, so GetParam must not be called here.
TEST_F(WindowResize, TheMapAreaFollowsTheClientAreaWithItsMargins) {
  for (const auto& [cw, ch] :
       std::vector<std::pair<int, int>>{{633, 473}, {1000, 700}, {700, 480}}) {
    // 633 by 473 gives 481 by 421, the design size of ScrollBox1. The 152 is its left edge of 144
    // plus a margin of 8, the 52 its top of 44 plus 8. The last size is smaller than the second,
    // so an area that could only grow would fail.
    window.FormResize(cw, ch);
    EXPECT_EQ(window.ScrollBox1.Width(), cw - 152);
    EXPECT_EQ(window.ScrollBox1.Height(), ch - 52);
    EXPECT_EQ(window.ScrollBox1.Left(), 144);
    EXPECT_EQ(window.ScrollBox1.Top(), 44);
    EXPECT_EQ(window.SelectFile.Left(), 7);  // the others keep their places
    EXPECT_EQ(window.SaveMap.Top(), 416);
  }
}

}  // namespace
}  // namespace velmora
