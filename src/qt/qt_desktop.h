// The desktop of the window under Qt: modal file and colour dialogs, message boxes and the
// screen cursor.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "window/desktop.h"

namespace velmora {

class QtDesktop : public Desktop {
 public:
  explicit QtDesktop(QWidget* owner) : owner_(owner) {}
  ~QtDesktop() override;

  bool Execute(OpenDialog& dialog) override;
  bool Execute(SaveDialog& dialog) override;
  bool Execute(ColorDialog& dialog) override;
  void ShowMessage(const std::string& text) override;
  void ShowError(const std::string& text) override;
  void SetCursor(Cursor cursor) override;

  // Runs after each message box is closed, so the window can put the focus back.
  std::function<void()> AfterModal;

 private:
  QWidget* owner_;
  QString last_folder_;  // where the next file dialog opens, as the common dialogs remember it
  bool cursor_overridden_ = false;
};

// The application's title, shown on message boxes and by the desktop for the running program.
inline constexpr const char* kApplicationTitle = "Velmora";

}  // namespace velmora
