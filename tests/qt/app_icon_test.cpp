#include "app_icon.h"

#include <gtest/gtest.h>

#include <set>

namespace velmora {
namespace {

TEST(AppIcon, HasThreeImagesOfTheirSizesAndColourDepths) {
  const std::vector<IconImage> images = AppIconImages();
  ASSERT_EQ(images.size(), 3u);
  const struct { int size, colours; } want[] = {{32, 16}, {32, 256}, {16, 256}};
  const QList<QRgb> vga = images[0].Image.colorTable();
  for (std::size_t i = 0; i < 3; ++i) {
    const QImage& image = images[i].Image;
    EXPECT_EQ(image.size(), QSize(want[i].size, want[i].size)) << i;
    EXPECT_EQ(images[i].Colours, want[i].colours) << i;
    EXPECT_EQ(image.format(), QImage::Format_Indexed8) << i;
    EXPECT_LE(image.colorCount(), want[i].colours) << i;
    // A picture, not a blank: several colours are used, and the frame is black.
    std::set<QRgb> used;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) used.insert(image.pixel(x, y));
    EXPECT_GE(used.size(), 4u) << i;
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0)) << i;
    EXPECT_EQ(image.pixel(image.width() - 1, image.height() / 2), qRgb(0, 0, 0)) << i;
  }
  // The 16-colour image uses the VGA palette only.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) EXPECT_TRUE(vga.contains(images[0].Image.pixel(x, y)));
  EXPECT_EQ(vga.size(), 16);
  EXPECT_EQ(vga.count(qRgb(255, 255, 255)), 1);
}

// The window shows the icon that is installed for the desktop: its 256-colour images hold the
// very pixels of the installed PNGs (which use fewer than 256 colours).
TEST(AppIcon, IsTheInstalledIcon) {
  const std::vector<IconImage> images = AppIconImages();
  ASSERT_EQ(images.size(), 3u);
  for (const std::size_t i : {std::size_t{1}, std::size_t{2}}) {
    const int size = images[i].Image.width();
    const QString path =
        QStringLiteral(VELMORA_ICONS_DIR "/%1x%1/apps/io.github.velmora.Velmora.png").arg(size);
    const QImage installed = QImage(path).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(installed.size(), QSize(size, size)) << size;
    int differ = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) differ += images[i].Image.pixel(x, y) != installed.pixel(x, y);
    EXPECT_EQ(differ, 0) << size;
  }
}

TEST(AppIcon, OffersBothSizes) {
  const QIcon icon = AppIcon();
  const QList<QSize> sizes = icon.availableSizes();
  EXPECT_TRUE(sizes.contains(QSize(32, 32)));
  EXPECT_TRUE(sizes.contains(QSize(16, 16)));
}

}  // namespace
}  // namespace velmora
