// Builds level graphics files for tests: the "LGR12" header, the skipped list and the image
// records, with a small 8-bit PCX image for "qcolors.pcx".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "colours/map_colors.h"
#include "test_files.h"

namespace velmora {

// A palette in which every entry differs from every other: entry p is (p, 255 - p, p ^ 0x5A).
inline std::array<std::uint8_t, 768> DistinctPalette() {
  std::array<std::uint8_t, 768> pal{};
  for (int p = 0; p < 256; ++p) {
    pal[3 * p] = static_cast<std::uint8_t>(p);
    pal[3 * p + 1] = static_cast<std::uint8_t>(255 - p);
    pal[3 * p + 2] = static_cast<std::uint8_t>(p ^ 0x5A);
  }
  return pal;
}

// The colour that entry p of DistinctPalette gives.
inline Color DistinctColor(int p) {
  return static_cast<Color>(p) | (static_cast<Color>(255 - p) << 8) |
         (static_cast<Color>(p ^ 0x5A) << 16);
}

// The pixel bytes encoded one by one: a value below 192 as itself, others as a run of one.
inline std::string EncodeLiterals(const std::vector<std::uint8_t>& pixels) {
  std::string out;
  for (std::uint8_t p : pixels) {
    if (p >= 192) out.push_back(static_cast<char>(0xC1));
    out.push_back(static_cast<char>(p));
  }
  return out;
}

// The pixel bytes as runs of up to 63 equal values; a single value below 192 stands as itself.
inline std::string EncodeRuns(const std::vector<std::uint8_t>& pixels) {
  std::string out;
  for (std::size_t i = 0; i < pixels.size();) {
    std::size_t n = 1;
    while (n < 63 && i + n < pixels.size() && pixels[i + n] == pixels[i]) ++n;
    if (n == 1 && pixels[i] < 192) {
      out.push_back(static_cast<char>(pixels[i]));
    } else {
      out.push_back(static_cast<char>(192 + n));
      out.push_back(static_cast<char>(pixels[i]));
    }
    i += n;
  }
  return out;
}

// An image `width` pixels wide and `rows` high, all 0 but column 6 of the six sampled rows,
// which hold the given values (in the order of the colour indices 1 to 6).
inline std::vector<std::uint8_t> SampleImage(int width, int rows,
                                             const std::array<std::uint8_t, 6>& values) {
  static constexpr int kRows[6] = {78, 90, 102, 54, 6, 18};
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * rows), 0);
  for (int k = 0; k < 6; ++k) {
    const std::size_t index = static_cast<std::size_t>(width * kRows[k] + 6);
    if (index < pixels.size()) pixels[index] = values[static_cast<std::size_t>(k)];
  }
  return pixels;
}

// The data of a PCX image: 128 header bytes (Xmin at 4, Xmax at 8), the encoded pixel bytes,
// the palette marker and the palette. The last byte before the marker is only ever decoded as
// the value of a run, so a padding byte goes there unless asked otherwise.
struct Pcx {
  std::uint16_t x_min = 0;
  std::uint16_t x_max = 0;
  std::string encoded;
  std::array<std::uint8_t, 768> palette = DistinctPalette();
  bool pad = true;

  std::string str() const {
    Bytes b;
    b.U8(10).U8(5).U8(1).U8(8).U16(x_min).U16(0).U16(x_max).U16(0);
    b.PadTo(128).Text(encoded);
    if (pad) b.U8(0);
    b.U8(12);
    for (std::uint8_t v : palette) b.U8(v);
    return b.str();
  }
};

// An LGR file. The image count defaults to the number of records added.
class Lgr {
 public:
  Lgr& Signature(std::string_view s) {
    signature_ = std::string(s);
    return *this;
  }
  Lgr& ImageCount(std::int32_t n) {
    image_count_ = n;
    has_count_ = true;
    return *this;
  }
  // The declared list entry count; `written` entries of 26 zero bytes follow it.
  Lgr& List(std::int32_t declared, std::size_t written) {
    list_declared_ = declared;
    list_written_ = written;
    return *this;
  }
  // A record whose name field is written as given (padded with zeros to 12 bytes).
  Lgr& Record(std::string_view name, std::string_view data) {
    return RecordWithSize(name, static_cast<std::int32_t>(data.size()), data);
  }
  Lgr& RecordWithSize(std::string_view name, std::int32_t declared_size, std::string_view data) {
    Bytes r;
    r.Text(name.substr(0, 12)).PadTo(12).Zeros(8).I32(declared_size).Text(data);
    records_ += r.str();
    ++record_count_;
    return *this;
  }
  // Offset of the first record in the built file.
  std::size_t FirstRecordOffset() const { return 17 + 26 * list_written_; }

  std::string str() const {
    Bytes b;
    b.Text(signature_).I32(has_count_ ? image_count_ : record_count_).Zeros(4).I32(list_declared_);
    b.Zeros(26 * list_written_).Text(records_);
    return b.str();
  }

 private:
  std::string signature_ = "LGR12";
  std::int32_t image_count_ = 0;
  bool has_count_ = false;
  std::int32_t record_count_ = 0;
  std::int32_t list_declared_ = 0;
  std::size_t list_written_ = 0;
  std::string records_;
};

}  // namespace velmora
