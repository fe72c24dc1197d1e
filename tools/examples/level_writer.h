// Level files in their four binary layouts, written from a plain description. The description
// holds the level as a file stores it: coordinates before any moving to the origin, and the start
// object where the file keeps it (the reader shifts it afterwards).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "level/level_model.h"

namespace velmora::samples {

struct LevelDescription {
  std::string Title;  // bytes as stored (Windows-1251); at most 14 ("POT06") or 51 bytes
  // Only Vertices is written; VertexHigh and Nesting are ignored.
  std::vector<polygon> Polygons;
  // Per polygon flag for "@@^!@" and "POT14" (1 = not part of the map); missing entries are 0.
  std::vector<std::int32_t> Flags;
  std::vector<LevelObject> Objects;  // Gravity is not stored by "POT06"
  // The identifier a replay names its level by: int32 at offset 5 of a "POT06" file, at offset
  // 7 of the other two polygon layouts.
  std::int32_t Identifier = 0;
};

// Smallest sizes the layouts are recognised at; the writers pad shorter files with zeros behind
// the last object.
inline constexpr std::size_t kPot06MinSize = 208;
inline constexpr std::size_t kPot14MinSize = 962;
inline constexpr std::size_t kGridMinSize = 10201;

// A title too long for its field is std::invalid_argument.
std::string Pot06Bytes(const LevelDescription& level);
std::string AtsBytes(const LevelDescription& level);  // "@@^!@"
std::string Pot14Bytes(const LevelDescription& level);

// The grid layout: 101 x 101 cells (0 empty, other values solid), objects, the start.
struct GridObject {
  std::uint8_t Type = 0;  // 0 apple, 1 killer, 2 flower
  std::int32_t X = 0;     // 48 to a level unit
  std::int32_t Y = 0;
};

struct GridDescription {
  static constexpr int kSide = 101;
  std::vector<std::uint8_t> Cells = std::vector<std::uint8_t>(kSide * kSide, 0);  // row 0 first
  std::vector<GridObject> Objects;
  std::int32_t StartX = 0;
  std::int32_t StartY = 0;

  void Set(int row, int column, std::uint8_t value = 1) {
    Cells[static_cast<std::size_t>(row * kSide + column)] = value;
  }
};

std::string GridBytes(const GridDescription& grid);

}  // namespace velmora::samples
