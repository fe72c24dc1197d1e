// A 24-bit bitmap whose memory is laid out as a Windows bitmap's pixel array: rows of blue,
// green, red bytes, each row padded to a multiple of 4 bytes, the bottom row first. The map file
// writer therefore writes the pixels in one piece, and the map keeps its six colours exactly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "colours/map_colors.h"

namespace velmora {

class Bitmap {
 public:
  Bitmap() = default;  // 0 x 0

  // A new bitmap filled with black. A width or height below 1 gives an empty bitmap (nothing to
  // draw on). A size whose pixels cannot be allocated, or whose bitmap file would not fit the
  // format's 32-bit size fields, is the Bitmap error.
  static Bitmap Create(std::int32_t width, std::int32_t height);
  // As Create, but the pixels and the padding at the end of each row are left as the allocator
  // gives them: for a caller that paints every pixel and then calls ClearPadding, before
  // anything reads them. Nothing is touched here, so the painting threads take the first touch
  // of each page between them.
  static Bitmap CreateUninitialised(std::int32_t width, std::int32_t height);

  // Makes this bitmap width x height, its pixels and padding as CreateUninitialised leaves them,
  // keeping its memory when that holds the new size: a worker that draws many maps in turn
  // reuses one buffer, whose pages are mapped already. Errors as CreateUninitialised's: a size
  // the file cannot describe leaves the bitmap as it was, memory that cannot be had leaves it
  // empty (its old memory is freed before the larger block is asked for).
  void ReshapeUninitialised(std::int32_t width, std::int32_t height);
  // The same with one byte a pixel, each a colour's index that the caller keeps (rows padded to
  // a multiple of 4 bytes as well): what a map's band is painted in when its colours are known
  // before it is painted. The canvases paint the "colours" they are given as such indices; Pixel
  // and SetPixel, and the map file writers, take only 3-byte pixels.
  void ReshapeIndexedUninitialised(std::int32_t width, std::int32_t height);
  bool OneBytePixels() const { return one_byte_; }
  // The bytes the memory holds, at least DataSize().
  std::size_t Capacity() const { return capacity_; }

  // The row bytes and the total pixel bytes of a bitmap of that size, or -1 when the file's
  // 32-bit size fields could not describe it.
  static std::int64_t StrideFor(std::int32_t width);
  static std::int64_t ImageBytesFor(std::int32_t width, std::int32_t height);

  // Zeroes the bytes after each row's last pixel, which drawing never paints, so that no map
  // file carries what the memory held before. Cheap once the rows have been painted.
  void ClearPadding();

  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }
  std::size_t Stride() const { return stride_; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }

  // Row y counted from the top.
  std::uint8_t* Row(std::int32_t y) {
    return pixels_.get() + static_cast<std::size_t>(height_ - 1 - y) * stride_;
  }
  const std::uint8_t* Row(std::int32_t y) const {
    return pixels_.get() + static_cast<std::size_t>(height_ - 1 - y) * stride_;
  }

  // The pixel array exactly as a bitmap file stores it.
  const std::uint8_t* Data() const { return pixels_.get(); }
  std::size_t DataSize() const { return stride_ * static_cast<std::size_t>(Empty() ? 0 : height_); }

  Color Pixel(std::int32_t x, std::int32_t y) const {
    const std::uint8_t* p = Row(y) + 3 * static_cast<std::size_t>(x);
    return MakeColor(p[2], p[1], p[0]);
  }
  void SetPixel(std::int32_t x, std::int32_t y, Color c) {
    std::uint8_t* p = Row(y) + 3 * static_cast<std::size_t>(x);
    p[0] = BlueOf(c);
    p[1] = GreenOf(c);
    p[2] = RedOf(c);
  }

 private:
  void Reshape(std::int32_t width, std::int32_t height, bool one_byte);

  struct Free {
    void operator()(std::uint8_t* p) const noexcept;
  };
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::size_t stride_ = 0;
  std::size_t capacity_ = 0;
  bool one_byte_ = false;
  std::unique_ptr<std::uint8_t[], Free> pixels_;
};

}  // namespace velmora
