// The map of a level: ground background, the polygons filled as sky or ground by their nesting
// parity and outlined in ground, the replay path 2 pixels wide in the flower colour, and one
// marker per object. Level point (X, Y) is pixel (round(X * Scale), round(Y * Scale)), with
// the product formed in extended precision and rounded half to even.
#pragma once

#include <cstdint>
#include <optional>

#include "colours/map_colors.h"
#include "level/level_model.h"
#include "platform/deadline.h"
#include "render/bitmap.h"
#include "render/canvas.h"

namespace velmora {

struct MapStyle {
  double Scale = 4.8;
  MapColors Colors;
  bool ArrowApples = false;                   // apples drawn as arrows showing their gravity
  std::optional<Color> PathColor{};           // the replay path's; none: colour 1
  Color SecondPathColor = kSecondRiderColor;  // a second rider's path's
};

// round(LevelWidth * scale) + 1 (the 1 added to the 64-bit value before the 32-bit check):
// Range error when it does not fit 32 bits, InvalidOp when the product does not fit 64 bits.
std::int32_t MapWidth(const LevelModel& level, double scale);
std::int32_t MapHeight(const LevelModel& level, double scale);

// Draws the map on a canvas of MapWidth x MapHeight pixels: background, polygons, path, then
// the objects in order. Throws the Range (or InvalidOp) error where a coordinate, Nesting, Kind
// or index is out of range; what was drawn up to then has been flushed to the canvas and
// stays. Past the deadline, TimeLimitReached between two polygons.
void DrawMap(const LevelModel& level, const MapStyle& style, Canvas& canvas,
             const Deadline& deadline = {});

// One object's marker: a 3 x 3 frame whose lower right pixel is the object's point, or for an
// apple with ArrowApples and Gravity 1 to 4 an arrow. Range error for an index outside the
// objects or a Kind outside 1 to 6.
void DrawObject(const LevelModel& level, std::int32_t index, const MapStyle& style, Canvas& canvas);

// Sizes the map, creates its bitmap (the Bitmap error before anything is drawn) and draws it.
// threads: as for RasterCanvas (0 chooses by the map's size and the machine; 1 when many maps
// are drawn at once).
Bitmap RenderMap(const LevelModel& level, const MapStyle& style, unsigned threads = 0);

// The same into a bitmap the caller keeps (Bitmap::ReshapeUninitialised): the same pixels and
// zero padding, whatever it held before. After an error its contents are undefined. Past the
// deadline, drawing and painting end with TimeLimitReached once every thread has stopped.
void RenderMapInto(const LevelModel& level, const MapStyle& style, Bitmap& map,
                   unsigned threads = 0, const Deadline& deadline = {});

}  // namespace velmora
