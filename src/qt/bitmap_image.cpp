#include "bitmap_image.h"

#include <QTransform>

namespace velmora {

QImage BitmapView(const Bitmap& bitmap) {
  if (bitmap.Empty()) return {};
  // The const constructor never writes: a QImage that wanted to would copy first.
  return QImage(bitmap.Data(), bitmap.Width(), bitmap.Height(),
                static_cast<qsizetype>(bitmap.Stride()), QImage::Format_BGR888);
}

void PaintBitmap(QPainter& painter, const Bitmap& bitmap, const QRect& area) {
  const QImage view = BitmapView(bitmap);
  if (view.isNull()) return;
  const int h = bitmap.Height();
  const QRect part = area & QRect(0, 0, bitmap.Width(), h);
  if (part.isEmpty()) return;
  painter.save();
  // Mirrored about the map's middle: image row r, the map's row h - 1 - r, lands on that row.
  painter.setTransform(QTransform(1, 0, 0, -1, 0, h), true);
  const QRect source(part.x(), h - 1 - part.bottom(), part.width(), part.height());
  painter.drawImage(source.topLeft(), view, source);
  painter.restore();
}

}  // namespace velmora
