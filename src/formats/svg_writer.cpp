#include "formats/svg_writer.h"

#include <vector>

#include "svg_canvas.h"

namespace velmora {

namespace {

// Draws nothing. The renderer run over it makes every check that drawing makes, so that a map
// it would refuse is refused before a byte of the document has gone out.
class CheckingCanvas final : public Canvas {
 public:
  void SetPenColor(Color) override {}
  void SetPenWidth(int) override {}
  void SetBrushColor(Color) override {}
  void SetBrushClear() override {}
  void FillRect(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
  void Polygon(std::span<const Point>) override {}
  void Polyline(std::span<const Point>) override {}
  void MoveTo(std::int32_t, std::int32_t) override {}
  void LineTo(std::int32_t, std::int32_t) override {}
  void Rectangle(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
};

}  // namespace

void CheckSvgMap(const LevelModel& level, const MapStyle& style) {
  CheckingCanvas check;
  DrawMap(level, style, check);
}

void WriteSvgMap(const LevelModel& level, const MapStyle& style, ByteSink& out) {
  const std::int32_t w = MapWidth(level, style.Scale);
  const std::int32_t h = MapHeight(level, style.Scale);
  CheckSvgMap(level, style);

  // As for the bitmap, a side below 1 pixel leaves nothing to draw on.
  const bool empty = w < 1 || h < 1;
  SvgCanvas svg(empty ? 0 : w, empty ? 0 : h, out);
  svg.Begin();
  if (!empty) DrawMap(level, style, svg);
  svg.Finish();
}

}  // namespace velmora
