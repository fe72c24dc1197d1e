// Little-endian byte building for the example files: values are appended in the byte order the
// level, replay and graphics files store them, whatever the host's order.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmora::samples {

class ByteWriter {
 public:
  ByteWriter& U8(std::uint8_t v) {
    data_.push_back(static_cast<char>(v));
    return *this;
  }
  ByteWriter& U16(std::uint16_t v) { return Le(v, 2); }
  ByteWriter& I32(std::int32_t v) { return Le(static_cast<std::uint32_t>(v), 4); }
  ByteWriter& F32(float v) { return Le(std::bit_cast<std::uint32_t>(v), 4); }
  ByteWriter& F64(double v) { return Le(std::bit_cast<std::uint64_t>(v), 8); }
  ByteWriter& Text(std::string_view s) {
    data_.append(s);
    return *this;
  }
  ByteWriter& Zeros(std::size_t n) {
    data_.append(n, '\0');
    return *this;
  }
  // A text in a field of fixed width, zero-filled behind it; a longer text is cut to the width.
  ByteWriter& Field(std::string_view s, std::size_t width) {
    data_.append(s.substr(0, width));
    if (s.size() < width) data_.append(width - s.size(), '\0');
    return *this;
  }
  ByteWriter& PadTo(std::size_t size) {
    if (data_.size() < size) data_.append(size - data_.size(), '\0');
    return *this;
  }
  // Overwrites bytes at an offset, growing the data as needed.
  ByteWriter& At(std::size_t offset, std::string_view s) {
    PadTo(offset + s.size());
    data_.replace(offset, s.size(), s);
    return *this;
  }
  ByteWriter& I32At(std::size_t offset, std::int32_t v) {
    ByteWriter w;
    w.I32(v);
    return At(offset, w.data_);
  }
  void Reserve(std::size_t n) { data_.reserve(n); }

  std::size_t size() const { return data_.size(); }
  const std::string& str() const { return data_; }
  std::string Take() { return std::move(data_); }

 private:
  ByteWriter& Le(std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) data_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return *this;
  }
  std::string data_;
};

}  // namespace velmora::samples
