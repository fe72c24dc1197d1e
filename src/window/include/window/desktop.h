// What only a real desktop can do for the window: the modal dialogs and message boxes and the
// screen cursor. The Qt window implements it; tests script it.
#pragma once

#include <string>

#include "window/controls.h"

namespace velmora {

class Desktop {
 public:
  virtual ~Desktop() = default;

  // Each shows its dialog modally and returns true when the user chose (a file, a colour), false
  // on cancel; on true the dialog's FileName or Color holds the choice. A save dialog with
  // kOverwritePrompt asks itself before an existing file is overwritten.
  virtual bool Execute(OpenDialog& dialog) = 0;
  virtual bool Execute(SaveDialog& dialog) = 0;
  virtual bool Execute(ColorDialog& dialog) = 0;

  // A modal message box with one OK button; afterwards the focus is back on the control that
  // had it.
  virtual void ShowMessage(const std::string& text) = 0;

  // The framework's box for an error that ended an event handler.
  virtual void ShowError(const std::string& text) = 0;

  virtual void SetCursor(Cursor cursor) = 0;
};

// Hourglass for as long as it lives; the normal cursor on every way out, also before an error
// reaches the box that shows it.
class HourglassCursor {
 public:
  explicit HourglassCursor(Desktop& desktop) : desktop_(desktop) {
    desktop_.SetCursor(Cursor::Hourglass);
  }
  ~HourglassCursor() { desktop_.SetCursor(Cursor::Default); }
  HourglassCursor(const HourglassCursor&) = delete;
  HourglassCursor& operator=(const HourglassCursor&) = delete;

 private:
  Desktop& desktop_;
};

}  // namespace velmora
