#include "app_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace velmora {
namespace {

// A little overview map: sky, a ground hill with a cave, a flower, an apple and the bike's
// start, each in the map's default colours, in a black frame.
QImage DrawIcon(int size) {
  QImage image(size, size, QImage::Format_RGB32);
  const QColor sky(48, 112, 212), ground(23, 18, 60), flower(255, 255, 255), apple(212, 8, 0),
      bike(0, 56, 0);
  image.fill(sky);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.scale(size / 32.0, size / 32.0);

  QPainterPath hill;
  hill.moveTo(0, 32);
  hill.lineTo(0, 20);
  hill.lineTo(8, 14);
  hill.lineTo(15, 19);
  hill.lineTo(23, 10);
  hill.lineTo(32, 16);
  hill.lineTo(32, 32);
  hill.closeSubpath();
  p.fillPath(hill, ground);
  // A cave in the hill shows the sky again, as nested polygons do on the map.
  p.fillRect(QRectF(14, 24, 10, 4), sky);

  p.setPen(Qt::NoPen);
  p.setBrush(flower);
  p.drawEllipse(QRectF(22, 4, 5, 5));
  p.setBrush(apple);
  p.drawEllipse(QRectF(5, 8, 5, 5));
  p.setBrush(bike);
  p.drawRect(QRectF(16, 24, 4, 4));

  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(Qt::black, 32.0 / size));
  p.drawRect(QRectF(0.5 * 32.0 / size, 0.5 * 32.0 / size, 32 - 32.0 / size, 32 - 32.0 / size));
  p.end();
  return image;
}

QList<QRgb> Vga16() {
  return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
          qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
          qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
          qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

}  // namespace

std::vector<IconImage> AppIconImages() {
  const QImage big = DrawIcon(32);
  const QImage small = DrawIcon(16);
  return {
      {big.convertToFormat(QImage::Format_Indexed8, Vga16(), Qt::ThresholdDither), 16},
      {big.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither), 256},
      {small.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither), 256},
  };
}

QIcon AppIcon() {
  const std::vector<IconImage> images = AppIconImages();
  QIcon icon;
  icon.addPixmap(QPixmap::fromImage(images[1].Image));
  icon.addPixmap(QPixmap::fromImage(images[2].Image));
  icon.addPixmap(QPixmap::fromImage(images[0].Image));
  return icon;
}

}  // namespace velmora
