#include "bitmap_image.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(ToQImage, CopiesEveryPixelWithTheTopRowFirst) {
  // A width of 3 pads each row of 9 bytes to 12, and two rows show whether the order flips.
  for (const auto& [w, h] : {std::pair{3, 2}, std::pair{1, 1}, std::pair{5, 3}}) {
    Bitmap bitmap = Bitmap::Create(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        bitmap.SetPixel(x, y, MakeColor(static_cast<std::uint8_t>(10 + x),
                                        static_cast<std::uint8_t>(100 + y),
                                        static_cast<std::uint8_t>(200 + x + y)));
    const QImage image = ToQImage(bitmap);
    ASSERT_EQ(image.size(), QSize(w, h));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        EXPECT_EQ(image.pixel(x, y), qRgb(10 + x, 100 + y, 200 + x + y)) << w << "x" << h << " at "
                                                                         << x << "," << y;
  }
}

TEST(ToQImage, EmptyBitmapGivesNullImage) {
  EXPECT_TRUE(ToQImage(Bitmap()).isNull());
  EXPECT_TRUE(ToQImage(Bitmap::Create(0, 5)).isNull());
}

}  // namespace
}  // namespace velmora
