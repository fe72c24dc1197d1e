// The file dialogs and the cursor as the window shows them, answered by a script.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "control_widgets.h"
#include "examples/replay_writer.h"
#include "main_window.h"
#include "modal_script.h"
#include "pot14_fixture.h"
#include "test_files.h"

namespace velmora {
namespace {

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }
QString Q(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

// What a file dialog looked like while it was open; Pick fills it in and the test reads it after
// the dialog has closed. In the selection test, opens and mode start at values other than the
// expected ones, so an answer that never ran cannot pass for a match.
struct FileDialogSeen {
  QString title;
  QStringList filters;
  QString suffix;
  bool confirmsOverwrite = false;
  bool opens = false;
  QFileDialog::FileMode mode = QFileDialog::ExistingFile;
};

// Records the dialog, then types `name` into it and accepts, or cancels when name is empty.
ModalScript::Answer Pick(FileDialogSeen& seen, QString name) {
  // The answer runs later, from inside the dialog's event loop: seen is held by reference and must
  // outlive the script, while name is copied.
  return [&seen, name](QWidget* w) {
    auto* box = qobject_cast<QFileDialog*>(w);
    // Some other dialog is rejected rather than left open, since an open modal dialog would keep
    // the test waiting. seen then keeps its defaults.
    if (box == nullptr) return static_cast<QDialog*>(w)->reject();
    seen.title = box->windowTitle();
    seen.filters = box->nameFilters();
    seen.suffix = box->defaultSuffix();
    seen.confirmsOverwrite = !box->testOption(QFileDialog::DontConfirmOverwrite);
    seen.opens = box->acceptMode() == QFileDialog::AcceptOpen;
    seen.mode = box->fileMode();
    // Cancelling comes after the recording, so a cancelled dialog can still be examined.
    if (name.isEmpty()) return box->reject();
    // Typed into the name field, as the user does (selectFile leaves a focused field alone).
    auto* field = box->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // The field is looked up by the object name it has in Qt's own widget dialog. Without it the
    // dialog is cancelled, and the test fails on its expectations instead of hanging.
    if (field == nullptr) return box->reject();
    field->setText(name);
    // accept() is protected in QFileDialog but public in QDialog, hence the cast; being virtual,
    // it still runs the file dialog's version, with its suffix and overwrite handling.
    static_cast<QDialog*>(box)->accept();  // as the dialog's own Open or Save button does
  };
}

// The members are built in order: the folder, the level written into it, then the window. They go
// in reverse, so the window is gone before the folder is.
class Dialogs : public testing::Test {
 protected:
  // Started with no file, so each test begins without a map; the cancel test relies on that.
  void SetUp() override {
    window.Start({});
    window.show();
    QApplication::processEvents();
  }
  // The click returns only after the dialogs it opened have closed, so a script must exist before
  // the call and results can be checked right after it.
  void Click(const char* name) {
    window.findChild<QPushButton*>(QString::fromLatin1(name))->click();
  }
  QString LabelText(const char* name) {
    return window.findChild<QLabel*>(QString::fromLatin1(name))->text();
  }

  TempDir dir;
  std::filesystem::path level = dir.Write("rect.lev", RectangleLevel());
  MainWindow window;
};

TEST_F(Dialogs, SelectFileShowsAllTypesAndOpensThePick) {
  FileDialogSeen seen;
  ModalScript script({Pick(seen, Q(level))});
  Click("SelectFile");
  // Fatal, because without an answered dialog the checks below would only compare defaults.
  ASSERT_EQ(script.Answered(), 1);
  EXPECT_EQ(script.Unexpected(), 0);
  EXPECT_EQ(seen.title, Q("Выберите файл..."));
  EXPECT_EQ(seen.filters, (QStringList{Q("Все поддерживаемые типы (*.lev *.leb *.vel *.rec)"),
                                       Q("Экстернал (*.lev)"), Q("Интернал (*.leb)"),
                                       Q("Amle экстернал (*.vel)"), Q("Запись (*.rec)")}));
  EXPECT_TRUE(seen.opens);
  EXPECT_EQ(seen.mode, QFileDialog::AnyFile);  // a typed name of a missing file is handed on
  EXPECT_EQ(LabelText("Label10"), Q("Файл: ") + Q(level));
  EXPECT_EQ(window.findChild<ImageWidget*>("Map")->Shown().size(), QSize(59, 35));
}

TEST_F(Dialogs, CancelledSelectionReadsNothing) {
  FileDialogSeen seen;
  // The empty name makes Pick cancel the dialog.
  ModalScript script({Pick(seen, {})});
  Click("SelectFile");
  EXPECT_EQ(script.Answered(), 1);
  EXPECT_TRUE(LabelText("Label10").isEmpty());
  EXPECT_TRUE(window.findChild<ImageWidget*>("Map")->Shown().isNull());  // not redrawn
  EXPECT_FALSE(window.findChild<QPushButton*>("SaveMap")->isEnabled());
}

TEST_F(Dialogs, SaveAddsTheBitmapSuffixAndWritesTheMap) {
  {
    // Saving needs a drawn map, so a level is opened first. The block ends this script before the
    // next one is made, so that the two do not overlap.
    FileDialogSeen open;
    ModalScript script({Pick(open, Q(level))});
    Click("SelectFile");
  }
  FileDialogSeen seen;
  ModalScript script({Pick(seen, Q(dir.path() / "overview"))});
  Click("SaveMap");
  ASSERT_EQ(script.Answered(), 1);
  EXPECT_EQ(seen.title, Q("Сохранить..."));
  EXPECT_EQ(seen.filters, QStringList{Q("Elasto Mania Map File (*.bmp) :P (*.bmp)")});
  EXPECT_EQ(seen.suffix, Q("bmp"));
  EXPECT_TRUE(seen.confirmsOverwrite);
  EXPECT_FALSE(seen.opens);
  const auto saved = dir.path() / "overview.bmp";
  ASSERT_TRUE(std::filesystem::exists(saved));
  // A bitmap file of the map's 59 x 35 pixels: header, then rows padded to 180 bytes.
  std::ifstream in(saved, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  // The height field ends at byte 22 + 4 = 26, so a shorter file must stop the test before the
  // copies below read past its end.
  ASSERT_GE(bytes.size(), 26u);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  std::int32_t width = 0, height = 0;
  // The fields lie at offsets 18 and 22, which are not multiples of four, so they are copied out
  // rather than read through an integer pointer.
  std::memcpy(&width, bytes.data() + 18, 4);
  std::memcpy(&height, bytes.data() + 22, 4);
  EXPECT_EQ(width, 59);
  EXPECT_EQ(height, 35);
  // The save dialog keeps the last name for the next time.
  EXPECT_EQ(window.Logic().SaveMapDialog.FileName, saved.string());
}

TEST_F(Dialogs, SavingOntoAnExistingFileAsksAndNoLeavesItAlone) {
  {
    FileDialogSeen open;
    ModalScript script({Pick(open, Q(level))});
    Click("SelectFile");
  }
  const auto existing = dir.Write("old.bmp", "keep me");
  FileDialogSeen seen;
  QString question;
  // Three answers, because No does not close the file dialog: accepting the existing name raises
  // the question, No leads back to the dialog, and the last answer cancels it.
  ModalScript script({Pick(seen, Q(existing)),
                      [&](QWidget* w) {
                        auto* box = qobject_cast<QMessageBox*>(w);
                        if (box == nullptr) return static_cast<QDialog*>(w)->reject();
                        // Only checked for not being empty, as the wording is Qt's own.
                        question = box->text();
                        box->button(QMessageBox::No)->click();
                      },
                      [](QWidget* w) { static_cast<QDialog*>(w)->reject(); }});
  Click("SaveMap");
  EXPECT_EQ(script.Answered(), 3);
  EXPECT_FALSE(question.isEmpty());
  std::ifstream in(existing, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "keep me");
}

TEST(ReplayDialog, AsksForTheNamedLevelUnderTheHourglassAndDrawsThePath) {
  TempDir dir;
  const auto level = dir.Write("rect.lev", RectangleLevel());  // identifier 0 at offset 7
  samples::ReplayDescription ride;
  ride.Version = 131;
  ride.LevelIdentifier = 0;
  ride.LevelFileName = "RECT.LEV";
  // Replay Y points up: (2, -2) and (8, -2) lie at level Y 2, three units below the widened top.
  ride.Frames = {{2, -2}, {8, -2}};
  const auto replay = dir.Write("ride.rec", samples::ReplayBytes(ride));

  FileDialogSeen seen;
  bool hourglass = false;
  const ModalScript::Answer pick = Pick(seen, Q(level));
  // The cursor has to be read while the dialog is open: by the time Start returns it is back to
  // normal, as checked below.
  ModalScript script({[&](QWidget* w) {
    hourglass = QApplication::overrideCursor() != nullptr &&
                QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    pick(w);
  }});
  MainWindow window;
  // The replay is opened within Start, and so is the dialog for its level; the script must already
  // be in place here.
  window.Start({replay.string()});
  ASSERT_EQ(script.Answered(), 1);
  EXPECT_EQ(script.Unexpected(), 0);
  // The replay holds RECT.LEV, but the title and the filter show the name in lower case.
  EXPECT_EQ(seen.title, Q("Укажите файл rect.lev"));
  EXPECT_EQ(seen.filters, QStringList{Q("rect.lev (rect.lev)")});
  EXPECT_TRUE(hourglass);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  const QImage& map = window.findChild<ImageWidget*>("Map")->Shown();
  ASSERT_EQ(map.size(), QSize(59, 35));
  // The path, in the flower colour, from x = round(3 * 4.8) to round(9 * 4.8) on row 14.
  EXPECT_EQ(map.pixel(30, 14), qRgb(255, 255, 255));
  // Eleven rows below the path the map has another colour, so the white pixel comes from the path
  // and not from a map that is white all over.
  EXPECT_EQ(map.pixel(30, 25), qRgb(48, 112, 212));
}

TEST(ReplayDialog, OpensInTheReplaysFolderOnTheNamedLevelSoThatOpenTakesIt) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "levels");
  std::filesystem::create_directories(dir.path() / "replays");
  const auto elsewhere = dir.Write("levels/other.lev", RectangleLevel());
  // The spelling on disk differs from the replay's RECT.LEV, so the dialog must find the file
  // regardless of case and offer it under its real name.
  const auto level = dir.Write("replays/Rect.Lev", RectangleLevel());  // identifier 0 at 7
  samples::ReplayDescription ride;
  ride.Version = 131;
  ride.LevelFileName = "RECT.LEV";
  ride.Frames = {{2, -2}};
  const auto replay = dir.Write("replays/ride.rec", samples::ReplayBytes(ride));

  MainWindow window;
  window.Start({});
  window.show();
  // The user picks a level in another folder: the next dialog would open there.
  const auto pickElsewhere = [&] {
    ModalScript script({[&](QWidget* w) {
      auto* box = qobject_cast<QFileDialog*>(w);
      if (box == nullptr) return static_cast<QDialog*>(w)->reject();
      // The bare name typed next is resolved against this folder.
      box->setDirectory(Q(dir.path() / "levels"));
      box->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(Q("other.lev"));
      static_cast<QDialog*>(box)->accept();
    }});
    window.findChild<QPushButton*>(QStringLiteral("SelectFile"))->click();
    // A fatal failure here leaves only the lambda; the test itself goes on.
    ASSERT_EQ(script.Answered(), 1);
    ASSERT_EQ(window.findChild<QLabel*>(QStringLiteral("Label10"))->text(),
              Q("Файл: ") + Q(elsewhere));
  };
  // The last used folder is now levels, so finding the next dialog in replays shows that the
  // replay's place decides.
  pickElsewhere();
  QString folder, selected;
  {
    ModalScript script({[&](QWidget* w) {
      auto* box = qobject_cast<QFileDialog*>(w);
      if (box == nullptr) return static_cast<QDialog*>(w)->reject();
      folder = box->directory().absolutePath();
      // Read before anything is typed or pressed, so this is the name the dialog itself put there.
      selected = box->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
      // One press of the dialog's own "Open".
      auto* buttons = box->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
      if (buttons == nullptr) return box->reject();
      // click() does nothing on a disabled button, so the preselected name must also have enabled
      // Open; calling accept() directly would not show that.
      buttons->button(QDialogButtonBox::Open)->click();
    }});
    window.Logic().FileDropped(replay.string());
    ASSERT_EQ(script.Answered(), 1);
    EXPECT_EQ(script.Unexpected(), 0);
    EXPECT_EQ(folder, Q(dir.path() / "replays"));
    EXPECT_EQ(selected, Q("Rect.Lev"));
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("Label10"))->text(), Q("Файл: ") + Q(level));
    EXPECT_EQ(window.Logic().Level.PathHigh, 0);  // matched, read, and the path over it
  }

  // An Across replay names no file: the dialog opens in its folder with nothing selected.
  pickElsewhere();
  // Only the version changes; the description still has its LevelFileName and frame.
  ride.Version = 120;
  const auto across = dir.Write("replays/across.rec", samples::ReplayBytes(ride));
  // folder and selected still hold the previous dialog's values. If this were no file dialog,
  // folder would match all the same, but selected would still be Rect.Lev and fail the last check.
  ModalScript cancel({[&](QWidget* w) {
    auto* box = qobject_cast<QFileDialog*>(w);
    if (box != nullptr) {
      folder = box->directory().absolutePath();
      selected = box->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
    }
    static_cast<QDialog*>(w)->reject();
  }});
  window.Logic().FileDropped(across.string());
  ASSERT_EQ(cancel.Answered(), 1);
  EXPECT_EQ(folder, Q(dir.path() / "replays"));
  EXPECT_EQ(selected, QString());
}

TEST(QtDesktopCursor, TheScreenCursorIsOneSettingNotAStack) {
  QWidget owner;
  {
    QtDesktop desktop(&owner);
    // Qt keeps override cursors on a stack, so plain pushes for the first three steps would need
    // three restores. Here one Default must clear them all, and a second one must do no harm. The
    // last step leaves the hourglass on for the destructor to remove.
    const struct {
      Cursor set;
      bool overridden;
      Qt::CursorShape shape;
    } steps[] = {{Cursor::Hourglass, true, Qt::WaitCursor},
                 {Cursor::Hourglass, true, Qt::WaitCursor},
                 {Cursor::HandPoint, true, Qt::PointingHandCursor},
                 {Cursor::Default, false, Qt::ArrowCursor},
                 {Cursor::Default, false, Qt::ArrowCursor},
                 {Cursor::Hourglass, true, Qt::WaitCursor}};
    for (const auto& step : steps) {
      desktop.SetCursor(step.set);
      // Null when no override is set; the shape in the Default rows is therefore not compared.
      const QCursor* now = QApplication::overrideCursor();
      EXPECT_EQ(now != nullptr, step.overridden);
      if (now != nullptr) {
        EXPECT_EQ(now->shape(), step.shape);
      }
    }
  }
  // A desktop that goes while the hourglass shows leaves the normal cursor behind.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace velmora
