#include "control_widgets.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "bitmap_image.h"

namespace velmora {

void ImageWidget::SetPicture(std::shared_ptr<const Bitmap> picture) {
  picture_ = std::move(picture);
  update();
}

QImage ImageWidget::Shown() const {
  if (!picture_ || picture_->Empty()) return {};
  QImage image(picture_->Width(), picture_->Height(), QImage::Format_RGB32);
  if (image.isNull()) return {};
  QPainter painter(&image);
  PaintBitmap(painter, *picture_, image.rect());
  return image;
}

void ImageWidget::SetZoom(double zoom) {
  if (zoom == zoom_ || !(zoom > 0)) return;
  zoom_ = zoom;
  update();
}

void ImageWidget::paintEvent(QPaintEvent* event) {
  if (!picture_ || picture_->Empty()) return;
  QPainter painter(this);
  QRect area = event->rect();
  if (zoom_ != 1) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.scale(zoom_, zoom_);
    // The picture's pixels under the exposed part, widened by one for the blocks cut at its
    // edges.
    area = painter.transform().inverted().mapRect(area).adjusted(-1, -1, 1, 1);
  }
  PaintBitmap(painter, *picture_, area);
}

void ImageWidget::mousePressEvent(QMouseEvent* event) {
  MouseButton button;
  switch (event->button()) {
    case Qt::LeftButton: button = MouseButton::Left; break;
    case Qt::RightButton: button = MouseButton::Right; break;
    case Qt::MiddleButton: button = MouseButton::Middle; break;
    default: return;  // the form framework reports only these three
  }
  ShiftState shift = 0;
  const Qt::KeyboardModifiers keys = event->modifiers();
  if (keys & Qt::ShiftModifier) shift |= kShiftKey;
  if (keys & Qt::AltModifier) shift |= kAltKey;
  if (keys & Qt::ControlModifier) shift |= kCtrlKey;
  const Qt::MouseButtons held = event->buttons();
  if (held & Qt::LeftButton) shift |= kLeftHeld;
  if (held & Qt::RightButton) shift |= kRightHeld;
  if (held & Qt::MiddleButton) shift |= kMiddleHeld;
  // Qt sends the second press of a double click as its own event, and hands it here.
  if (event->type() == QEvent::MouseButtonDblClick) shift |= kDoubleClick;
  event->accept();
  // Magnified, a press anywhere on a pixel's block is a press on that pixel.
  const QPointF scaled = event->position() / zoom_;
  const QPoint at = zoom_ == 1 ? scaled.toPoint()
                               : QPoint(static_cast<int>(std::floor(scaled.x())),
                                        static_cast<int>(std::floor(scaled.y())));
  if (OnMouseDown) OnMouseDown(button, shift, at.x(), at.y());
}

}  // namespace velmora
