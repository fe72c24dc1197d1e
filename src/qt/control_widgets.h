// The few widgets whose Qt behaviour would otherwise decide something the window logic decides:
// a radio button that waits for the logic to check it, and an image that shows a bitmap
// pixel for pixel (or magnified by whole pixels) and reports mouse presses.
#pragma once

#include <QImage>
#include <QRadioButton>
#include <QWidget>
#include <functional>
#include <memory>

#include "render/bitmap.h"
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

  // The picture drawn at the top left, pixel for pixel, painted from the bitmap's own memory
  // (the widget keeps the bitmap alive and no copy of it); beyond it the widget shows its
  // parent. Set it again, or call update(), when its pixels change.
  void SetPicture(std::shared_ptr<const Bitmap> picture);
  const std::shared_ptr<const Bitmap>& Picture() const { return picture_; }

  // What the widget paints of its picture, as a new top-down image: a copy made only when
  // asked, for a look at the pixels. Null without a picture. Unmagnified.
  QImage Shown() const;

  // The picture is painted magnified by this factor, each of its pixels as a block of screen
  // pixels (nearest neighbour, never smoothed); mouse presses are reported in picture pixels.
  void SetZoom(double zoom);
  double Zoom() const { return zoom_; }

  std::function<void(MouseButton, ShiftState, int, int)> OnMouseDown;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  std::shared_ptr<const Bitmap> picture_;
  double zoom_ = 1;
};

}  // namespace velmora
