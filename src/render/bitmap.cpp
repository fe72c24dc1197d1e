#include "render/bitmap.h"

#include <cstring>
#include <limits>

#include "platform/errors.h"
#include "platform/large_memory.h"

namespace velmora {

namespace {

// A bitmap file is a 14-byte file header and a 40-byte info header, then the pixels; its size
// field is 32 bits wide.
constexpr std::int64_t kFileHeaderBytes = 54;
constexpr std::int64_t kLargestFile = 0xFFFFFFFFLL;

}  // namespace

void Bitmap::Free::operator()(std::uint8_t* p) const noexcept { FreeLarge(p); }

std::int64_t Bitmap::StrideFor(std::int32_t width) {
  if (width <= 0) return 0;
  return (3 * static_cast<std::int64_t>(width) + 3) / 4 * 4;
}

std::int64_t Bitmap::ImageBytesFor(std::int32_t width, std::int32_t height) {
  if (width <= 0 || height <= 0) return 0;
  const std::int64_t stride = StrideFor(width);
  // Compared before the product is formed: a stride near 2^33 times a height near 2^31 is beyond
  // 63 bits.
  if (stride > (kLargestFile - kFileHeaderBytes) / height) return -1;
  const std::int64_t bytes = stride * static_cast<std::int64_t>(height);
  if (static_cast<std::uint64_t>(bytes) > std::numeric_limits<std::size_t>::max()) return -1;
  return bytes;
}

Bitmap Bitmap::Create(std::int32_t width, std::int32_t height) {
  Bitmap b = CreateUninitialised(width, height);
  if (!b.Empty()) std::memset(b.pixels_.get(), 0, b.DataSize());
  return b;
}

Bitmap Bitmap::CreateUninitialised(std::int32_t width, std::int32_t height) {
  Bitmap b;
  b.ReshapeUninitialised(width, height);
  return b;
}

void Bitmap::ReshapeUninitialised(std::int32_t width, std::int32_t height) {
  Reshape(width, height, false);
}

void Bitmap::ReshapeIndexedUninitialised(std::int32_t width, std::int32_t height) {
  Reshape(width, height, true);
}

void Bitmap::Reshape(std::int32_t width, std::int32_t height, bool one_byte) {
  // A width or height below 1 (a negative scale can give one) makes an empty bitmap.
  if (width <= 0 || height <= 0) {
    width_ = height_ = 0;
    stride_ = 0;
    one_byte_ = one_byte;
    return;
  }
  // One byte a pixel takes no more than three, so the same limit holds.
  if (ImageBytesFor(width, height) < 0) ThrowBitmapError(width, height);
  const std::int64_t row =
      one_byte ? (static_cast<std::int64_t>(width) + 3) / 4 * 4 : StrideFor(width);
  const std::int64_t bytes = row * height;
  const auto size = static_cast<std::size_t>(bytes);
  if (size > capacity_) {
    // The old pixels are not kept, so they are freed first and make room for the new ones.
    pixels_.reset();
    width_ = height_ = 0;
    stride_ = capacity_ = 0;
    // Huge pages where the system has them: a large map's first touch is most of its drawing.
    // Failure is a null pointer, never std::bad_alloc.
    auto* p = static_cast<std::uint8_t*>(AllocateLarge(size));
    if (p == nullptr) ThrowBitmapError(width, height);
    pixels_.reset(p);
    capacity_ = size;
  }
  width_ = width;
  height_ = height;
  stride_ = static_cast<std::size_t>(row);
  one_byte_ = one_byte;
}

void Bitmap::ClearPadding() {
  if (Empty()) return;
  const std::size_t used = (one_byte_ ? 1 : 3) * static_cast<std::size_t>(width_);
  if (stride_ == used) return;
  std::uint8_t* p = pixels_.get();
  for (std::size_t row = 0; row < static_cast<std::size_t>(height_); ++row)
    std::memset(p + row * stride_ + used, 0, stride_ - used);
}

}  // namespace velmora
