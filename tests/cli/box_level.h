// The smallest level of a chosen size: one polygon, a box from (0, 0) to (span_x, span_y), so a
// test can ask for a map of any size, a damaged one far out among them.
#pragma once

#include <string>

#include "examples/level_writer.h"

namespace velmora {

inline std::string BoxLevel(double span_x, double span_y) {
  samples::LevelDescription level;
  polygon box;
  box.Vertices = {{0, 0}, {span_x, 0}, {span_x, span_y}, {0, span_y}};
  level.Polygons = {box};
  return samples::Pot14Bytes(level);
}

}  // namespace velmora
