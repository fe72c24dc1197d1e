// Ctrl + wheel zooms the real window's view of the map; the map itself and the saved file stay
// as drawn.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "control_widgets.h"
#include "main_window.h"
#include "modal_script.h"
#include "pot14_fixture.h"
#include "test_files.h"

namespace velmora {
namespace {

class MapZoomView : public testing::Test {
 protected:
  void SetUp() override {
    window.Start({level.string()});
    window.show();
    QApplication::processEvents();
    map = window.findChild<ImageWidget*>(QStringLiteral("Map"));
    area = window.findChild<QScrollArea*>(QStringLiteral("ScrollBox1"));
    ASSERT_NE(map, nullptr);
    ASSERT_NE(area, nullptr);
  }

  // A wheel turn over the map at `at` (the viewport's coordinates), one notch is 120. The map
  // leaves wheel turns to its parents, and Qt hands a turn that the window system reports over
  // it on to the scroll area's viewport; a test's own event goes straight there.
  void Wheel(int delta, Qt::KeyboardModifiers keys, QPoint at = QPoint(10, 10)) {
    QWidget* viewport = area->viewport();
    QWheelEvent onMap(map->mapFrom(viewport, QPointF(at)), viewport->mapToGlobal(QPointF(at)),
                      QPoint(), QPoint(0, delta), Qt::NoButton, keys, Qt::NoScrollPhase, false);
    QApplication::sendEvent(map, &onMap);
    EXPECT_FALSE(onMap.isAccepted());
    QWheelEvent event(QPointF(at), viewport->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, keys, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &event);
    QApplication::processEvents();
  }

  // Saves the map through "Сохранить карту" and returns the file's bytes.
  std::string Save(const std::string& name) {
    const auto path = dir.path() / name;
    ModalScript script({[&](QWidget* w) {
      auto* box = qobject_cast<QFileDialog*>(w);
      if (box == nullptr) return static_cast<QDialog*>(w)->reject();
      box->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
          ->setText(QString::fromStdString(path.string()));
      static_cast<QDialog*>(box)->accept();
    }});
    window.findChild<QPushButton*>(QStringLiteral("SaveMap"))->click();
    EXPECT_EQ(script.Answered(), 1);
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Whether the painted widget shows every picture pixel as a block of `zoom` x `zoom`.
  ::testing::AssertionResult PaintedAsBlocks(int zoom) {
    const QImage picture = map->Shown();
    const QImage painted = map->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (painted.size() != picture.size() * zoom)
      return ::testing::AssertionFailure()
             << "painted " << painted.width() << "x" << painted.height();
    for (int y = 0; y < painted.height(); ++y)
      for (int x = 0; x < painted.width(); ++x)
        if (painted.pixel(x, y) != picture.pixel(x / zoom, y / zoom))
          return ::testing::AssertionFailure() << "pixel " << x << "," << y;
    return ::testing::AssertionSuccess();
  }

  TempDir dir;
  std::filesystem::path level = dir.Write("rect.lev", RectangleLevel());
  MainWindow window;
  ImageWidget* map = nullptr;
  QScrollArea* area = nullptr;
};

TEST_F(MapZoomView, CtrlWheelMagnifiesTheViewOnlyAndCtrlZeroRestoresIt) {
  const std::string before = Save("before.bmp");
  ASSERT_FALSE(before.empty());
  const auto picture = window.Logic().Map.Picture();
  ASSERT_TRUE(PaintedAsBlocks(1));

  Wheel(120, Qt::ControlModifier);
  EXPECT_EQ(window.MapZoomFactor(), 2.0);
  EXPECT_EQ(map->size(), QSize(118, 70));
  EXPECT_EQ(area->widget()->size(), QSize(118, 70));  // the scroll range follows
  EXPECT_TRUE(PaintedAsBlocks(2));
  Wheel(120, Qt::ControlModifier);
  EXPECT_EQ(map->size(), QSize(177, 105));
  EXPECT_TRUE(PaintedAsBlocks(3));

  // The map, its size in the logic and the saved file are the drawn ones.
  EXPECT_EQ(window.Logic().Map.Picture(), picture);
  EXPECT_EQ(window.Logic().Map.Width(), 59);
  EXPECT_EQ(map->Shown().size(), QSize(59, 35));
  EXPECT_EQ(Save("zoomed.bmp"), before);
  // A redraw keeps the view's zoom and shows the new map at it.
  window.findChild<QPushButton*>(QStringLiteral("ShowMap"))->click();
  EXPECT_EQ(map->size(), QSize(177, 105));

  // The window is active again once the save dialog is closed, as a window manager makes it.
  window.activateWindow();
  QApplication::processEvents();
  QTest::keyClick(&window, Qt::Key_0, Qt::ControlModifier);
  EXPECT_EQ(window.MapZoomFactor(), 1.0);
  EXPECT_EQ(map->size(), QSize(59, 35));
  EXPECT_EQ(area->widget()->size(), QSize(59, 35));
  EXPECT_TRUE(PaintedAsBlocks(1));
}

TEST_F(MapZoomView, StepsStopAtTheLimitsAndKeysStepToo) {
  for (int i = 0; i < 12; ++i) Wheel(120, Qt::ControlModifier);
  EXPECT_EQ(window.MapZoomFactor(), 16.0);
  EXPECT_EQ(map->size(), QSize(59 * 16, 35 * 16));
  for (int i = 0; i < 12; ++i) Wheel(-120, Qt::ControlModifier);
  EXPECT_EQ(window.MapZoomFactor(), 0.125);
  EXPECT_EQ(map->size(), QSize(8, 5));  // a part of a pixel still shows

  QTest::keyClick(&window, Qt::Key_0, Qt::ControlModifier);
  QTest::keyClick(&window, Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_EQ(window.MapZoomFactor(), 2.0);
  QTest::keyClick(&window, Qt::Key_Minus, Qt::ControlModifier);
  QTest::keyClick(&window, Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_EQ(window.MapZoomFactor(), 0.5);
  EXPECT_EQ(map->size(), QSize(30, 18));
}

TEST_F(MapZoomView, ThePlainWheelScrollsAndTheZoomKeepsThePointUnderThePointer) {
  // A map that is larger than the area at either zoom, so neither scroll bar is at a limit.
  const auto large =
      dir.Write("large.lev", Pot14Level("", {{{0, 0}, {60, 0}, {60, 40}, {0, 40}}}, {}));
  window.Logic().FileDropped(large.string());
  for (int i = 0; i < 7; ++i) Wheel(120, Qt::ControlModifier);
  ASSERT_EQ(window.MapZoomFactor(), 16.0);
  QScrollBar* v = area->verticalScrollBar();
  QScrollBar* h = area->horizontalScrollBar();
  ASSERT_GT(v->maximum(), 0);
  ASSERT_GT(h->maximum(), 0);

  Wheel(-120, Qt::NoModifier);
  EXPECT_GT(v->value(), 0);
  EXPECT_EQ(window.MapZoomFactor(), 16.0);

  h->setValue(h->maximum() / 2);
  v->setValue(v->maximum() / 2);
  const QPoint at(100, 80);
  const QPointF before = QPointF(at + QPoint(h->value(), v->value())) / 16.0;
  Wheel(-120, Qt::ControlModifier, at);
  ASSERT_EQ(window.MapZoomFactor(), 12.0);
  const QPointF after = QPointF(at + QPoint(h->value(), v->value())) / 12.0;
  EXPECT_NEAR(after.x(), before.x(), 0.1);
  EXPECT_NEAR(after.y(), before.y(), 0.1);
}

}  // namespace
}  // namespace velmora
