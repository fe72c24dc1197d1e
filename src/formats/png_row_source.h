// Where the PNG encoder reads a map's rows: the drawn bitmap, or a recorded map whose bands each
// thread paints as it comes to them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "render/bitmap.h"
#include "render/map_bands.h"

namespace velmora::png {

struct RowSource {
  const Bitmap* Map = nullptr;      // the rows are read here, or
  const MapBands* Bands = nullptr;  // painted from here

  std::int32_t Width() const { return Map != nullptr ? Map->Width() : Bands->Width(); }
  std::int32_t Height() const { return Map != nullptr ? Map->Height() : Bands->Height(); }
  bool Empty() const { return Width() <= 0 || Height() <= 0; }
};

// One thread's reading of the rows, which it takes in order within a range of rows it is told.
class RowReader {
 public:
  // A band of about this many bytes stays in a core's own cache while its rows are read.
  static constexpr std::size_t kBandBytes = std::size_t{256} << 10;

  // indices: a recorded map's bands are painted with one byte a pixel, indices[i] for the
  // map's colour Colors()[i] (see MapBandPainter::Paint); null: 3 bytes a pixel.
  void Start(const RowSource& source, const std::uint8_t* indices = nullptr) {
    source_ = &source;
    indices_ = source.Bands != nullptr ? indices : nullptr;
    first_ = end_ = 0;
  }
  bool Indexed() const { return indices_ != nullptr; }
  // The rows asked for next lie in [first, end): a band painted for them stops at end.
  void Within(std::int32_t end) { limit_ = end; }

  // Row y from the top, 3 bytes a pixel (1 when Indexed), valid until the next call.
  const std::uint8_t* Row(std::int32_t y) {
    if (source_->Map != nullptr) return source_->Map->Row(y);
    if (y < first_ || y >= end_) PaintFrom(y);
    return painter_.Band().Row(y - first_);
  }

 private:
  void PaintFrom(std::int32_t y) {
    const auto width = static_cast<std::size_t>(source_->Width());
    const auto bitmap_stride = static_cast<std::size_t>(Bitmap::StrideFor(source_->Width()));
    const std::size_t stride = Indexed() ? (width + 3) / 4 * 4 : bitmap_stride;
    const auto rows = static_cast<std::int32_t>(std::clamp<std::size_t>(
        kBandBytes / stride, 1, static_cast<std::size_t>(source_->Height())));
    first_ = y;
    end_ = std::max(y + 1, std::min(limit_, static_cast<std::int32_t>(std::min<std::int64_t>(
                                                std::int64_t{y} + rows, source_->Height()))));
    painter_.Paint(*source_->Bands, first_, end_, indices_);
  }

  const RowSource* source_ = nullptr;
  std::int32_t first_ = 0, end_ = 0;  // the band painted
  std::int32_t limit_ = 0;
  const std::uint8_t* indices_ = nullptr;
  MapBandPainter painter_;
};

}  // namespace velmora::png
