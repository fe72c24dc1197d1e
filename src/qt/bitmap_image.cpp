#include "bitmap_image.h"

namespace velmora {

QImage ToQImage(const Bitmap& bitmap) {
  if (bitmap.Empty()) return {};
  QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
  if (image.isNull()) return {};
  for (std::int32_t y = 0; y < bitmap.Height(); ++y) {
    const std::uint8_t* from = bitmap.Row(y);  // blue, green, red
    auto* to = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (std::int32_t x = 0; x < bitmap.Width(); ++x, from += 3) to[x] = qRgb(from[2], from[1], from[0]);
  }
  return image;
}

}  // namespace velmora
