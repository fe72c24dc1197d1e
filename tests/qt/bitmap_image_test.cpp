#include "bitmap_image.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace velmora {
namespace {

// A colour that differs at every pixel, so a row or column out of place shows.
Color ColourAt(int x, int y) {
  return MakeColor(static_cast<std::uint8_t>(10 + x), static_cast<std::uint8_t>(100 + y),
                   static_cast<std::uint8_t>(200 + x + y));
}

// The same colour as Qt shows it.
QRgb QtColourAt(int x, int y) { return qRgb(10 + x, 100 + y, 200 + x + y); }

Bitmap Numbered(int w, int h) {
  Bitmap bitmap = Bitmap::Create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) bitmap.SetPixel(x, y, ColourAt(x, y));
  return bitmap;
}

// Widths 3 and 5 pad their rows; heights of 1 to 4 show whether the order flips.
constexpr QSize kSizes[] = {{3, 2}, {1, 1}, {5, 3}, {4, 4}, {7, 1}};

TEST(BitmapView, IsTheBitmapsOwnMemoryNotACopy) {
  for (const QSize s : kSizes) {
    const Bitmap bitmap = Numbered(s.width(), s.height());
    const QImage view = BitmapView(bitmap);
    ASSERT_EQ(view.size(), s);
    EXPECT_EQ(view.format(), QImage::Format_BGR888);
    EXPECT_EQ(view.constBits(), bitmap.Data());
    EXPECT_EQ(view.bytesPerLine(), static_cast<qsizetype>(bitmap.Stride()));
    // Image row 0 is the bitmap's bottom row.
    EXPECT_EQ(view.pixel(0, 0), QtColourAt(0, s.height() - 1));
  }
  EXPECT_TRUE(BitmapView(Bitmap()).isNull());
  EXPECT_TRUE(BitmapView(Bitmap::Create(0, 5)).isNull());
}

TEST(PaintBitmap, PaintsEveryPixelOfTheAreaUprightAndNothingElse) {
  constexpr QRgb kUntouched = 0xFF123456;
  for (const QSize s : kSizes) {
    const Bitmap bitmap = Numbered(s.width(), s.height());
    // The whole bitmap, each single row, a part in the middle, and an area reaching beyond.
    std::vector<QRect> areas = {QRect(QPoint(0, 0), s), QRect(-3, -3, 100, 100)};
    for (int y = 0; y < s.height(); ++y) areas.emplace_back(0, y, s.width(), 1);
    if (s.width() > 2 && s.height() > 2) areas.emplace_back(1, 1, s.width() - 2, s.height() - 2);
    for (const QRect& area : areas) {
      SCOPED_TRACE(::testing::Message()
                   << s.width() << "x" << s.height() << ", area " << area.x() << "," << area.y()
                   << " " << area.width() << "x" << area.height());
      QImage target(s.width() + 2, s.height() + 2, QImage::Format_RGB32);
      target.fill(kUntouched);
      {
        QPainter painter(&target);
        PaintBitmap(painter, bitmap, area);
      }
      for (int y = 0; y < target.height(); ++y)
        for (int x = 0; x < target.width(); ++x) {
          const bool painted = area.contains(x, y) && x < s.width() && y < s.height();
          EXPECT_EQ(target.pixel(x, y), painted ? QtColourAt(x, y) : kUntouched) << x << "," << y;
        }
    }
  }
}

}  // namespace
}  // namespace velmora
