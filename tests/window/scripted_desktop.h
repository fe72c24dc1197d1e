// A desktop whose dialogs answer from queues and which records everything the window asked of
// it, with the window's focus at the moment each message box was shown.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "window/desktop.h"

namespace velmora {

class ScriptedDesktop : public Desktop {
 public:
  // One answer of a colour dialog: the colour the user picked in it, and whether they pressed OK.
  struct ColorAnswer {
    Color picked = 0;
    bool ok = true;
  };

  // nullopt answers cancel; an empty queue cancels too and counts as unexpected.
  std::deque<std::optional<std::string>> open_answers;
  std::deque<std::optional<std::string>> save_answers;
  std::deque<ColorAnswer> color_answers;

  // The dialogs as they were when shown.
  std::vector<OpenDialog> open_shown;
  std::vector<SaveDialog> save_shown;
  std::vector<ColorDialog> color_shown;
  int unexpected_dialogs = 0;

  std::vector<std::string> messages;
  std::vector<std::string> errors;
  std::vector<Cursor> cursor_changes;
  Cursor cursor = Cursor::Default;
  // The cursor at the moment each message or error box was shown.
  std::vector<Cursor> cursor_at_box;
  // The name of the focused control when each message box was shown ("" for none).
  std::vector<std::string> focus_at_message;

  // Tells the desktop whose focus to record.
  std::function<std::string()> focused_name;
  // Runs while a message box is open (a test can look at the state then).
  std::function<void(const std::string&)> during_message;

  bool Execute(OpenDialog& dialog) override {
    open_shown.push_back(dialog);
    return Answer(open_answers, dialog.FileName);
  }

  bool Execute(SaveDialog& dialog) override {
    save_shown.push_back(dialog);
    return Answer(save_answers, dialog.FileName);
  }

  bool Execute(ColorDialog& dialog) override {
    color_shown.push_back(dialog);
    if (color_answers.empty()) {
      ++unexpected_dialogs;
      return false;
    }
    const ColorAnswer answer = color_answers.front();
    color_answers.pop_front();
    // The worst a dialog may do on cancel: leave the picked colour behind.
    dialog.Color = answer.picked;
    return answer.ok;
  }

  void ShowMessage(const std::string& text) override {
    messages.push_back(text);
    cursor_at_box.push_back(cursor);
    focus_at_message.push_back(focused_name ? focused_name() : std::string());
    if (during_message) during_message(text);
  }

  void ShowError(const std::string& text) override {
    errors.push_back(text);
    cursor_at_box.push_back(cursor);
  }

  void SetCursor(Cursor c) override {
    cursor = c;
    cursor_changes.push_back(c);
  }

 private:
  bool Answer(std::deque<std::optional<std::string>>& answers, std::string& file_name) {
    if (answers.empty()) {
      ++unexpected_dialogs;
      return false;
    }
    const std::optional<std::string> answer = answers.front();
    answers.pop_front();
    if (!answer) return false;
    file_name = *answer;
    return true;
  }
};

}  // namespace velmora
