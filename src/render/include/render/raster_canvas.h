// The canvas that paints into a Bitmap, with the pixel rules of canvas.h, clipped at the
// bitmap's edges.
//
// Pen widths: a width below 1 counts as 1. A wider pen paints, for each pixel of the 1-pixel
// line, a width x width block whose top left pixel is that pixel (a 2-pixel pen widens towards
// +x and +y). Ends and joins follow from that: the end point of a line is still left out, and
// at a join the blocks of the two lines simply overlap.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/deadline.h"
#include "render/bitmap.h"
#include "render/canvas.h"
#include "render/line_runs.h"
#include "render/pixel_runs.h"

namespace velmora {

class PolygonBatch;

class RasterCanvas : public StatefulCanvas {
 public:
  // Deferred: fill rectangles, and polygons drawn with a 1-pixel pen, are collected and
  // painted together, each pixel written once, before the next other operation and at
  // Flush(). Immediate: every operation is painted as it is called. Both give the same pixels.
  enum class Mode { Deferred, Immediate };

  // threads: how many threads a deferred paint may use; 0 chooses by the map's size and the
  // machine, 1 keeps it on the calling thread. Past the deadline a deferred paint ends with
  // TimeLimitReached, what it had collected dropped and the bitmap partly painted.
  explicit RasterCanvas(Bitmap& target, Mode mode = Mode::Deferred, unsigned threads = 0,
                        const Deadline& deadline = {});
  ~RasterCanvas() override;  // paints what is still deferred
  RasterCanvas(const RasterCanvas&) = delete;
  RasterCanvas& operator=(const RasterCanvas&) = delete;

  void FillRect(std::int32_t left, std::int32_t top, std::int32_t right,
                std::int32_t bottom) override;
  void Polygon(std::span<const Point> points) override;
  void Polyline(std::span<const Point> points) override;
  void MoveTo(std::int32_t x, std::int32_t y) override;
  void LineTo(std::int32_t x, std::int32_t y) override;
  void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
  void Flush() override;

  Point CurrentPoint() const { return current_; }

 private:
  ClipBox Box() const;
  // Columns xa..xb-1 of row y in the pen's colour, widened by the pen.
  void PaintPenRun(std::int64_t y, std::int64_t xa, std::int64_t xb);
  // Columns xa..xb-1 of row y, clipped.
  void PaintRun(std::int64_t y, std::int64_t xa, std::int64_t xb, const PixelPattern& pattern);
  void PaintLine(Point from, Point to);
  void PaintPolygonFill(std::span<const Point> points);

  Bitmap& target_;
  Point current_{};
  PixelPattern pen_pattern_;
  PixelPattern brush_pattern_;
  std::unique_ptr<PolygonBatch> batch_;
};

}  // namespace velmora
