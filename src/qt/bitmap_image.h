// The map and the colour strip are 24-bit bitmaps in a bitmap file's row order (bottom row
// first); Qt paints them straight from that memory, without a second copy of the map.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>

#include "render/bitmap.h"

namespace velmora {

// The bitmap's own pixel memory seen as a QImage, nothing copied: Format_BGR888 with the
// bitmap's stride, its rows as the bitmap stores them (image row 0 is the map's bottom row).
// Valid while the bitmap lives and keeps its pixels. Null for an empty bitmap.
QImage BitmapView(const Bitmap& bitmap);

// Paints the part `area` of the bitmap (top-down coordinates, clipped to the bitmap) at the
// same place in the painter's coordinates, upright, from the bitmap's own memory.
void PaintBitmap(QPainter& painter, const Bitmap& bitmap, const QRect& area);

}  // namespace velmora
