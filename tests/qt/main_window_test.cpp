// The real window on Qt's offscreen platform: its widgets after start, after a level is read and
// after drawing, and the user's input reaching the logic.
#include "main_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTest>
#include <string_view>

#include "control_widgets.h"
#include "modal_script.h"
#include "pot14_fixture.h"
#include "test_files.h"

namespace velmora {
namespace {

// Builds the real MainWindow, feeds it mouse and key events, and compares its widgets with
// expected values and with the logic object behind Logic(). Every test makes a Started, which
// starts and shows the window before anything is checked, and widgets are then looked up by object
// name. The layout test walks the kDesign table, while tests that need an open level take its path
// from the LevelWindow fixture. A handler that opens a dialog blocks until the dialog closes, so a
// ModalScript has to exist before the click, key or start that triggers it, and its answers record
// what the dialog showed.
QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

// Searches all descendants of the window for an object of type W with this name. A missing widget
// is recorded as a failure under its name and null comes back, because the fatal ASSERT macros
// work only in functions returning void.
template <typename W>
W* Find(MainWindow& window, const char* name) {
  auto* w = window.findChild<W*>(QString::fromLatin1(name));
  EXPECT_NE(w, nullptr) << name;
  return w;
}

// Reads the caption through whichever class holds it: QAbstractButton covers push and radio
// buttons alike, and a group box keeps its caption as a title. Any other widget, such as an
// ImageWidget, gives an empty string.
QString TextOf(QWidget* w) {
  if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
  if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
  return {};
}

// Arguments go to Start before show(), so a file named there is read, and any message about it
// opened, while the constructor is still running. The final processEvents delivers the pending
// show and layout events that the geometry checks depend on.
struct Started {
  MainWindow window;
  explicit Started(const std::vector<std::string>& args = {}) {
    window.Start(args);
    window.show();
    QApplication::processEvents();
  }
};

// The design: widget kind, parent, place, size, text and state of every control.
struct DesignRow {
  // The object name, which is the key for the lookup in the window.
  const char* name;
  // A Qt class name compared through inherits(), so a subclass of it passes too; "ImageWidget" is
  // handled separately.
  const char* kind;
  const char* parent;  // "" for the window itself
  // The position is relative to the direct parent widget, as QWidget::pos() reports it, so a
  // control in a group box counts from that box's corner.
  int left, top, width, height;
  // UTF-8 text. Null skips the comparison, whereas "" demands that the control be empty.
  const char* text;
  bool enabled;
  int checked;  // -1 when not a radio button
};

// State right after a start without arguments: ShowMap and SaveMap are disabled because no level
// is open, and both size fields are disabled because DefaultSize is the checked choice.
const DesignRow kDesign[] = {
    {"Label7", "QLabel", "", 35, 451, 75, 13, nullptr, true, -1},
    {"Label10", "QLabel", "", 144, 8, 3, 13, "", true, -1},
    {"Label11", "QLabel", "", 144, 26, 3, 13, "", true, -1},
    {"SelectFile", "QPushButton", "", 7, 352, 130, 25, "Выбрать файл", true, -1},
    {"SizeBox", "QGroupBox", "", 8, 8, 129, 101, "Размер карты", true, -1},
    {"ColorBox", "QGroupBox", "", 8, 112, 129, 177, "Цвета карты", true, -1},
    {"ShowMap", "QPushButton", "", 8, 384, 129, 25, "Генерировать карту", false, -1},
    {"SaveMap", "QPushButton", "", 8, 416, 129, 25, "Сохранить карту", false, -1},
    {"ObjectBox", "QGroupBox", "", 8, 292, 129, 53, "Вид яблок", true, -1},
    {"DefaultSize", "QRadioButton", "SizeBox", 8, 16, 113, 17, "По умолчанию", true, 1},
    {"SetSize", "QRadioButton", "SizeBox", 8, 32, 113, 17, "Установить свой:", true, 0},
    {"Label8", "QLabel", "SizeBox", 26, 52, 42, 13, "Ширина:", true, -1},
    {"WidthEdit", "QLineEdit", "SizeBox", 72, 48, 49, 21, "", false, -1},
    {"Label9", "QLabel", "SizeBox", 26, 76, 41, 13, "Высота:", true, -1},
    {"HeightEdit", "QLineEdit", "SizeBox", 72, 72, 49, 21, "", false, -1},
    {"Label4", "QLabel", "ColorBox", 8, 18, 50, 13, "Ромашка:", true, -1},
    {"Label3", "QLabel", "ColorBox", 8, 34, 41, 13, "Яблоко:", true, -1},
    {"Label5", "QLabel", "ColorBox", 8, 50, 40, 13, "Киллер:", true, -1},
    {"Label6", "QLabel", "ColorBox", 8, 66, 28, 13, "Байк:", true, -1},
    {"Label1", "QLabel", "ColorBox", 8, 82, 36, 13, "Земля:", true, -1},
    {"Label2", "QLabel", "ColorBox", 8, 98, 29, 13, "Небо:", true, -1},
    {"SampleColors", "ImageWidget", "ColorBox", 64, 16, 57, 97, nullptr, true, -1},
    {"SelectLGR", "QPushButton", "ColorBox", 8, 120, 113, 25, "Извлечь из LGR", true, -1},
    {"DefaultColors", "QPushButton", "ColorBox", 8, 144, 113, 25, "Стандартные", true, -1},
    {"Map", "ImageWidget", "ScrollBox1", 0, 0, 153, 137, nullptr, true, -1},
    {"RadioButton1", "QRadioButton", "ObjectBox", 8, 16, 113, 17, "Стандартные", true, 1},
    {"ArrowApples", "QRadioButton", "ObjectBox", 8, 32, 113, 17, "В виде стрелочек", true, 0},
};

// The control's parent as the user sees it: the scroll area around a scrolled content widget.
QString ParentName(QWidget* w, QWidget* window) {
  QWidget* p = w->parentWidget();
  // An empty name matches the "" that the table uses for the window itself.
  if (p == window) return {};
  // QScrollArea places its content inside a viewport, so the direct parent of Map is not the area.
  // The walk climbs until it meets the area and returns its name, which yields "ScrollBox1" for
  // Map.
  for (QWidget* up = p; up != nullptr && up != window; up = up->parentWidget())
    if (qobject_cast<QScrollArea*>(up) != nullptr) return up->objectName();
  // No scroll area lies between the control and the window, as with the group boxes, so the direct
  // parent is the answer.
  return p->objectName();
}

TEST(MainWindow, ShowsEveryControlAsDesignedAtStart) {
  Started s;
  MainWindow& window = s.window;
  EXPECT_EQ(window.windowTitle(), Q("Velmora v1.165 beta"));
  for (const DesignRow& row : kDesign) {
    SCOPED_TRACE(row.name);
    QWidget* w = Find<QWidget>(window, row.name);
    ASSERT_NE(w, nullptr);
    // inherits() compares meta-object names, which exist only for classes with Q_OBJECT and
    // include the namespace. dynamic_cast depends on neither.
    if (std::string_view(row.kind) == "ImageWidget") {
      EXPECT_NE(dynamic_cast<ImageWidget*>(w), nullptr);
    } else {
      EXPECT_TRUE(w->inherits(row.kind)) << w->metaObject()->className();
    }
    EXPECT_EQ(ParentName(w, &window), QString::fromLatin1(row.parent));
    EXPECT_EQ(w->pos(), QPoint(row.left, row.top));
    if (qobject_cast<QLabel*>(w) != nullptr) {
      // A label may grow to fit the substitute face's text; an empty one keeps its design.
      EXPECT_GE(w->width(), row.width);
      EXPECT_GE(w->height(), row.height);
      if (TextOf(w).isEmpty()) {
        EXPECT_EQ(w->size(), QSize(row.width, row.height));
      } else {
        // The label must be at least as wide as its text in the font really used, or the end would
        // be cut off.
        EXPECT_GE(w->width(), w->fontMetrics().horizontalAdvance(TextOf(w)));
      }
    } else {
      EXPECT_EQ(w->size(), QSize(row.width, row.height));
    }
    if (row.text != nullptr) {
      EXPECT_EQ(TextOf(w), Q(row.text));
    }
    EXPECT_EQ(w->isEnabled(), row.enabled);
    // Only the radio button rows hold 0 or 1 here, which is what makes the static_cast below
    // valid.
    if (row.checked >= 0) {
      EXPECT_EQ(static_cast<QRadioButton*>(w)->isChecked(), row.checked == 1);
    }
    // isVisible() is true only when all ancestors are shown as well, so this relies on the show()
    // in Started.
    EXPECT_TRUE(w->isVisible());
  }
  // Label7 has a null text in the table, so the loop left its text unchecked; here it only has to
  // be non-empty.
  EXPECT_FALSE(Find<QLabel>(window, "Label7")->text().isEmpty());
}

TEST(MainWindow, WindowFrameMinimumSizeFontAndPlace) {
  Started s;
  MainWindow& window = s.window;
  // The outer size is the client area and the frame the platform reports around it.
  const QSize frame = window.Frame();
  EXPECT_EQ(frame, window.frameGeometry().size() - window.size());
  EXPECT_EQ(window.size() + frame, QSize(641, 510));
  // The minimum equals the starting size, so the window can grow from its first size but never
  // shrink below it.
  EXPECT_EQ(window.minimumSize() + frame, QSize(641, 510));
  EXPECT_EQ(window.font().family(), Q("MS Sans Serif"));
  EXPECT_EQ(window.font().pointSize(), 8);
  EXPECT_EQ(window.font().styleHint(), QFont::SansSerif);
  EXPECT_EQ(window.palette().color(QPalette::Window), window.palette().color(QPalette::Button));
  // Centred on the screen, to the pixel of the halved difference.
  const QRect area = window.screen()->availableGeometry();
  // For a top-level window pos() is the corner of the frame, not of the client area, so the frame
  // is added to the size to get the whole outer rectangle.
  const QRect outer(window.pos(), window.size() + frame);
  EXPECT_LE(std::abs(outer.center().x() - area.center().x()), 1);
  EXPECT_LE(std::abs(outer.center().y() - area.center().y()), 1);
  EXPECT_FALSE(window.windowIcon().isNull());
  EXPECT_EQ(Find<QWidget>(window, "Map")->cursor().shape(), Qt::PointingHandCursor);
  auto* area1 = Find<QScrollArea>(window, "ScrollBox1");
  EXPECT_EQ(area1->frameShape(), QFrame::NoFrame);
  EXPECT_EQ(area1->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}

TEST(MainWindow, MapAreaFollowsTheWindowSize) {
  Started s;
  MainWindow& window = s.window;
  // The area begins at (144, 44) and leaves 8 pixels at the right and bottom, hence 144 + 8 = 152
  // and 44 + 8 = 52. A window of 800 by 600 gives an area of 648 by 548.
  auto* area = Find<QScrollArea>(window, "ScrollBox1");
  // At its first size the margins are already those of every later size.
  EXPECT_EQ(area->geometry(), QRect(144, 44, window.width() - 152, window.height() - 52));
  const QSize sizes[] = {{800, 600}, {1000, 700}, {700, 900}};
  for (const QSize& size : sizes) {
    window.resize(size);
    QApplication::processEvents();
    EXPECT_EQ(area->geometry(), QRect(144, 44, size.width() - 152, size.height() - 52))
        << size.width();
    // The logic keeps its own width for the area, which has to follow each resize along with the
    // widget.
    EXPECT_EQ(window.Logic().ScrollBox1.Width(), size.width() - 152);
  }
  // Below the minimum Qt keeps the window at its minimum, and the map area follows that.
  window.resize(300, 200);
  QApplication::processEvents();
  EXPECT_EQ(window.size(), window.minimumSize());
  EXPECT_EQ(area->size(), window.minimumSize() - QSize(152, 52));
}

TEST(MainWindow, TabOrderFollowsTheDesignWithinEachParent) {
  Started s;
  // The order enters each group box in turn and visits its children before moving on. The disabled
  // size fields are listed too, since the focus chain holds widgets whether or not they are
  // enabled.
  const char* want[] = {"SelectFile",  "DefaultSize", "SetSize",       "WidthEdit",
                        "HeightEdit",  "SelectLGR",   "DefaultColors", "RadioButton1",
                        "ArrowApples", "ShowMap",     "SaveMap",       "ScrollBox1"};
  QWidget* w = Find<QWidget>(s.window, want[0]);
  for (std::size_t i = 1; i < std::size(want); ++i) {
    // Skip the widgets Qt puts in the chain that take no focus (labels, scroll bars, content).
    QWidget* next = w->nextInFocusChain();
    // The chain is circular and SelectFile itself is named and takes focus, so this loop always
    // finds a widget to stop at.
    while (next->focusPolicy() == Qt::NoFocus || next->objectName().isEmpty())
      next = next->nextInFocusChain();
    EXPECT_EQ(next->objectName(), QString::fromLatin1(want[i])) << "after " << want[i - 1];
    w = next;
  }
}

TEST(MainWindow, ColourStripShowsTheDefaultColours) {
  Started s;
  auto* strip = Find<ImageWidget>(s.window, "SampleColors");
  const QImage& image = strip->Shown();
  ASSERT_EQ(image.size(), QSize(57, 97));
  // The strip is six bands of 16 rows plus a closing line, 6 * 16 + 1 = 97. Rows 1, 20, 40, 56, 72
  // and 95 each fall in a different band, while row 0, row 96 and column 56 belong to the black
  // outline.
  const struct {
    int x, y;
    QRgb colour;
  } pixels[] = {
      {0, 0, qRgb(0, 0, 0)},        {1, 1, qRgb(255, 255, 255)}, {30, 20, qRgb(212, 8, 0)},
      {30, 40, qRgb(0, 0, 0)},      {30, 56, qRgb(0, 56, 0)},    {30, 72, qRgb(23, 18, 60)},
      {55, 95, qRgb(48, 112, 212)}, {56, 90, qRgb(0, 0, 0)},     {30, 96, qRgb(0, 0, 0)}};
  for (const auto& p : pixels) EXPECT_EQ(image.pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
}

class LevelWindow : public testing::Test {
 protected:
  TempDir dir;
  // Must stay below dir: members are initialised in declaration order, and this initialiser
  // already writes through dir.
  std::string path = dir.Write("rect.lev", RectangleLevel()).string();
};

TEST_F(LevelWindow, OneArgumentReadsAndDrawsBeforeTheWindowShows) {
  Started s({path});
  MainWindow& window = s.window;
  EXPECT_EQ(Find<QLabel>(window, "Label10")->text(), Q("Файл: ") + QString::fromStdString(path));
  EXPECT_EQ(Find<QLabel>(window, "Label11")->text(), Q("Заголовок: Пример 1"));
  for (const char* name : {"Label10", "Label11"}) {
    auto* label = Find<QLabel>(window, name);
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << name;
  }
  // The level measures 12 by 7 units and the default scale is 4.8, so the width is round(57.6) + 1
  // = 59 and the height round(33.6) + 1 = 35.
  EXPECT_EQ(Find<QLineEdit>(window, "WidthEdit")->text(), Q("59"));
  EXPECT_EQ(Find<QLineEdit>(window, "HeightEdit")->text(), Q("35"));
  // The fields show the computed size but stay disabled, because the default size is still the one
  // selected.
  EXPECT_FALSE(Find<QLineEdit>(window, "WidthEdit")->isEnabled());
  EXPECT_TRUE(Find<QPushButton>(window, "ShowMap")->isEnabled());
  EXPECT_TRUE(Find<QPushButton>(window, "SaveMap")->isEnabled());

  auto* map = Find<ImageWidget>(window, "Map");
  EXPECT_EQ(map->size(), QSize(59, 35));
  // The widget paints the logic's own bitmap: no second copy of the map.
  EXPECT_EQ(map->Picture().get(), window.Logic().Map.Picture().get());
  const QImage& image = map->Shown();
  ASSERT_EQ(image.size(), QSize(59, 35));
  EXPECT_EQ(image.pixel(0, 0), qRgb(23, 18, 60));      // the margin around the level: ground
  EXPECT_EQ(image.pixel(29, 17), qRgb(48, 112, 212));  // inside the rectangle: sky
  // The scroll area's content reaches exactly as far as the map.
  EXPECT_EQ(Find<QScrollArea>(window, "ScrollBox1")->widget()->size(), QSize(59, 35));
}

// The same readable level is passed twice, so it is the number of arguments and not the file that
// keeps the window empty.
TEST_F(LevelWindow, TwoArgumentsOpenNothing) {
  Started s({path, path});
  EXPECT_TRUE(Find<QLabel>(s.window, "Label10")->text().isEmpty());
  EXPECT_FALSE(Find<QPushButton>(s.window, "ShowMap")->isEnabled());
  EXPECT_FALSE(Find<QPushButton>(s.window, "SaveMap")->isEnabled());
  EXPECT_TRUE(Find<ImageWidget>(s.window, "Map")->Shown().isNull());
}

TEST_F(LevelWindow, TypedSizeReachesTheLogicAndTheOtherFieldFollows) {
  Started s({path});
  MainWindow& window = s.window;
  auto* setSize = Find<QRadioButton>(window, "SetSize");
  QTest::mouseClick(setSize, Qt::LeftButton);
  EXPECT_TRUE(setSize->isChecked());
  EXPECT_FALSE(Find<QRadioButton>(window, "DefaultSize")->isChecked());
  auto* width = Find<QLineEdit>(window, "WidthEdit");
  auto* height = Find<QLineEdit>(window, "HeightEdit");
  ASSERT_TRUE(width->isEnabled());
  ASSERT_TRUE(height->isEnabled());

  // Width 121 over the 12 units of the level: scale 10, height round(7 * 10) + 1.
  width->selectAll();
  // No ModalScript runs in this test, so the emptied field and the partial numbers "1" and "12"
  // must not raise a box; one would block the test here.
  QTest::keyClick(width, Qt::Key_Delete);
  QTest::keyClicks(width, "121");
  EXPECT_EQ(width->text(), Q("121"));
  EXPECT_EQ(height->text(), Q("71"));
  // The scale comes from the typed width as (121 - 1) / 12 = 10.
  EXPECT_DOUBLE_EQ(window.Logic().Scale, 10.0);
  EXPECT_EQ(width->cursorPosition(), 3);  // the typed field and its caret stay as typed

  // A program write into a field that lacks the focus changes no scale: clicking the default
  // refills both and disables them.
  QTest::mouseClick(Find<QRadioButton>(window, "DefaultSize"), Qt::LeftButton);
  EXPECT_EQ(width->text(), Q("59"));
  EXPECT_EQ(height->text(), Q("35"));
  EXPECT_FALSE(width->isEnabled());
  EXPECT_DOUBLE_EQ(window.Logic().Scale, 4.8);

  // Clicking the radio button that is already checked leaves it checked.
  QTest::mouseClick(Find<QRadioButton>(window, "DefaultSize"), Qt::LeftButton);
  EXPECT_TRUE(Find<QRadioButton>(window, "DefaultSize")->isChecked());
}

// The message box of an error or a message: its title, text and buttons, then OK.
struct BoxSeen {
  QString title, text;
  int buttons = 0;
  // Set when the box has an OK button at all; only together with a button count of 1 does it mean
  // that OK is the sole choice.
  bool okOnly = false;
  // Meaningful only when cursorOverridden is true; otherwise it keeps this default.
  Qt::CursorShape cursor = Qt::ArrowCursor;
  bool cursorOverridden = false;
};

// The returned answer holds a reference to seen, so seen must outlive the script. Everything is
// read before the click on OK, because that click closes the box and lets the blocked handler
// continue.
ModalScript::Answer ReadBox(BoxSeen& seen) {
  return [&seen](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    // Some other dialog is rejected so that the handler can return; seen keeps its defaults, and
    // the caller's comparisons of title or text then fail.
    if (box == nullptr) {
      static_cast<QDialog*>(w)->reject();
      return;
    }
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.buttons = static_cast<int>(box->buttons().size());
    seen.okOnly = box->button(QMessageBox::Ok) != nullptr;
    seen.cursorOverridden = QApplication::overrideCursor() != nullptr;
    if (seen.cursorOverridden) seen.cursor = QApplication::overrideCursor()->shape();
    box->button(QMessageBox::Ok)->click();
  };
}

TEST_F(LevelWindow, AFaultyTypedSizeShowsTheErrorAndKeepsTheText) {
  Started s({path});
  MainWindow& window = s.window;
  QTest::mouseClick(Find<QRadioButton>(window, "SetSize"), Qt::LeftButton);
  auto* width = Find<QLineEdit>(window, "WidthEdit");
  auto* height = Find<QLineEdit>(window, "HeightEdit");
  width->selectAll();
  QTest::keyClick(width, Qt::Key_Delete);
  QTest::keyClicks(width, "12");
  EXPECT_EQ(height->text(), Q("7"));  // scale 11 / 12: round(7 * 11 / 12) + 1
  BoxSeen seen;
  // Created just before the faulty key. Its timer fires inside the box's own event loop, which is
  // how the answer arrives while keyClicks is still waiting below.
  ModalScript script({ReadBox(seen)});
  QTest::keyClicks(width, "a");
  EXPECT_EQ(script.Answered(), 1);
  EXPECT_EQ(script.Unexpected(), 0);
  EXPECT_EQ(seen.title, Q("Velmora"));
  EXPECT_EQ(seen.text, Q("'12a' is not a valid integer value"));
  EXPECT_EQ(seen.buttons, 1);
  EXPECT_TRUE(seen.okOnly);
  EXPECT_EQ(width->text(), Q("12a"));
  EXPECT_EQ(height->text(), Q("7"));
  // The scale is still the one from the last valid text, "12": (12 - 1) / 12.
  EXPECT_DOUBLE_EQ(window.Logic().Scale, 11.0 / 12.0);
  // The focus is back on the field after the box.
  EXPECT_TRUE(window.Logic().WidthEdit.Focused());
}

TEST_F(LevelWindow, FocusOfTheWidgetsIsTheLogicsFocusOwner) {
  Started s({path});
  MainWindow& window = s.window;
  window.activateWindow();
  // Qt reports a focus widget only for the active window, so the Tab steps below cannot start
  // until activation has arrived.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QTest::mouseClick(Find<QRadioButton>(window, "SetSize"), Qt::LeftButton);
  TVelmora& logic = window.Logic();
  EXPECT_TRUE(logic.SetSize.Focused());
  // Tab skips disabled widgets; both size fields appear here because the click on SetSize has
  // enabled them.
  const char* order[] = {"WidthEdit", "HeightEdit", "SelectLGR"};
  for (const char* name : order) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(name));
    EXPECT_EQ(logic.FocusedControl()->Name(), name);
  }
  // A field written by the program while it lacks the focus recomputes nothing.
  Find<QLineEdit>(window, "WidthEdit")->setFocus();
  EXPECT_TRUE(logic.WidthEdit.Focused());
  // Written through the logic while WidthEdit has the focus: the new text must reach the widget,
  // yet the scale stays at its default of 4.8.
  logic.HeightEdit.SetText("500");
  EXPECT_DOUBLE_EQ(logic.Scale, 4.8);
  EXPECT_EQ(Find<QLineEdit>(window, "HeightEdit")->text(), Q("500"));
}

TEST(MainWindowMessages, AFileOfNoLayoutIsReportedUnderTheHourglass) {
  TempDir dir;
  const std::string path = dir.Write("junk.lev", std::string(2000, 'x')).string();
  BoxSeen seen;
  // Has to precede Started, whose constructor reads the file and does not return until the message
  // box is closed.
  ModalScript script({ReadBox(seen)});
  Started s({path});
  EXPECT_EQ(script.Answered(), 1);
  EXPECT_EQ(seen.text, Q("Файл не соответствует ни одному из поддерживаемых форматов уровней."));
  EXPECT_EQ(seen.title, Q("Velmora"));
  EXPECT_TRUE(seen.cursorOverridden);
  EXPECT_EQ(seen.cursor, Qt::WaitCursor);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // the normal cursor after the read
  EXPECT_TRUE(Find<QLabel>(s.window, "Label10")->text().isEmpty());
}

TEST(MainWindowColours, LeftClickOnAStripeEditsItsColourOtherButtonsDoNothing) {
  Started s;
  auto* strip = Find<ImageWidget>(s.window, "SampleColors");
  {
    // A script without answers rejects and counts any dialog, so an unwanted one shows up as a
    // failed count and does not hang the test.
    ModalScript nothing;
    QTest::mouseClick(strip, Qt::RightButton, {}, QPoint(10, 20));
    QTest::mouseClick(strip, Qt::MiddleButton, {}, QPoint(10, 20));
    EXPECT_EQ(nothing.Unexpected(), 0);
  }
  QColor offered;
  {
    ModalScript script({[&](QWidget* w) {
      auto* dialog = qobject_cast<QColorDialog*>(w);
      if (dialog == nullptr) return static_cast<QDialog*>(w)->reject();
      // Taken before the change, to prove that the dialog opens on the stripe's present colour.
      offered = dialog->currentColor();
      dialog->setCurrentColor(QColor(1, 2, 3));
      dialog->accept();
    }});
    QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(10, 20));  // row 20: stripe 2, apple
    EXPECT_EQ(script.Answered(), 1);
    EXPECT_EQ(script.Unexpected(), 0);
  }
  EXPECT_EQ(offered, QColor(212, 8, 0));
  // Stripes count from 1 in MapColors: row 20 lies in the second band, rows 16 to 31, and so is
  // entry 2.
  EXPECT_EQ(s.window.Logic().MapColors[2], MakeColor(1, 2, 3));
  EXPECT_EQ(strip->Shown().pixel(30, 24), qRgb(1, 2, 3));
  // Row 8 lies in the first band, which the edit of the second must leave white.
  EXPECT_EQ(strip->Shown().pixel(30, 8), qRgb(255, 255, 255));

  {
    ModalScript cancel({[](QWidget* w) {
      auto* dialog = qobject_cast<QColorDialog*>(w);
      if (dialog != nullptr) dialog->setCurrentColor(QColor(9, 9, 9));  // picked, then cancelled
      static_cast<QDialog*>(w)->reject();
    }});
    // Row 5 is in the first band, so this click concerns entry 1.
    QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(40, 5));
    EXPECT_EQ(cancel.Answered(), 1);
  }
  EXPECT_EQ(s.window.Logic().MapColors[1], MakeColor(255, 255, 255));
  EXPECT_EQ(strip->Shown().pixel(30, 8), qRgb(255, 255, 255));

  // Restores the edited stripe to its default, the same colour the dialog offered at first.
  QTest::mouseClick(Find<QPushButton>(s.window, "DefaultColors"), Qt::LeftButton);
  EXPECT_EQ(strip->Shown().pixel(30, 24), qRgb(212, 8, 0));
}

}  // namespace
}  // namespace velmora
