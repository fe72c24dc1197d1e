// A canvas that keeps every call made on it, so that the drawing can be painted again later onto
// another canvas, any number of times, shifted up by some rows: the map's rows a band at a time.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "render/canvas.h"

namespace velmora {

class CanvasRecording final : public Canvas {
 public:
  // Forgets every call, keeping the memory.
  void Clear();

  void SetPenColor(Color color) override;
  void SetPenWidth(int width) override { Add({Kind::PenWidth, width}); }
  void SetBrushColor(Color color) override;
  void SetBrushClear() override;
  void FillRect(std::int32_t left, std::int32_t top, std::int32_t right,
                std::int32_t bottom) override;
  void Polygon(std::span<const Point> points) override;
  void Polyline(std::span<const Point> points) override;
  void MoveTo(std::int32_t x, std::int32_t y) override;
  void LineTo(std::int32_t x, std::int32_t y) override;
  void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;

  // The colours the calls so far paint with, each once, in the order first used: the colours
  // any pixel of the drawing can have (there may be fewer, where one paints over another).
  const std::vector<Color>& PaintColors() const { return colors_; }

  // The lowest Y of any point given (0 when none was): every Y less a shift of up to
  // Y - INT32_MIN still fits 32 bits.
  std::int64_t LowestY() const { return lowest_y_; }

  // Makes every recorded call on the canvas, which must be as a new one is, each Y less `first`,
  // leaving out polygons and polylines that reach no row of [first, end): rows first..end-1
  // become the canvas's rows 0.. with the pixels the calls would have painted there. scratch:
  // the shifted points, kept from call to call. LowestY() - first must fit 32 bits.
  // indices: each colour is given as indices[its position in PaintColors()] (0xFF for one that
  // paints nothing), for a bitmap of one-byte pixels; null gives the colours themselves.
  void Replay(Canvas& canvas, std::int32_t first, std::int32_t end, std::vector<Point>& scratch,
              const std::uint8_t* indices = nullptr) const;

 private:
  enum class Kind : std::uint8_t {
    PenColor,
    PenWidth,
    BrushColor,
    BrushClear,
    FillRect,
    Polygon,
    Polyline,
    MoveTo,
    LineTo,
    Rectangle,
  };
  struct Call {
    Kind kind;
    std::int32_t a = 0, b = 0, c = 0, d = 0;  // the arguments; a shape's lowest and highest Y
    std::uint32_t first = 0, count = 0;       // a shape's points
  };

  void Add(const Call& call) { calls_.push_back(call); }
  Color Given(Color color, const std::uint8_t* indices) const;
  void AddShape(Kind kind, std::span<const Point> points);
  void SeeY(std::int64_t y) {
    if (y < lowest_y_) lowest_y_ = y;
  }
  void PaintsWith(Color color);
  void PaintsWithBrush() {
    if (!brush_clear_) PaintsWith(brush_);
  }

  std::vector<Call> calls_;
  std::vector<Point> points_;
  std::int64_t lowest_y_ = 0;
  // The pen and brush as the calls so far leave them, from a new canvas's.
  Color pen_ = 0x000000;
  Color brush_ = 0xFFFFFF;
  bool brush_clear_ = false;
  std::vector<Color> colors_;
};

}  // namespace velmora
