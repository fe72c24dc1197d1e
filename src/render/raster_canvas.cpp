/*
 * Draws rectangles, polygons and lines into a bitmap, either straight away or, in deferred mode,
 * through a batch that collects rectangle fills and 1-pixel-pen polygons and paints them later.
 * Drawing that the batch does not take calls Flush first, so later shapes still land over earlier
 * ones. Direct painting ends in PaintRun, which clips one row's columns to the bitmap; outlines
 * get there through PaintPenRun, which widens a run to the pen. The batch keeps a reference to the
 * bitmap, which must outlive the canvas because the destructor may still paint.
 */
#include "render/raster_canvas.h"

#include <algorithm>
#include <new>
#include <vector>

#include "platform/errors.h"
#include "polygon_batch.h"
#include "scan_crossing.h"

namespace velmora {

RasterCanvas::RasterCanvas(Bitmap& target, Mode mode, unsigned threads, const Deadline& deadline)
    : target_(target),
      batch_(mode == Mode::Deferred ? std::make_unique<PolygonBatch>(target, threads, deadline)
                                    : nullptr) {}

RasterCanvas::~RasterCanvas() {
  try {
    Flush();
  } catch (...) {
    // A destructor cannot report; the pixels painted so far stay.
  }
}

void RasterCanvas::Flush() {
  // Resolve empties the batch even when it throws, so the destructor's Flush does not repeat a
  // failed one.
  if (batch_ && !batch_->Empty()) batch_->Resolve();
}

ClipBox RasterCanvas::Box() const { return ClipBox{0, 0, target_.Width(), target_.Height()}; }

void RasterCanvas::PaintRun(std::int64_t y, std::int64_t xa, std::int64_t xb,
                            const PixelPattern& pattern) {
  if (y < 0 || y >= target_.Height()) return;
  // The run is columns xa..xb-1: at width 100, a run from -5 to 3 paints columns 0 to 2.
  xa = std::max<std::int64_t>(xa, 0);
  xb = std::min<std::int64_t>(xb, target_.Width());
  if (xa >= xb) return;
  pattern.Fill(target_.Row(static_cast<std::int32_t>(y)), xa, xb);
}

void RasterCanvas::PaintPenRun(std::int64_t y, std::int64_t xa, std::int64_t xb) {
  pen_pattern_.Take(pen_, target_.OneBytePixels());
  const std::int64_t w = pen_width_;
  const std::int64_t last = std::min<std::int64_t>(y + w, target_.Height());
  // Each line pixel grows into a block going right and down: with width 3, the run 5..6 on row 10
  // paints columns 5 to 7 of rows 10 to 12.
  for (std::int64_t row = std::max<std::int64_t>(y, 0); row < last; ++row)
    PaintRun(row, xa, xb + w - 1, pen_pattern_);
}

void RasterCanvas::PaintLine(Point from, Point to) {
  // A wide pen's blocks reach up to width-1 pixels right of and below their line pixel.
  ClipBox box = Box();
  // With width 3 a line pixel at column -2 still paints column 0, so the box must let it through.
  box.Left -= pen_width_ - 1;
  box.Top -= pen_width_ - 1;
  ForEachLineRun(
      from.X, from.Y, to.X, to.Y, box,
      [this](std::int64_t y, std::int64_t xa, std::int64_t xb) { PaintPenRun(y, xa, xb); });
}

void RasterCanvas::FillRect(std::int32_t left, std::int32_t top, std::int32_t right,
                            std::int32_t bottom) {
  if (brush_clear_) return;
  if (batch_) {
    try {
      batch_->AddFillRect(left, top, right, bottom, brush_);
    } catch (const std::bad_alloc&) {
      ThrowOutOfMemory();
    }
    return;
  }
  brush_pattern_.Take(brush_, target_.OneBytePixels());
  const std::int64_t y0 = std::max<std::int64_t>(top, 0);
  const std::int64_t y1 = std::min<std::int64_t>(bottom, target_.Height());
  for (std::int64_t y = y0; y < y1; ++y) PaintRun(y, left, right, brush_pattern_);
}

void RasterCanvas::PaintPolygonFill(std::span<const Point> points) {
  brush_pattern_.Take(brush_, target_.OneBytePixels());
  // Reads the first point unchecked; Polygon has already turned away fewer than two.
  std::int64_t ymin = points[0].Y;
  std::int64_t ymax = points[0].Y;
  for (const Point& p : points) {
    ymin = std::min<std::int64_t>(ymin, p.Y);
    ymax = std::max<std::int64_t>(ymax, p.Y);
  }
  ymin = std::max<std::int64_t>(ymin, 0);
  ymax = std::min<std::int64_t>(ymax, target_.Height());
  std::vector<std::int64_t> xs;
  for (std::int64_t y = ymin; y < ymax; ++y) {
    PolygonRowSpans(points, y, target_.Width(), xs);
    // For the square (0,0) to (4,4), row 1 crosses at 0 and 4 and fills columns 0 to 3; the
    // outline adds column 4.
    for (std::size_t k = 0; k + 1 < xs.size(); k += 2)
      PaintRun(y, xs[k], xs[k + 1], brush_pattern_);
  }
}

void RasterCanvas::Polygon(std::span<const Point> points) {
  if (points.size() < 2) return;
  if (batch_) {
    if (pen_width_ == 1) {
      try {
        batch_->AddPolygon(points, !brush_clear_, brush_, pen_);
      } catch (const std::bad_alloc&) {
        ThrowOutOfMemory();
      }
      return;
    }
    // The batch draws 1-pixel pens only, so what it holds is painted before a wider polygon goes
    // over it.
    Flush();
  }
  // The fill comes first so that the outline stays visible on top of it.
  if (!brush_clear_) PaintPolygonFill(points);
  for (std::size_t i = 0; i < points.size(); ++i)
    PaintLine(points[i], points[i + 1 == points.size() ? 0 : i + 1]);
}

void RasterCanvas::Polyline(std::span<const Point> points) {
  if (points.size() < 2) return;
  Flush();
  for (std::size_t i = 0; i + 1 < points.size(); ++i) PaintLine(points[i], points[i + 1]);
}

void RasterCanvas::MoveTo(std::int32_t x, std::int32_t y) { current_ = Point{x, y}; }

void RasterCanvas::LineTo(std::int32_t x, std::int32_t y) {
  const Point to{x, y};
  Flush();
  PaintLine(current_, to);
  // Moved only after painting, so a throw leaves the current point where it was.
  current_ = to;
}

void RasterCanvas::Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  // The corners may come in either order, as GDI takes them.
  std::int64_t l = std::min(x1, x2);
  std::int64_t r = std::max(x1, x2);
  std::int64_t t = std::min(y1, y2);
  std::int64_t b = std::max(y1, y2);
  // The far corner is excluded: (2,2) to (6,5) frames columns 2 to 5 of rows 2 to 4 and fills
  // columns 3 and 4 of row 3.
  if (l == r || t == b) return;
  Flush();
  if (!brush_clear_) {
    brush_pattern_.Take(brush_, target_.OneBytePixels());
    const std::int64_t y0 = std::max<std::int64_t>(t + 1, 0);
    const std::int64_t yend = std::min<std::int64_t>(b - 1, target_.Height());
    for (std::int64_t y = y0; y < yend; ++y) PaintRun(y, l + 1, r - 1, brush_pattern_);
  }
  // A wide pen reaches width-1 beyond the frame's pixels, so only rows that can show count.
  const std::int64_t reach = pen_width_ - 1;
  PaintPenRun(t, l, r);
  // A rectangle one row high has the same top and bottom row, painted once.
  if (b - 1 > t) PaintPenRun(b - 1, l, r);
  const std::int64_t side0 = std::max<std::int64_t>(t + 1, -reach);
  const std::int64_t side1 = std::min<std::int64_t>(b - 1, target_.Height());
  for (std::int64_t y = side0; y < side1; ++y) {
    PaintPenRun(y, l, l + 1);
    if (r - 1 > l) PaintPenRun(y, r - 1, r);
  }
}

}  // namespace velmora
