// The object markers.
#include <cstdint>
#include <limits>

#include "platform/errors.h"
#include "platform/rounding.h"
#include "render/map_renderer.h"

namespace velmora {

namespace {

struct Offset {
  int X;
  int Y;
};

// Per gravity 1 (up), 2 (down), 3 (left), 4 (right): tip, shaft end, first and second head
// ends. Each stroke is drawn from the tip; end points are left out.
constexpr Offset kArrows[4][4] = {
    {{0, -4}, {0, 3}, {3, -1}, {-3, -1}},
    {{0, 4}, {0, -3}, {3, 1}, {-3, 1}},
    {{-4, 0}, {3, 0}, {-1, 3}, {-1, -3}},
    {{4, 0}, {-3, 0}, {1, 3}, {1, -3}},
};

// Every marker lies within 4 pixels of its point. A point so near the 32-bit limits that its
// marker's corners would not fit is far outside any bitmap, whose sides are below 2^31 - 8,
// so such a marker is left out rather than computed with wrapped coordinates.
constexpr std::int32_t kReach = 4;
bool MarkerFits(std::int32_t x, std::int32_t y) {
  constexpr std::int32_t lo = std::numeric_limits<std::int32_t>::min() + kReach;
  constexpr std::int32_t hi = std::numeric_limits<std::int32_t>::max() - kReach;
  return x >= lo && x <= hi && y >= lo && y <= hi;
}

}  // namespace

void DrawObject(const LevelModel& level, std::int32_t index, const MapStyle& style,
                Canvas& canvas) {
  if (index < 0 || static_cast<std::size_t>(index) >= level.Objects.size()) ThrowRangeError();
  const LevelObject& object = level.Objects[static_cast<std::size_t>(index)];
  const std::int32_t x = RoundProduct32(object.X, style.Scale);
  const std::int32_t y = RoundProduct32(object.Y, style.Scale);
  if (object.Kind < MapColors::kLow || object.Kind > MapColors::kHigh)
    ThrowRangeError({ErrorMet::ObjectKind, -1, index, object.Kind});
  canvas.SetPenColor(style.Colors[object.Kind]);
  canvas.SetBrushClear();
  if (!MarkerFits(x, y)) return;

  if (object.Kind == kApple && style.ArrowApples && object.Gravity != 0) {
    if (object.Gravity < 1 || object.Gravity > 4) return;  // no marker for other gravities
    const Offset* arrow = kArrows[object.Gravity - 1];
    for (int stroke = 1; stroke <= 3; ++stroke) {
      canvas.MoveTo(x + arrow[0].X, y + arrow[0].Y);
      canvas.LineTo(x + arrow[stroke].X, y + arrow[stroke].Y);
    }
    return;
  }
  canvas.Rectangle(x - 2, y - 2, x + 1, y + 1);
}

}  // namespace velmora
