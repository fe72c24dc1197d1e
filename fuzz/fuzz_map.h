// A small level and a style built from fuzz bytes, for the harnesses of the map's writers: the
// bytes choose the scale, the colours, the apple style, the level's extent, and a few polygons,
// objects and replay path points, so that every input is a map to draw (or one the renderer
// refuses) rather than a file the readers mostly turn away.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#include "level/level_model.h"
#include "level/nesting.h"
#include "platform/errors.h"
#include "render/map_renderer.h"

namespace velmora::fuzz {

// The input's bytes one at a time, zeros once they run out.
class FuzzBytes {
 public:
  FuzzBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }
  // The next sizeof(T) bytes as a T, of any value (NaN and infinities too).
  template <class T>
  T Raw() {
    unsigned char bytes[sizeof(T)];
    for (unsigned char& b : bytes) b = Next();
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
  }
  std::size_t Left() const { return size_ - at_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

struct FuzzMap {
  LevelModel Level;
  MapStyle Style;
};

// Scale -4 to 59.75 in steps of 0.25 (a negative or tiny one gives an empty map), colours of
// any value, an extent of 0 to 63 units a side. Points lie up to a quarter of the extent beyond
// it on each side; an object's kind is 0 to 7 (1 to 6 are drawn, the others refused). With
// flag 4, the scale, the extent and every coordinate are raw doubles (path points raw floats)
// instead, of any value: the maps the renderer must refuse, or draw far beyond their edges.
// The nesting step runs as a reader's caller runs it; nothing when it refuses the polygons (a
// coordinate that is not a number).
inline std::optional<FuzzMap> MakeFuzzMap(FuzzBytes& in) {
  FuzzMap m;
  m.Style.Scale = (static_cast<int>(in.Next()) - 16) * 0.25;
  const std::uint8_t flags = in.Next();
  const bool raw = (flags & 4) != 0;
  if (raw) m.Style.Scale = in.Raw<double>();
  m.Style.ArrowApples = (flags & 1) != 0;
  if ((flags & 2) != 0) {
    for (int i = MapColors::kLow; i <= MapColors::kHigh; ++i) {
      const std::uint8_t r = in.Next(), g = in.Next(), b = in.Next();
      m.Style.Colors[i] = MakeColor(r, g, b);
    }
  }
  LevelModel& level = m.Level;
  level.LevelWidth = raw ? in.Raw<double>() : in.Next() % 64;
  level.LevelHeight = raw ? in.Raw<double>() : in.Next() % 64;
  // A byte as a coordinate: 0 to 255 over the extent and a quarter of it either side.
  const auto coordinate = [&in, raw](double extent) {
    if (raw) return in.Raw<double>();
    return (static_cast<double>(in.Next()) / 255.0 * 1.5 - 0.25) * extent;
  };
  const int polygons = in.Next() % 8;
  for (int p = 0; p < polygons && in.Left() > 0; ++p) {
    polygon poly;
    const int vertices = in.Next() % 16;
    for (int v = 0; v < vertices; ++v) {
      const double x = coordinate(level.LevelWidth);
      poly.Vertices.push_back({x, coordinate(level.LevelHeight)});
    }
    poly.VertexHigh = static_cast<std::int32_t>(poly.Vertices.size()) - 1;
    level.Polygons.push_back(std::move(poly));
  }
  level.PolygonHigh = static_cast<std::int32_t>(level.Polygons.size()) - 1;
  const int objects = in.Next() % 16;
  for (int o = 0; o < objects && in.Left() > 0; ++o) {
    LevelObject object;
    const std::uint8_t kind = in.Next();
    object.Kind = kind % 8;
    object.Gravity = (kind >> 3) % 6;
    object.X = coordinate(level.LevelWidth);
    object.Y = coordinate(level.LevelHeight);
    level.Objects.push_back(object);
  }
  level.ObjectHigh = static_cast<std::int32_t>(level.Objects.size()) - 1;
  const int path = in.Next() % 32;
  for (int i = 0; i < path && in.Left() > 0; ++i) {
    PathPoint point;
    if (raw) {
      point.X = in.Raw<float>();
      point.Y = in.Raw<float>();
    } else {
      point.X = static_cast<float>(coordinate(level.LevelWidth));
      point.Y = static_cast<float>(coordinate(level.LevelHeight));
    }
    level.ReplayPath.push_back(point);
  }
  level.PathHigh = static_cast<std::int32_t>(level.ReplayPath.size()) - 1;
  try {
    ComputeNesting(level);
  } catch (const Error&) {
    return std::nullopt;
  }
  return m;
}

}  // namespace velmora::fuzz
