/*
 * Keeps drawing calls as a list and paints them again on another canvas, one band of rows at a
 * time. The drawing methods append a call and note the colours it paints with; the points of
 * polygons and polylines go into one shared list that calls refer to by position and count. Replay
 * walks the calls in order, moves row `first` to row 0 and leaves out lines and outlined shapes
 * that cannot reach the band, while pen, brush and position changes always go through, since later
 * calls depend on them.
 */
#include "canvas_recording.h"

#include <algorithm>

namespace velmora {

namespace {

// Subtracts in 64 bits, as the difference of two 32-bit rows can overflow. With first = 960, row
// 1000 becomes 40.
std::int32_t Shifted(std::int32_t y, std::int32_t first) {
  return static_cast<std::int32_t>(static_cast<std::int64_t>(y) - first);
}

// Whether a shape whose points lie on rows low..high paints no row of [first, end): a pen
// reaches width - 1 rows below them, and nothing paints above them.
bool Outside(std::int32_t low, std::int32_t high, int pen_width, std::int32_t first,
             std::int32_t end) {
  // Points on rows 5..9 with a pen of 3 reach row 11: a band starting at 12 skips the shape (9 + 3
  // <= 12), one starting at 11 paints it.
  return low >= end || std::int64_t{high} + pen_width <= first;
}

}  // namespace

// Pen and brush return to the black and white that Replay gives a canvas before the first call;
// the two must agree, or the noted colours would not be the painted ones.
void CanvasRecording::Clear() {
  calls_.clear();
  points_.clear();
  lowest_y_ = 0;
  pen_ = 0x000000;
  brush_ = 0xFFFFFF;
  brush_clear_ = false;
  colors_.clear();
}

// A colour's position here is its place in the table passed to Replay, so entries must keep their
// order.
void CanvasRecording::PaintsWith(Color color) {
  if (std::find(colors_.begin(), colors_.end(), color) == colors_.end()) colors_.push_back(color);
}

// The colour is noted only once something is drawn with it, so an unused one takes no place in the
// table.
void CanvasRecording::SetPenColor(Color color) {
  pen_ = color;
  Add({Kind::PenColor, static_cast<std::int32_t>(color)});
}

void CanvasRecording::SetBrushColor(Color color) {
  brush_ = color;
  brush_clear_ = false;
  Add({Kind::BrushColor, static_cast<std::int32_t>(color)});
}

void CanvasRecording::SetBrushClear() {
  brush_clear_ = true;
  Add({Kind::BrushClear});
}

void CanvasRecording::Polygon(std::span<const Point> points) {
  if (points.size() >= 2) {
    PaintsWithBrush();
    PaintsWith(pen_);
  }
  AddShape(Kind::Polygon, points);
}

void CanvasRecording::Polyline(std::span<const Point> points) {
  if (points.size() >= 2) PaintsWith(pen_);
  AddShape(Kind::Polyline, points);
}

void CanvasRecording::FillRect(std::int32_t left, std::int32_t top, std::int32_t right,
                               std::int32_t bottom) {
  SeeY(top);
  SeeY(bottom);
  PaintsWithBrush();
  Add({Kind::FillRect, left, top, right, bottom});
}

// Stores a position, not a pointer, because points_ may move as it grows: after 7 points a
// triangle gets first = 7, count = 3. The lowest and highest rows go into a and b, so Replay can
// skip the shape without reading its points.
void CanvasRecording::AddShape(Kind kind, std::span<const Point> points) {
  Call call{kind};
  call.first = static_cast<std::uint32_t>(points_.size());
  call.count = static_cast<std::uint32_t>(points.size());
  if (!points.empty()) {
    const auto [low, high] = std::minmax_element(
        points.begin(), points.end(), [](const Point& p, const Point& q) { return p.Y < q.Y; });
    call.a = low->Y;
    call.b = high->Y;
    SeeY(low->Y);
  }
  points_.insert(points_.end(), points.begin(), points.end());
  Add(call);
}

void CanvasRecording::MoveTo(std::int32_t x, std::int32_t y) {
  SeeY(y);
  Add({Kind::MoveTo, x, y});
}

void CanvasRecording::LineTo(std::int32_t x, std::int32_t y) {
  SeeY(y);
  PaintsWith(pen_);
  Add({Kind::LineTo, x, y});
}

void CanvasRecording::Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                std::int32_t y2) {
  SeeY(y1);
  SeeY(y2);
  PaintsWithBrush();
  PaintsWith(pen_);
  Add({Kind::Rectangle, x1, y1, x2, y2});
}

// With a table, a colour that was never noted, or stands at position 255 or later, becomes 0xFF.
Color CanvasRecording::Given(Color color, const std::uint8_t* indices) const {
  if (indices == nullptr) return color;
  const auto at = std::find(colors_.begin(), colors_.end(), color);
  return at == colors_.end() || at - colors_.begin() >= 0xFF ? 0xFF : indices[at - colors_.begin()];
}

void CanvasRecording::Replay(Canvas& canvas, std::int32_t first, std::int32_t end,
                             std::vector<Point>& scratch, const std::uint8_t* indices) const {
  // The state of a new canvas, with its current point where the map's (0, 0) lands.
  canvas.SetPenColor(Given(0x000000, indices));
  canvas.SetPenWidth(1);
  canvas.SetBrushColor(Given(0xFFFFFF, indices));
  canvas.MoveTo(0, Shifted(0, first));
  int pen_width = 1;
  // Kept in the recording's rows, not the shifted ones, because Outside compares it with first and
  // end.
  std::int32_t current_y = 0;  // the current point's, as the canvas moves it
  for (const Call& call : calls_) {
    switch (call.kind) {
      case Kind::PenColor: canvas.SetPenColor(Given(static_cast<Color>(call.a), indices)); break;
      case Kind::PenWidth:
        // The row test counts a width below 1 as 1; the canvas still gets the recorded value.
        pen_width = std::max(call.a, 1);
        canvas.SetPenWidth(call.a);
        break;
      case Kind::BrushColor:
        canvas.SetBrushColor(Given(static_cast<Color>(call.a), indices));
        break;
      case Kind::BrushClear: canvas.SetBrushClear(); break;
      case Kind::FillRect:
        canvas.FillRect(call.a, Shifted(call.b, first), call.c, Shifted(call.d, first));
        break;
      case Kind::Polygon:
      case Kind::Polyline: {
        // An empty shape has no row range in a and b, so the test is limited to two points or
        // more.
        if (call.count >= 2 && Outside(call.a, call.b, pen_width, first, end)) break;
        scratch.resize(call.count);
        const Point* from = points_.data() + call.first;
        for (std::uint32_t k = 0; k < call.count; ++k)
          scratch[k] = Point{from[k].X, Shifted(from[k].Y, first)};
        if (call.kind == Kind::Polygon)
          canvas.Polygon(scratch);
        else
          canvas.Polyline(scratch);
        break;
      }
      case Kind::MoveTo:
        canvas.MoveTo(call.a, Shifted(call.b, first));
        current_y = call.b;
        break;
      case Kind::LineTo:
        // A line left out still moves the current point.
        if (Outside(std::min(current_y, call.b), std::max(current_y, call.b), pen_width, first,
                    end))
          canvas.MoveTo(call.a, Shifted(call.b, first));
        else
          canvas.LineTo(call.a, Shifted(call.b, first));
        current_y = call.b;
        break;
      case Kind::Rectangle:
        // The corners may come in either order, hence the min and max.
        if (Outside(std::min(call.b, call.d), std::max(call.b, call.d), pen_width, first, end))
          break;
        canvas.Rectangle(call.a, Shifted(call.b, first), call.c, Shifted(call.d, first));
        break;
    }
  }
  canvas.Flush();
}

}  // namespace velmora
