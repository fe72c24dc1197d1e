/*
 * Decodes a PNG in memory to packed RGB with libpng's simplified API, giving back either the size
 * and pixels or just a message in Problem.
 */
#include <png.h>

#include <cstring>

#include "png_reading.h"

namespace velmora::test {

LibpngImage DecodeWithLibpng(const std::vector<std::uint8_t>& png) {
  LibpngImage result;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
    result.Problem = image.message;
    return result;
  }
  // Must come between the two calls: PNG_IMAGE_SIZE and the final read both go by this format.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    result.Problem = image.message;
    return result;
  }
  // A read with only a warning still succeeds, so it is caught here.
  if (image.warning_or_error != 0) {
    result.Problem = std::string("warning: ") + image.message;
    return result;
  }
  result.Width = image.width;
  result.Height = image.height;
  result.Rgb = std::move(rgb);
  return result;
}

}  // namespace velmora::test
