// The canvas that writes the map as SVG elements instead of painting pixels, so that the map
// renderer draws the document exactly as it draws the bitmap: the same operations in the same
// order, with the same coordinates and the same checks.
//
// Each operation becomes elements at once (nothing of the model is kept):
// - FillRect: a <rect> over the pixels it covers.
// - Polygon: a <path> through the points, filled even-odd and stroked, translated by half the
//   pen width so that the stroke covers the pixel blocks the bitmap's pen paints and the fill
//   the pixels whose point lies inside.
// - Polyline: a <polyline>, translated the same way, with round joins and ends.
// - LineTo and Rectangle, which draw the markers: the exact pixels the bitmap paints, as filled
//   rectangles; consecutive ones of one colour share a <path>, which fills by the nonzero rule
//   so that overlapping pieces simply add up (a frame's inside is wound the other way).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/byte_sink.h"
#include "render/canvas.h"

namespace velmora {

class SvgCanvas final : public StatefulCanvas {
 public:
  // A document of width x height (both at least 0); the text goes to out in pieces.
  SvgCanvas(std::int32_t width, std::int32_t height, ByteSink& out);

  // The document's start, and its end with everything still held sent to out.
  void Begin();
  void Finish();

  void FillRect(std::int32_t left, std::int32_t top, std::int32_t right,
                std::int32_t bottom) override;
  void Polygon(std::span<const Point> points) override;
  void Polyline(std::span<const Point> points) override;
  void MoveTo(std::int32_t x, std::int32_t y) override { current_ = Point{x, y}; }
  void LineTo(std::int32_t x, std::int32_t y) override;
  void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
  // Elements are complete as they are written; the text is sent on by Finish. (The renderer
  // also flushes after an error, when out itself may have failed.)
  void Flush() override {}

 private:
  // Pixel pieces: columns l..r-1, rows t..b-1, in the pen's colour.
  void AddPixels(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b);
  void AddFrame(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b, std::int64_t il,
                std::int64_t it, std::int64_t ir, std::int64_t ib);
  void OpenPixelPath();
  void WritePendingPixels();
  void ClosePixelPath();
  // Puts what follows in a group translated by half_units / 2 on both axes.
  void SetOffset(int half_units);
  void OutlinePath(std::span<const Point> points, bool fill, bool stroke);

  void Text(std::string_view text);
  void Number(std::int64_t value);
  void Colour(Color color);
  void Attribute(std::string_view name, std::int64_t value);
  void ColourAttribute(std::string_view name, Color color);
  void SendIfFull();
  void Send();

  std::int32_t width_;
  std::int32_t height_;
  ByteSink& out_;
  std::string text_;

  Point current_{};

  int offset_ = 0;  // the open group's translation, in half units
  bool pixel_path_open_ = false;
  Color pixel_colour_ = 0;
  // A rectangle of pixels not yet written, grown while the next one continues it downwards.
  bool pending_ = false;
  std::int64_t pl_ = 0, pt_ = 0, pr_ = 0, pb_ = 0;
};

}  // namespace velmora
