#include "render/map_bands.h"

#include <limits>

#include "canvas_recording.h"
#include "platform/errors.h"
#include "render/raster_canvas.h"

namespace velmora {

MapBands::MapBands() : recording_(std::make_unique<CanvasRecording>()) {}
MapBands::~MapBands() = default;
MapBands::MapBands(MapBands&&) noexcept = default;
MapBands& MapBands::operator=(MapBands&&) noexcept = default;

void MapBands::Record(const LevelModel& level, const MapStyle& style) {
  recording_->Clear();
  width_ = height_ = 0;
  const std::int32_t w = MapWidth(level, style.Scale);
  const std::int32_t h = MapHeight(level, style.Scale);
  // The size a bitmap of the whole map would be refused for is refused here too.
  if (w > 0 && h > 0 && Bitmap::ImageBytesFor(w, h) < 0) ThrowBitmapError(w, h);
  try {
    DrawMap(level, style, *recording_);
  } catch (...) {
    recording_->Clear();
    throw;
  }
  if (w > 0 && h > 0) {
    width_ = w;
    height_ = h;
  }
}

const std::vector<Color>& MapBands::Colors() const { return recording_->PaintColors(); }

bool MapBands::Bandable() const {
  // The lowest band starts at row Height() - 1.
  return recording_->LowestY() - (height_ - 1) >= std::numeric_limits<std::int32_t>::min();
}

MapBandPainter::MapBandPainter() = default;
MapBandPainter::~MapBandPainter() = default;

void MapBandPainter::Paint(const MapBands& map, std::int32_t first, std::int32_t end,
                           const std::uint8_t* indices) {
  const bool indexed = indices != nullptr;
  Target& t = indexed ? indexed_ : rgb_;
  // The background fill paints every pixel of the band, as it does the whole map's.
  if (indexed)
    t.band.ReshapeIndexedUninitialised(map.Width(), end - first);
  else
    t.band.ReshapeUninitialised(map.Width(), end - first);
  // One thread a band: the bands themselves are what threads share out.
  if (!t.canvas) t.canvas = std::make_unique<RasterCanvas>(t.band, RasterCanvas::Mode::Deferred, 1);
  map.recording_->Replay(*t.canvas, first, end, scratch_, indices);
  t.band.ClearPadding();
  band_ = &t.band;
}

}  // namespace velmora
