#include "grid_level_reader.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "level_counts.h"

namespace velmora {
namespace {

constexpr int kCells = 101;
constexpr std::int64_t kRecordBytes = 9;  // uint8 type, int32 x, int32 y, no padding
constexpr const char* kObjectCount = "object count";

// Column j begins at X = j * 5/6 and row r at Y = r * 31/48: each coordinate is the double
// nearest to the integer product's quotient.
double ColumnX(std::int64_t j) { return static_cast<double>(j * 5) / 6.0; }
double RowY(std::int64_t r) { return static_cast<double>(r * 31) / 48.0; }

polygon Rectangle(double left, double top, double right, double bottom, std::int32_t nesting) {
  polygon p;
  p.VertexHigh = 3;
  p.Nesting = nesting;
  p.Vertices = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
  return p;
}

// The kind of a record's type byte; 0 for a type the layout does not define.
std::int32_t KindOfType(std::uint8_t type) {
  switch (type) {
    case 0: return 2;  // apple
    case 1: return 3;  // killer
    case 2: return 1;  // flower
    default: return 0;
  }
}

void ReadCells(ByteSource& file, LevelModel& model) {
  file.Seek(0);
  std::array<std::uint8_t, kCells * kCells> cells{};
  file.Read(cells.data(), cells.size());
  for (int r = 0; r < kCells; ++r) {
    bool inside = false;
    int start = 0;
    int end = 0;
    for (int j = 0; j < kCells; ++j) {
      const std::uint8_t b = cells[static_cast<std::size_t>(r * kCells + j)];
      if (b != 0) {
        if (!inside) start = j;
        inside = true;
        end = j + 1;
      }
      // A run ends at the first empty cell after it or at the row's last column.
      if (inside && (b == 0 || j == kCells - 1)) {
        model.Polygons.push_back(Rectangle(ColumnX(start), RowY(r), ColumnX(end), RowY(r + 1), 1));
        model.PolygonHigh = static_cast<std::int32_t>(model.Polygons.size() - 1);
        inside = false;
      }
    }
  }
}

void ReadObjects(ByteSource& file, LevelModel& model) {
  const std::int64_t stored_at = file.Position();
  const std::int32_t count = file.ReadFresh<std::int32_t>();
  CheckNotNegative(count, kObjectCount, stored_at);
  CheckCountFits(count, kRecordBytes, file.Remaining(), kObjectCount, stored_at);

  std::vector<LevelObject> objects;
  objects.reserve(static_cast<std::size_t>(count) + 1);
  for (std::int32_t i = 0; i < count; ++i) {
    std::uint8_t type = 0;
    file.ReadValue(type);
    const std::int64_t x = file.ReadFresh<std::int32_t>();
    const std::int64_t y = file.ReadFresh<std::int32_t>();
    const std::int32_t kind = KindOfType(type);
    if (kind == 0) continue;
    // The 20 is added in 64 bits, so an x near the int32 limit does not wrap.
    objects.push_back(
        {kind, 0, static_cast<double>(x + 20) / 48.0, static_cast<double>(y + 20) / 48.0});
  }
  const std::int32_t start_x = file.ReadFresh<std::int32_t>();
  const std::int32_t start_y = file.ReadFresh<std::int32_t>();
  objects.push_back(
      {4, 0, static_cast<double>(start_x) / 48.0, static_cast<double>(start_y) / 48.0});

  model.Objects = std::move(objects);
  model.ObjectHigh = static_cast<std::int32_t>(model.Objects.size() - 1);
}

}  // namespace

void ReadGridLevel(ByteSource& file, LevelModel& model) {
  const double width = ColumnX(kCells);
  const double height = RowY(kCells);
  model.PolygonHigh = -1;
  model.Polygons.assign(1, Rectangle(0, 0, width, height, 0));
  model.PolygonHigh = 0;
  model.LevelWidth = width;
  model.LevelHeight = height;
  model.OriginX = 0;
  model.OriginY = 0;
  model.LevelTitle.clear();

  ReadCells(file, model);
  ReadObjects(file, model);
}

}  // namespace velmora
