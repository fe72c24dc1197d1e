// Small "POT14" level files built in code for the window's tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "level/level_model.h"
#include "test_files.h"

namespace velmora {

struct FixtureObject {
  double x = 0;
  double y = 0;
  std::int32_t kind = 1;
};

// A "POT14" file with the given title, one polygon through the vertices and the objects.
inline std::string Pot14Bytes(const std::string& title, const std::vector<Vertex>& vertices,
                              const std::vector<FixtureObject>& objects = {}) {
  Bytes b;
  b.Text("POT14").At(43, title).PadTo(130);
  b.F64(1);  // one polygon
  b.I32(0).I32(static_cast<std::int32_t>(vertices.size()));
  for (const Vertex& v : vertices) b.F64(v.X).F64(v.Y);
  b.F64(static_cast<double>(objects.size()));
  for (const FixtureObject& o : objects) b.F64(o.x).F64(o.y).I32(o.kind).I32(0).I32(0);
  b.PadTo(962);
  return b.str();
}

// A rectangle whose level extent (the bounding box widened by one unit each side) is
// width x height.
inline std::string Pot14WithExtent(double width, double height, const std::string& title = "") {
  return Pot14Bytes(title, {{0, 0}, {width - 2, 0}, {width - 2, height - 2}, {0, height - 2}});
}

}  // namespace velmora
