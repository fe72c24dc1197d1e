// A small level of the "POT14" layout, built in code.
#pragma once

#include <string>
#include <vector>

#include "test_files.h"

namespace velmora {

struct FixtureObject {
  double X, Y;
  int Kind, Gravity;
};

// polygons: each a list of (x, y); flags 0. The file is padded to the layout's 962 bytes.
inline std::string Pot14Level(const std::string& title,
                              const std::vector<std::vector<std::pair<double, double>>>& polygons,
                              const std::vector<FixtureObject>& objects) {
  Bytes b;
  b.Text("POT14").At(43, title).PadTo(130);
  b.F64(static_cast<double>(polygons.size()));
  for (const auto& polygon : polygons) {
    b.I32(0).I32(static_cast<std::int32_t>(polygon.size()));
    for (const auto& [x, y] : polygon) b.F64(x).F64(y);
  }
  b.F64(static_cast<double>(objects.size()));
  for (const auto& o : objects) b.F64(o.X).F64(o.Y).I32(o.Kind).I32(o.Gravity).Zeros(4);
  b.PadTo(962);
  return b.str();
}

// A 10 x 5 rectangle, a bike's start near one corner, and a title in Windows-1251 bytes
// ("Пример 1"). Its map at the default scale is round(12 * 4.8) + 1 = 59 by
// round(7 * 4.8) + 1 = 35 pixels: the read widens the box by one unit on each side.
inline std::string RectangleLevel() {
  return Pot14Level("\xCF\xF0\xE8\xEC\xE5\xF0 1", {{{0, 0}, {10, 0}, {10, 5}, {0, 5}}},
                    {{1, 1, 4, 0}});
}

}  // namespace velmora
