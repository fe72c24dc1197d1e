/*
 * Serves reads from a window, a stretch of the source's bytes held in memory. A read copies what
 * the window covers and asks Fetch to move it when the position falls outside. Sources in memory
 * set one window over the whole content at construction, while others override Fetch and call
 * SetWindow from it.
 */
#include "platform/byte_source.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>

static_assert(std::endian::native == std::endian::little,
              "the file layouts are little-endian and are read by plain copies");

namespace velmora {

ByteSource::ByteSource(const void* data, std::size_t size, std::string name)
    : name_(std::move(name)), size_(static_cast<std::int64_t>(size)) {
  SetWindow(static_cast<const unsigned char*>(data), 0, size_);
}

ByteSource::ByteSource(std::int64_t size, std::string name)
    : name_(std::move(name)), size_(size < 0 ? 0 : size) {}

void ByteSource::SeekCurrent(std::int64_t delta) {
  // Positions stay far below 2^62, so the sum cannot overflow unless delta is absurd.
  if (delta > 0 && position_ > INT64_MAX - delta) return;
  Seek(position_ + delta);
}

// A source whose window already covers everything has nothing to bring, so the read ends short.
bool ByteSource::Fetch(std::int64_t) { return false; }

void ByteSource::SetWindow(const unsigned char* data, std::int64_t start, std::int64_t length) {
  window_ = data;
  window_start_ = start;
  window_length_ = length;
}

std::size_t ByteSource::ReadSlowly(void* destination, std::size_t count) {
  const std::int64_t started = position_;
  auto* out = static_cast<unsigned char*>(destination);
  std::size_t delivered = 0;
  while (delivered < count && position_ < size_) {
    std::int64_t offset = position_ - window_start_;
    if (offset < 0 || offset >= window_length_) {
      if (!Fetch(position_)) break;
      offset = position_ - window_start_;
      if (offset < 0 || offset >= window_length_) break;  // a fetch that brought nothing new
    }
    // Bounded by both the request and the window: with 10 bytes wanted and 4 left in the window, 4
    // are copied and the loop fetches for the other 6.
    const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(
        count - delivered, static_cast<std::uint64_t>(window_length_ - offset)));
    std::memcpy(out + delivered, window_ + offset, take);
    delivered += take;
    position_ += static_cast<std::int64_t>(take);
  }
  // The start of the first short read is kept, and later ones do not replace it.
  if (delivered < count && first_short_read_ < 0) first_short_read_ = started;
  return delivered;
}

OwnedBytes::OwnedBytes(std::string bytes, std::string name)
    : ByteSource(static_cast<std::int64_t>(bytes.size()), std::move(name)),
      bytes_(std::move(bytes)) {
  // The base is constructed before bytes_, so the window can be set only here, once the string has
  // reached its final place.
  SetWindow(reinterpret_cast<const unsigned char*>(bytes_.data()), 0,
            static_cast<std::int64_t>(bytes_.size()));
}

}  // namespace velmora
