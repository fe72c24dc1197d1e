#include "app_icon.h"

#include <QPixmap>
#include <QString>

namespace velmora {
namespace {

// One size of the icon as rendered from its SVG, in full colour.
QImage LoadIcon(int size) {
  const QString path = QStringLiteral(":/velmora/icons/%1.png").arg(size);
  QImage image(path);
  // The resource is linked into the program, so it is always there; a broken build shows
  // here rather than as a blank icon.
  Q_ASSERT(!image.isNull() && image.size() == QSize(size, size));
  return image.convertToFormat(QImage::Format_RGB32);
}

QList<QRgb> Vga16() {
  return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
          qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
          qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
          qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

}  // namespace

std::vector<IconImage> AppIconImages() {
  const QImage big = LoadIcon(32);
  const QImage small = LoadIcon(16);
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
