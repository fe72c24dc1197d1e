// Builds the bytes of level files from a short description, so that each test states only what
// it is about. Counts are written from the lists unless a test stores another value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "level/level_model.h"
#include "platform/byte_source.h"
#include "test_files.h"

namespace velmora {

struct PolygonPlan {
  PolygonPlan(std::int32_t flag_value = 0, std::vector<Vertex> corners = {},
              std::optional<std::int32_t> count = std::nullopt)
      : flag(flag_value), vertices(std::move(corners)), stored_count(count) {}

  std::int32_t flag;  // not written in "POT06"
  std::vector<Vertex> vertices;
  std::optional<std::int32_t> stored_count;  // written in place of the number of vertices
};

struct ObjectPlan {
  double x = 0;
  double y = 0;
  std::int32_t kind = 1;
  std::int32_t gravity = 0;  // not written in "POT06"
};

struct LevelPlan {
  std::string title;  // written as is, without a terminating zero
  std::vector<PolygonPlan> polygons;
  std::vector<ObjectPlan> objects;
  std::optional<double> polygon_count;  // stored in place of the number of polygons
  std::optional<double> object_count;   // stored in place of the number of objects
  bool pad = true;                      // pad with zeros to the layout's smallest size
};

// The smallest size that each layout is recognised at.
inline std::size_t SmallestSize(LevelKind kind) {
  switch (kind) {
    case LevelKind::Pot06: return 208;
    case LevelKind::Ats:
    case LevelKind::Pot14: return 962;
    case LevelKind::Grid: return 10201;
    case LevelKind::NotRecognised: break;
  }
  return 0;
}

// Bytes of a "POT06", "@@^!@" or "POT14" file.
inline std::string LevelBytes(LevelKind kind, const LevelPlan& plan) {
  const bool pot06 = kind == LevelKind::Pot06;
  const bool ats = kind == LevelKind::Ats;
  const double polygons = plan.polygon_count.value_or(static_cast<double>(plan.polygons.size()));
  const double objects = plan.object_count.value_or(static_cast<double>(plan.objects.size()));

  Bytes b;
  b.Text(pot06 ? "POT06" : ats ? "@@^!@" : "POT14");
  b.At(pot06 ? 41 : 43, plan.title);
  b.PadTo(pot06 ? 100 : 130).F64(polygons);
  if (ats) b.F64(objects);
  for (const auto& p : plan.polygons) {
    if (!pot06) b.I32(p.flag);
    b.I32(p.stored_count.value_or(static_cast<std::int32_t>(p.vertices.size())));
    for (const auto& v : p.vertices) b.F64(v.X).F64(v.Y);
  }
  if (!ats) b.F64(objects);
  for (const auto& o : plan.objects) {
    b.F64(o.x).F64(o.y).I32(o.kind);
    // The four bytes after the gravity are not read: fill them with something else than zero.
    if (!pot06) b.I32(o.gravity).I32(0x55555555);
  }
  if (plan.pad) b.PadTo(SmallestSize(kind));
  return b.str();
}

struct GridObjectPlan {
  std::uint8_t type = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
};

struct GridPlan {
  std::vector<std::uint8_t> cells = std::vector<std::uint8_t>(101 * 101, 0);
  std::vector<GridObjectPlan> objects;
  std::optional<std::int32_t> stored_count;  // written in place of the number of records
  std::int32_t start_x = 0;
  std::int32_t start_y = 0;

  GridPlan& Solid(int row, int column, std::uint8_t value = 1) {
    cells[static_cast<std::size_t>(row * 101 + column)] = value;
    return *this;
  }
};

inline std::string GridBytes(const GridPlan& plan) {
  Bytes b;
  for (const auto cell : plan.cells) b.U8(cell);
  b.I32(plan.stored_count.value_or(static_cast<std::int32_t>(plan.objects.size())));
  for (const auto& o : plan.objects) b.U8(o.type).I32(o.x).I32(o.y);
  b.I32(plan.start_x).I32(plan.start_y);
  return b.str();
}

// A square with its corners in file order, for polygons whose shape does not matter.
inline std::vector<Vertex> Square(double left, double top, double size) {
  return {{left, top}, {left + size, top}, {left + size, top + size}, {left, top + size}};
}

// The bytes as a source, read from memory.
inline std::unique_ptr<ByteSource> SourceOf(std::string bytes, std::string name = "level.lev") {
  return std::make_unique<OwnedBytes>(std::move(bytes), std::move(name));
}

}  // namespace velmora
