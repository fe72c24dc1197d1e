// A map drawn a band of rows at a time rather than into one bitmap of the whole map: the drawing
// is recorded once, then any band is painted on demand into a small bitmap. A writer that takes
// the rows in order (the PNG encoder) then holds a few hundred kilobytes instead of the map's
// bitmap, which for many maps drawn at once on every core is what stays in the caches.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "level/level_model.h"
#include "render/bitmap.h"
#include "render/map_renderer.h"

namespace velmora {

class CanvasRecording;
class RasterCanvas;

class MapBands {
 public:
  MapBands();
  ~MapBands();
  MapBands(MapBands&&) noexcept;
  MapBands& operator=(MapBands&&) noexcept;

  // Records the map of the level in the style, replacing what was recorded (keeping the
  // memory). Errors as RenderMap's, at the same points: the map's size, the Bitmap error for a
  // size no bitmap can have, then the drawing's Range errors; after one, nothing is recorded.
  void Record(const LevelModel& level, const MapStyle& style);

  // The map's size as RenderMap's bitmap would have it (0 x 0 when a side is below 1).
  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }

  // The colours the map's pixels can have: every colour the drawing paints with, each once. A
  // colour painted only where later drawing covers it is among them, though no pixel has it.
  const std::vector<Color>& Colors() const;

  // Whether bands can be painted: false when a coordinate lies so near the 32-bit limit that a
  // band's shifted rows would not fit (then draw the whole map with RenderMap).
  bool Bandable() const;

 private:
  friend class MapBandPainter;
  std::unique_ptr<CanvasRecording> recording_;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
};

// What one thread keeps to paint bands of a recorded map: the band's bitmap and the canvas that
// paints it, reused from band to band and map to map.
class MapBandPainter {
 public:
  MapBandPainter();
  ~MapBandPainter();
  // The canvas paints into the band's bitmap where it lies.
  MapBandPainter(const MapBandPainter&) = delete;
  MapBandPainter& operator=(const MapBandPainter&) = delete;

  // Paints rows [first, end) of the map (0 <= first < end <= Height(), the map Bandable):
  // Band() row k is the map's row first + k, with exactly RenderMap's pixels and zero padding.
  // indices: one byte a pixel, indices[i] for a pixel of map.Colors()[i] (one entry for each
  // colour), so that a writer's own numbering of the colours is painted directly.
  void Paint(const MapBands& map, std::int32_t first, std::int32_t end,
             const std::uint8_t* indices = nullptr);
  const Bitmap& Band() const { return *band_; }

 private:
  // One bitmap and canvas for each kind of pixel, so that neither changes kind.
  struct Target {
    Bitmap band;
    std::unique_ptr<RasterCanvas> canvas;
  };
  Target rgb_, indexed_;
  const Bitmap* band_ = &rgb_.band;
  std::vector<Point> scratch_;
};

}  // namespace velmora
