#include "control_widgets.h"

#include <QMouseEvent>
#include <QPainter>

namespace velmora {

void ImageWidget::SetImage(QImage image) {
  image_ = std::move(image);
  update();
}

void ImageWidget::paintEvent(QPaintEvent* event) {
  if (image_.isNull()) return;
  QPainter painter(this);
  const QRect area = event->rect() & QRect(QPoint(0, 0), image_.size());
  painter.drawImage(area.topLeft(), image_, area);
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
  const QPoint at = event->position().toPoint();
  if (OnMouseDown) OnMouseDown(button, shift, at.x(), at.y());
}

}  // namespace velmora
