/*
 * Keeps the state of the window's controls and tells a front end about changes through
 * OnStateChanged. Controls form a tree by parent, and each holds a pointer to its form, which owns
 * the single focus. Most setters return early when the value is unchanged, then store it, then
 * notify, so a callback reads the new state and writing the same value back ends there. User
 * actions first check CanFocus, then go through the same setters as program code, so change
 * handlers run either way.
 */
#include "window/controls.h"

#include <utility>

namespace velmora {

// The form pointer is copied here once, so a parent has to be constructed before its children. The
// child list holds plain pointers in order of construction and owns nothing.
Control::Control(Control* parent, std::string name)
    : parent_(parent),
      form_(parent != nullptr ? parent->form_ : nullptr),  // a form sets itself
      name_(std::move(name)) {
  if (parent_ != nullptr) parent_->children_.push_back(this);
}

void Control::NotifyChanged() {
  if (OnStateChanged) OnStateChanged(*this);
}

// All four values are stored before the one notification, so a front end does not see a half-moved
// control.
void Control::SetBounds(std::int32_t left, std::int32_t top, std::int32_t width,
                        std::int32_t height) {
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  NotifyChanged();
}

void Control::SetWidth(std::int32_t width) { SetBounds(left_, top_, width, height_); }

void Control::SetHeight(std::int32_t height) { SetBounds(left_, top_, width_, height); }

// The flag is written before the focus test because CanFocus reads it. The focused control may be
// a descendant: disabling a group box also takes the focus from an edit inside it, while focus
// elsewhere in the form stays.
void Control::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  // A disabled window cannot keep the keyboard focus, nor can one inside it.
  if (!enabled_ && form_ != nullptr && form_->FocusedControl() != nullptr &&
      !form_->FocusedControl()->CanFocus()) {
    form_->SetFocusedControl(nullptr);
  }
  NotifyChanged();
}

void Control::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  if (!visible_ && form_ != nullptr && form_->FocusedControl() != nullptr &&
      !form_->FocusedControl()->CanFocus()) {
    form_->SetFocusedControl(nullptr);
  }
  NotifyChanged();
}

bool Control::CanFocus() const {
  for (const Control* c = this; c != nullptr; c = c->parent_) {
    if (!c->enabled_ || !c->visible_) return false;
  }
  return true;
}

void Control::SetCursorShape(Cursor cursor) {
  if (cursor == cursor_) return;
  cursor_ = cursor;
  NotifyChanged();
}

bool Control::Focused() const {
  return form_ != nullptr && form_->FocusedControl() == this && CanFocus();
}

void Control::SetFocus() {
  if (form_ != nullptr && CanFocus()) form_->SetFocusedControl(this);
}

// Set in the body, because the base constructor has no parent to copy a form from. Controls built
// afterwards with this form as parent pick it up.
Form::Form(std::string name) : Control(nullptr, std::move(name)) { form_ = this; }

void Form::SetCaption(const std::string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  NotifyChanged();
}

void Form::SetClientSize(std::int32_t width, std::int32_t height) {
  if (width == client_width_ && height == client_height_) return;
  client_width_ = width;
  client_height_ = height;
  NotifyChanged();
}

// A control of another form, or one disabled or hidden at any level, is refused silently and the
// focus stays where it was. The new owner is stored before either side is notified, so both see
// the final state through Focused().
void Form::SetFocusedControl(Control* control) {
  if (control != nullptr && (control->OwnerForm() != this || !control->CanFocus())) return;
  if (control == focused_) return;
  Control* previous = focused_;
  focused_ = control;
  if (previous != nullptr) previous->NotifyChanged();
  if (control != nullptr) control->NotifyChanged();
}

Label::Label(Control* parent, std::string name) : Control(parent, std::move(name)) {}

void Label::SetCaption(const std::string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  NotifyChanged();
}

Button::Button(Control* parent, std::string name) : Control(parent, std::move(name)) {}

void Button::SetCaption(const std::string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  NotifyChanged();
}

void Button::Click() {
  if (!CanFocus()) return;
  SetFocus();
  if (OnClick) OnClick();
}

GroupBox::GroupBox(Control* parent, std::string name) : Control(parent, std::move(name)) {}

void GroupBox::SetCaption(const std::string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  NotifyChanged();
}

RadioButton::RadioButton(Control* parent, std::string name) : Control(parent, std::move(name)) {}

void RadioButton::SetCaption(const std::string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  NotifyChanged();
}

// The new state is stored first, then the siblings are unchecked, then this button notifies and
// runs OnClick, so the handler finds one button checked. The nested calls pass false and therefore
// neither touch siblings nor run OnClick. Checking from code runs OnClick just as a click does.
void RadioButton::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  if (checked_ && Parent() != nullptr) {
    for (Control* sibling : Parent()->Children()) {
      auto* radio = dynamic_cast<RadioButton*>(sibling);
      if (radio != nullptr && radio != this) radio->SetChecked(false);
    }
  }
  NotifyChanged();
  if (checked_ && OnClick) OnClick();
}

void RadioButton::Click() {
  if (!CanFocus()) return;
  SetFocus();
  SetChecked(true);
}

Edit::Edit(Control* parent, std::string name) : Control(parent, std::move(name)) {}

void Edit::SetText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  NotifyChanged();
  if (OnChange) OnChange();
}

// Returns true also when the text is the same as before; the field then takes the focus but
// OnChange does not run.
bool Edit::UserSetText(const std::string& text) {
  if (!CanFocus()) return false;
  SetFocus();
  SetText(text);
  return true;
}

Image::Image(Control* parent, std::string name) : Control(parent, std::move(name)) {}

// No comparison here: the same bitmap may be set again with other pixels, and the front end must
// still show it.
void Image::SetPicture(std::shared_ptr<Bitmap> picture) {
  picture_ = std::move(picture);
  NotifyChanged();
}

void Image::PictureChanged() { NotifyChanged(); }

// Unlike a button's click, a press on the image leaves the focus where it is.
void Image::MouseDown(MouseButton button, ShiftState shift, std::int32_t x, std::int32_t y) {
  if (!CanFocus()) return;
  if (OnMouseDown) OnMouseDown(button, shift, x, y);
}

ScrollBox::ScrollBox(Control* parent, std::string name) : Control(parent, std::move(name)) {}

}  // namespace velmora
