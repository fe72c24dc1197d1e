// The map and the colour strip are 24-bit bitmaps in a bitmap file's row order (bottom row
// first); Qt wants top-down rows.
#pragma once

#include <QImage>

#include "render/bitmap.h"

namespace velmora {

// A copy of the bitmap, pixel for pixel, as a top-down QImage in Format_RGB32 (the format Qt
// paints fastest). An empty bitmap, or one Qt cannot allocate a copy of, gives a null image.
QImage ToQImage(const Bitmap& bitmap);

}  // namespace velmora
