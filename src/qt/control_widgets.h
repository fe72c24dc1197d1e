// The few widgets whose Qt behaviour would otherwise decide something the window logic decides:
// a radio button that waits for the logic to check it, and an image that shows a bitmap
// unscaled and reports mouse presses.
#pragma once

#include <QImage>
#include <QRadioButton>
#include <QWidget>
#include <functional>

#include "window/controls.h"

namespace velmora {

class LogicRadioButton : public QRadioButton {
 public:
  using QRadioButton::QRadioButton;

 protected:
  // A click does not toggle the button by itself; the logic checks it and the window mirrors.
  void nextCheckState() override {}
};

class ImageWidget : public QWidget {
 public:
  explicit ImageWidget(QWidget* parent) : QWidget(parent) {}

  // The picture drawn at the top left, pixel for pixel; beyond it the widget shows its parent.
  void SetImage(QImage image);
  const QImage& Shown() const { return image_; }

  std::function<void(MouseButton, ShiftState, int, int)> OnMouseDown;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QImage image_;
};

}  // namespace velmora
