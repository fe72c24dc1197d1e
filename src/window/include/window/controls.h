// The window's controls as a small layer of our own, with exactly the behaviour the handlers rely
// on: a text write that runs the change handler inside the write, one focus owner per form, radio
// buttons of one parent that exclude each other, and an enabled state. A front end builds its
// widgets from these, mirrors them through OnStateChanged and feeds the user's input back in
// through the user-action methods (Click, UserSetText, MouseDown).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "colours/map_colors.h"
#include "render/bitmap.h"

namespace velmora {

class Form;

enum class Cursor { Default, Hourglass, HandPoint };

enum class MouseButton { Left, Right, Middle };

// The modifier keys and mouse buttons held during a mouse event.
using ShiftState = unsigned;
inline constexpr ShiftState kShiftKey = 1u << 0;
inline constexpr ShiftState kAltKey = 1u << 1;
inline constexpr ShiftState kCtrlKey = 1u << 2;
inline constexpr ShiftState kLeftHeld = 1u << 3;
inline constexpr ShiftState kRightHeld = 1u << 4;
inline constexpr ShiftState kMiddleHeld = 1u << 5;
inline constexpr ShiftState kDoubleClick = 1u << 6;

inline constexpr int kNoTabOrder = -1;

class Control {
 public:
  // The form is the parent's form, or the control itself when it is a form.
  Control(Control* parent, std::string name);
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const std::string& Name() const { return name_; }
  Control* Parent() const { return parent_; }
  Form* OwnerForm() const { return form_; }
  const std::vector<Control*>& Children() const { return children_; }

  std::int32_t Left() const { return left_; }
  std::int32_t Top() const { return top_; }
  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }
  void SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);
  void SetWidth(std::int32_t width);
  void SetHeight(std::int32_t height);

  bool Enabled() const { return enabled_; }
  // Disabling the control that holds the focus takes the focus away from it.
  void SetEnabled(bool enabled);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  // Enabled and visible, and so is every parent up to the form.
  bool CanFocus() const;

  // Position in the keyboard tab order among the controls of the same parent; kNoTabOrder when
  // the control takes no part in it.
  int TabOrder() const { return tab_order_; }
  void SetTabOrder(int order) { tab_order_ = order; }

  // Stored with the control; the window's hint display is off, so they are never shown.
  std::string Hint;

  Cursor CursorShape() const { return cursor_; }
  void SetCursorShape(Cursor cursor);

  // True when this control holds the input focus of its form.
  bool Focused() const;
  // Gives the control the focus; does nothing when it cannot take it.
  void SetFocus();

  // Runs after any change of the control's visible state (bounds, enabled, visible, caption,
  // text, checked, picture), so a front end can mirror it.
  std::function<void(Control&)> OnStateChanged;

 protected:
  void NotifyChanged();

 private:
  friend class Form;
  Control* parent_;
  Form* form_;
  std::string name_;
  std::vector<Control*> children_;
  std::int32_t left_ = 0;
  std::int32_t top_ = 0;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  bool enabled_ = true;
  bool visible_ = true;
  int tab_order_ = kNoTabOrder;
  Cursor cursor_ = Cursor::Default;
};

// The window itself: its caption and the single focus owner of all its controls.
class Form : public Control {
 public:
  explicit Form(std::string name);

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);

  // The client area, as the front end reports it (the outer size is Width and Height).
  std::int32_t ClientWidth() const { return client_width_; }
  std::int32_t ClientHeight() const { return client_height_; }
  void SetClientSize(std::int32_t width, std::int32_t height);

  bool ShowHint = false;

  Control* FocusedControl() const { return focused_; }
  // Null clears the focus. A control that cannot take the focus is refused.
  void SetFocusedControl(Control* control);

 private:
  std::string caption_;
  std::int32_t client_width_ = 0;
  std::int32_t client_height_ = 0;
  Control* focused_ = nullptr;
};

class Label : public Control {
 public:
  Label(Control* parent, std::string name);

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);

  // An auto-sizing label's size follows its text; the front end measures the text, the logic
  // keeps the designed size.
  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool auto_size) { auto_size_ = auto_size; }

 private:
  std::string caption_;
  bool auto_size_ = false;
};

class Button : public Control {
 public:
  Button(Control* parent, std::string name);

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);

  // The user's click: the button takes the focus, then OnClick runs. A disabled button ignores
  // it.
  void Click();
  std::function<void()> OnClick;

 private:
  std::string caption_;
};

class GroupBox : public Control {
 public:
  GroupBox(Control* parent, std::string name);

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);

 private:
  std::string caption_;
};

class RadioButton : public Control {
 public:
  RadioButton(Control* parent, std::string name);

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);

  bool Checked() const { return checked_; }
  // Checking a button unchecks the other radio buttons of its parent and then runs OnClick; a
  // button that was already checked changes nothing and runs nothing.
  void SetChecked(bool checked);

  // The user's click: the button takes the focus, then becomes checked. A disabled button
  // ignores it.
  void Click();
  std::function<void()> OnClick;

 private:
  std::string caption_;
  bool checked_ = false;
};

// A single-line edit field.
class Edit : public Control {
 public:
  Edit(Control* parent, std::string name);

  const std::string& Text() const { return text_; }
  // Does nothing when the text is unchanged; otherwise replaces it and runs OnChange at once,
  // before returning.
  void SetText(const std::string& text);
  std::function<void()> OnChange;

  // The user's edit of the whole text (a typed key, a paste, a deletion): the field takes the
  // focus, then its text becomes the given one. A disabled field ignores it. Returns whether the
  // edit was taken.
  bool UserSetText(const std::string& text);

 private:
  std::string text_;
};

class Image : public Control {
 public:
  Image(Control* parent, std::string name);

  const std::shared_ptr<Bitmap>& Picture() const { return picture_; }
  void SetPicture(std::shared_ptr<Bitmap> picture);
  // The picture's pixels were drawn on: the front end shows them again.
  void PictureChanged();

  bool Stretch = false;

  // The user pressed a mouse button over the image; X and Y are relative to it.
  void MouseDown(MouseButton button, ShiftState shift, std::int32_t x, std::int32_t y);
  std::function<void(MouseButton, ShiftState, std::int32_t, std::int32_t)> OnMouseDown;

 private:
  std::shared_ptr<Bitmap> picture_;
};

// A scrolling area; scroll bars appear when its content is larger than it.
class ScrollBox : public Control {
 public:
  ScrollBox(Control* parent, std::string name);

  bool Border = false;
};

// The common dialogs, as the data they are opened with and return. A Desktop shows them.

// The options of the file dialogs, as a set of flags.
using DialogOptions = unsigned;
inline constexpr DialogOptions kHideReadOnly = 1u << 0;
inline constexpr DialogOptions kEnableSizing = 1u << 1;
inline constexpr DialogOptions kOverwritePrompt = 1u << 2;

// The options of the colour dialog.
inline constexpr DialogOptions kFullOpen = 1u << 0;
inline constexpr DialogOptions kAnyColor = 1u << 1;

struct OpenDialog {
  std::string Name;
  std::string Filter;  // description|pattern pairs joined by "|"
  std::string Title;
  // Shown selected when the dialog opens, and the choice afterwards.
  std::string FileName;
  // The folder the dialog opens in when FileName names none; empty: where the last file dialog
  // was left.
  std::string InitialDir;
  DialogOptions Options = kHideReadOnly | kEnableSizing;
};

struct SaveDialog {
  std::string Name;
  std::string Filter;
  std::string Title;
  std::string FileName;
  std::string DefaultExt;  // without the dot
  DialogOptions Options = kHideReadOnly | kEnableSizing;
};

struct ColorDialog {
  std::string Name;
  ::velmora::Color Color = 0;
  DialogOptions Options = 0;
};

}  // namespace velmora
