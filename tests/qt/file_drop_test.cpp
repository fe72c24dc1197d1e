// Files dropped on the real window: one level or replay opens as if chosen in the open dialog;
// anything else is refused at the drag.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <filesystem>
#include <memory>
#include <vector>

#include "control_widgets.h"
#include "examples/replay_writer.h"
#include "main_window.h"
#include "modal_script.h"
#include "pot14_fixture.h"
#include "test_files.h"

namespace velmora {
namespace {

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

class FileDrop : public testing::Test {
 protected:
  void SetUp() override {
    window.Start({});
    window.show();
    QApplication::processEvents();
  }

  // As file managers offer files: their addresses, and their paths as text beside them.
  static std::unique_ptr<QMimeData> Files(const std::vector<QUrl>& urls) {
    auto data = std::make_unique<QMimeData>();
    data->setUrls(QList<QUrl>(urls.begin(), urls.end()));
    QStringList paths;
    for (const QUrl& url : urls) paths << url.toLocalFile();
    data->setText(paths.join(QLatin1Char('\n')));
    return data;
  }
  static QUrl File(const std::filesystem::path& path) {
    return QUrl::fromLocalFile(QString::fromStdString(path.string()));
  }

  // Drags the data over `target` (a widget of the window) as the window system does; returns
  // whether the window took the drag.
  bool Enter(QWidget* target, const QMimeData& data) {
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    enter.setAccepted(false);
    QApplication::sendEvent(target, &enter);
    copies = enter.dropAction() == Qt::CopyAction;
    return enter.isAccepted();
  }

  // Drops it where the drag was taken, then lets the window open what it took.
  bool Drop(QWidget* target, const QMimeData& data) {
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                    Qt::NoModifier);
    drop.setAccepted(false);
    QApplication::sendEvent(target, &drop);
    QApplication::processEvents();
    return drop.isAccepted();
  }

  QString LabelText(const char* name) {
    return window.findChild<QLabel*>(QString::fromLatin1(name))->text();
  }
  QWidget* Child(const char* name) { return window.findChild<QWidget*>(QString::fromLatin1(name)); }

  TempDir dir;
  MainWindow window;
  bool copies = false;
};

TEST_F(FileDrop, ALevelDroppedAnywhereOpensAndIsDrawn) {
  // On the map, on a size field (which would otherwise take the path as text), on the window.
  window.findChild<QRadioButton*>(QStringLiteral("SetSize"))->click();  // the field takes input
  ASSERT_TRUE(window.findChild<QLineEdit*>("WidthEdit")->isEnabled());
  for (const char* where : {"Map", "WidthEdit", ""}) {
    SCOPED_TRACE(where);
    const auto level = dir.Write(std::string("LEVEL") + where + ".LEV", RectangleLevel());
    QWidget* target = *where ? Child(where) : &window;
    ASSERT_NE(target, nullptr);
    const auto data = Files({File(level)});
    ASSERT_TRUE(Enter(target, *data));
    EXPECT_TRUE(copies);  // the file is never moved away
    ASSERT_TRUE(Drop(target, *data));
    EXPECT_EQ(LabelText("Label10"), Q("Файл: ") + QString::fromStdString(level.string()));
    EXPECT_EQ(window.findChild<ImageWidget*>("Map")->Shown().size(), QSize(59, 35));
    EXPECT_TRUE(window.findChild<QPushButton*>("SaveMap")->isEnabled());
    EXPECT_EQ(window.findChild<QLineEdit*>("WidthEdit")->text(), Q("59"));
  }
}

TEST_F(FileDrop, AReplayAsksForItsLevelAsAChosenOneDoes) {
  samples::ReplayDescription ride;
  ride.Version = 131;
  ride.LevelFileName = "RECT.LEV";
  ride.Frames = {{2, -2}};
  const auto replay = dir.Write("ride.rec", samples::ReplayBytes(ride));
  QString title;
  ModalScript script({[&](QWidget* w) {
    title = w->windowTitle();
    static_cast<QDialog*>(w)->reject();
  }});
  const auto data = Files({File(replay)});
  ASSERT_TRUE(Enter(&window, *data));
  ASSERT_TRUE(Drop(&window, *data));
  for (int i = 0; i < 200 && script.Answered() == 0; ++i) QApplication::processEvents();
  EXPECT_EQ(script.Answered(), 1);
  EXPECT_EQ(script.Unexpected(), 0);
  EXPECT_EQ(title, Q("Укажите файл rect.lev"));
  // Cancelled: the map is redrawn over nothing, as after a replay chosen in the dialog.
  EXPECT_TRUE(window.findChild<QPushButton*>("SaveMap")->isEnabled());
}

TEST_F(FileDrop, AnythingElseIsRefusedAtTheDrag) {
  const auto level = dir.Write("a.lev", RectangleLevel());
  const auto other = dir.Write("b.lev", RectangleLevel());
  const auto text = dir.Write("notes.txt", "x");
  std::filesystem::create_directories(dir.path() / "maps.lev");
  const struct {
    const char* what;
    std::vector<QUrl> urls;
  } cases[] = {
      {"two levels", {File(level), File(other)}},
      {"a folder", {File(dir.path() / "maps.lev")}},
      {"another extension", {File(text)}},
      {"an address", {QUrl(QStringLiteral("https://example.org/a.lev"))}},
      {"no file", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto data = Files(c.urls);
    EXPECT_FALSE(Enter(&window, *data));
    EXPECT_FALSE(Enter(Child("Map"), *data));
  }
  QMimeData words;
  words.setText(QString::fromStdString(level.string()));  // a path as text is no file
  EXPECT_FALSE(Enter(&window, words));

  // A drop that no longer carries one level after the drag was taken opens nothing.
  const auto taken = Files({File(level)});
  ASSERT_TRUE(Enter(&window, *taken));
  const auto changed = Files({File(level), File(other)});
  EXPECT_FALSE(Drop(&window, *changed));
  EXPECT_TRUE(LabelText("Label10").isEmpty());
  EXPECT_FALSE(window.findChild<QPushButton*>("SaveMap")->isEnabled());
}

}  // namespace
}  // namespace velmora
