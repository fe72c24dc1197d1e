#include "qt_desktop.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "display_text.h"
#include "file_filter.h"

namespace velmora {
namespace {

// The same widget dialog on every desktop, so filters, the default suffix and the overwrite
// question behave alike everywhere.
void PrepareFileDialog(QFileDialog& box, const std::string& title, const std::string& filter,
                       const std::string& fileName, const QString& folder) {
  box.setOption(QFileDialog::DontUseNativeDialog, true);
  box.setWindowTitle(DisplayText(title));
  // A replay names its level in the bytes it holds: make them UTF-8 before translating.
  const QString qtFilter = QString::fromStdString(QtFilter(DisplayText(filter).toStdString()));
  if (!qtFilter.isEmpty()) box.setNameFilters(qtFilter.split(QStringLiteral(";;")));
  if (!folder.isEmpty()) box.setDirectory(folder);
  if (!fileName.empty()) box.selectFile(QFile::decodeName(QByteArray::fromStdString(fileName)));
}

// Shows the prepared dialog; on a choice the file's path goes to fileName and its folder to
// folder, where the next file dialog opens.
bool RunFileDialog(QFileDialog& box, std::string& fileName, QString& folder) {
  if (box.exec() != QDialog::Accepted) return false;
  const QStringList files = box.selectedFiles();
  if (files.isEmpty()) return false;
  fileName = LogicPath(files.first());
  folder = box.directory().absolutePath();
  return true;
}

void ShowBox(QWidget* owner, QMessageBox::Icon icon, const std::string& text) {
  QMessageBox box(icon, QString::fromUtf8(kApplicationTitle), DisplayText(text), QMessageBox::Ok,
                  owner);
  box.exec();
}

}  // namespace

QtDesktop::~QtDesktop() {
  if (cursor_overridden_) QApplication::restoreOverrideCursor();
}

bool QtDesktop::Execute(OpenDialog& dialog) {
  QFileDialog box(owner_);
  // The dialog hands on a typed name even when no such file exists.
  box.setFileMode(QFileDialog::AnyFile);
  box.setAcceptMode(QFileDialog::AcceptOpen);
  // A folder the logic names (a replay's, when it asks for its level) goes before the one
  // the last dialog was left in; a file it names selects that file in its own folder.
  const QString folder = dialog.InitialDir.empty()
                             ? last_folder_
                             : QFile::decodeName(QByteArray::fromStdString(dialog.InitialDir));
  PrepareFileDialog(box, dialog.Title, dialog.Filter, dialog.FileName, folder);
  return RunFileDialog(box, dialog.FileName, last_folder_);
}

bool QtDesktop::Execute(SaveDialog& dialog) {
  QFileDialog box(owner_);
  box.setFileMode(QFileDialog::AnyFile);
  box.setAcceptMode(QFileDialog::AcceptSave);
  box.setOption(QFileDialog::DontConfirmOverwrite, (dialog.Options & kOverwritePrompt) == 0);
  box.setDefaultSuffix(QString::fromStdString(dialog.DefaultExt));
  PrepareFileDialog(box, dialog.Title, dialog.Filter, dialog.FileName, last_folder_);
  return RunFileDialog(box, dialog.FileName, last_folder_);
}

bool QtDesktop::Execute(ColorDialog& dialog) {
  const QColor initial(RedOf(dialog.Color), GreenOf(dialog.Color), BlueOf(dialog.Color));
  QColorDialog box(initial, owner_);
  // Qt's colour dialog always shows its custom colours and takes any colour; it is kept in Qt's
  // own form so that it looks like the desktop's other dialogs.
  box.setOption(QColorDialog::DontUseNativeDialog, true);
  if (box.exec() != QDialog::Accepted) return false;
  const QColor chosen = box.selectedColor();
  dialog.Color =
      MakeColor(static_cast<std::uint8_t>(chosen.red()), static_cast<std::uint8_t>(chosen.green()),
                static_cast<std::uint8_t>(chosen.blue()));
  return true;
}

void QtDesktop::ShowMessage(const std::string& text) {
  ShowBox(owner_, QMessageBox::NoIcon, text);
  if (AfterModal) AfterModal();
}

void QtDesktop::ShowError(const std::string& text) {
  ShowBox(owner_, QMessageBox::Critical, text);
  if (AfterModal) AfterModal();
}

// The screen cursor is one setting, not a stack: the last call decides.
void QtDesktop::SetCursor(Cursor cursor) {
  if (cursor == Cursor::Default) {
    if (cursor_overridden_) QApplication::restoreOverrideCursor();
    cursor_overridden_ = false;
    return;
  }
  const QCursor shape(cursor == Cursor::Hourglass ? Qt::WaitCursor : Qt::PointingHandCursor);
  if (cursor_overridden_) {
    QApplication::changeOverrideCursor(shape);
  } else {
    QApplication::setOverrideCursor(shape);
    cursor_overridden_ = true;
  }
  // The read that follows keeps the thread busy: let the window system show the cursor now.
  // Input waits, so no handler can start inside this one.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace velmora
