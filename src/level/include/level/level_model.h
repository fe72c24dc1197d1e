// The one level in memory: polygons, objects, the path of a replay recorded on it, its extent,
// origin and title. Coordinates are level units, X to the right and Y downward. Each list comes
// with a High value, the index of its last valid element (-1 for none); consumers read elements
// 0 to High and never beyond, and an array may hold more elements than that.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

struct Vertex {
  double X = 0;
  double Y = 0;
};

// One closed outline; the edge from the last vertex back to the first closes it.
struct polygon {
  std::int32_t VertexHigh = -1;
  // 0 while reading; the nesting step's count of containing polygons, then its parity.
  std::int32_t Nesting = 0;
  std::vector<Vertex> Vertices;
};

struct LevelObject {
  std::int32_t Kind = 0;     // 1 flower, 2 apple, 3 killer, 4 start; other values as stored
  std::int32_t Gravity = 0;  // apples: 0 normal, 1 up, 2 down, 3 left, 4 right
  double X = 0;
  double Y = 0;
};

// Replay path points are kept as singles, already moved into the level's coordinates.
struct PathPoint {
  float X = 0;
  float Y = 0;
};

struct LevelModel {
  std::vector<polygon> Polygons;
  std::int32_t PolygonHigh = -1;
  std::vector<LevelObject> Objects;
  std::int32_t ObjectHigh = -1;
  std::vector<PathPoint> ReplayPath;
  std::int32_t PathHigh = -1;
  std::vector<PathPoint> SecondPath;  // a second rider's, when asked for: drawn after the first's
  double LevelWidth = 0;
  double LevelHeight = 0;
  double OriginX = 0;
  double OriginY = 0;
  std::string LevelTitle;  // the title's bytes as stored (Windows-1251)
};

// Kinds of level file, as recognised by their first five bytes and their size.
enum class LevelKind : int {
  NotRecognised = 0,
  Pot06 = 2,  // "POT06"
  Ats = 3,    // "@@^!@"
  Pot14 = 4,  // "POT14"
  Grid = 5,   // no signature, 101 x 101 cells
};

}  // namespace velmora
