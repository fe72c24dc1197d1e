// The small drawing interface the map is drawn through: the operations of a GDI-style canvas
// with the pixel rules the map relies on. A pixel (x, y) is the point (x, y), so a filled
// rectangle covers columns left to right-1 and rows top to bottom-1.
#pragma once

#include <cstdint>
#include <span>

#include "colours/map_colors.h"

namespace velmora {

struct Point {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  bool operator==(const Point&) const = default;
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  // Pen: colour and width in pixels, solid. Brush: colour, solid; or clear (fills nothing).
  // A new canvas has a solid black pen 1 pixel wide and a solid white brush.
  virtual void SetPenColor(Color color) = 0;
  virtual void SetPenWidth(int width) = 0;
  virtual void SetBrushColor(Color color) = 0;  // also makes the brush solid
  virtual void SetBrushClear() = 0;

  // Fills columns left..right-1, rows top..bottom-1 with the brush; the pen is not used.
  virtual void FillRect(std::int32_t left, std::int32_t top, std::int32_t right,
                        std::int32_t bottom) = 0;
  // Fills the closed shape by the even-odd rule with the brush, then draws the closed outline
  // with the pen. Fewer than 2 points draw nothing.
  virtual void Polygon(std::span<const Point> points) = 0;
  // Joins the points in order with the pen, not closed. Fewer than 2 points draw nothing.
  virtual void Polyline(std::span<const Point> points) = 0;
  virtual void MoveTo(std::int32_t x, std::int32_t y) = 0;
  // A line from the current point up to, not including, (x, y), which becomes the current point.
  virtual void LineTo(std::int32_t x, std::int32_t y) = 0;
  // With a 1-pixel pen a frame on columns x1..x2-1 and rows y1..y2-1, its inside filled with
  // the brush unless the brush is clear.
  virtual void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) = 0;

  // Makes every operation so far visible in the target (a canvas may defer work).
  virtual void Flush() {}
};

// A canvas that keeps the pen and brush as they were set, for the canvases that read them as
// they draw (the bitmap's and the SVG document's). A pen width below 1 counts as 1.
class StatefulCanvas : public Canvas {
 public:
  void SetPenColor(Color color) override { pen_ = color; }
  void SetPenWidth(int width) override { pen_width_ = width < 1 ? 1 : width; }
  void SetBrushColor(Color color) override {
    brush_ = color;
    brush_clear_ = false;
  }
  void SetBrushClear() override { brush_clear_ = true; }

  Color PenColor() const { return pen_; }
  int PenWidth() const { return pen_width_; }
  Color BrushColor() const { return brush_; }
  bool BrushClear() const { return brush_clear_; }

 protected:
  Color pen_ = 0x000000;
  int pen_width_ = 1;
  Color brush_ = 0xFFFFFF;
  bool brush_clear_ = false;
};

}  // namespace velmora
