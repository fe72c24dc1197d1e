/*
 * Builds level descriptions in memory from a kind, a count and a seed. One name table serves both
 * the lookup and the listing, and the switch in the generator turns a kind into polygons and two
 * objects, so a new kind needs an entry in the table and a case in the switch. Nothing is written
 * here: the caller passes the description to a layout writer.
 */
#include "examples/hostile_level.h"

#include <random>

namespace velmora::samples {
namespace {

struct Named {
  std::string_view Name;
  HostileKind Kind;
};

constexpr Named kNames[] = {
    {"random-outline", HostileKind::RandomOutline},
    {"nested-squares", HostileKind::NestedSquares},
    {"nested-squares-reversed", HostileKind::NestedSquaresInnermostFirst},
    {"empty-polygons", HostileKind::EmptyPolygons},
};

polygon Square(double half) {
  polygon p;
  p.Vertices = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
  return p;
}

}  // namespace

std::optional<HostileKind> HostileKindNamed(std::string_view name) {
  for (const Named& n : kNames)
    if (n.Name == name) return n.Kind;
  return std::nullopt;
}

// The views refer to string literals, so they stay valid after the vector is gone.
std::vector<std::string_view> HostileKindNames() {
  std::vector<std::string_view> names;
  for (const Named& n : kNames) names.push_back(n.Name);
  return names;
}

LevelDescription GenerateHostile(HostileKind kind, std::int32_t count, std::uint64_t seed) {
  LevelDescription level;
  level.Title = "hostile";
  // A negative count is taken as zero, which would otherwise wrap to a huge size.
  const auto n = static_cast<std::size_t>(count < 0 ? 0 : count);
  switch (kind) {
    case HostileKind::RandomOutline: {
      // Only the standard-defined engine, so the level is the same with every library.
      std::mt19937_64 engine(seed);
      // The top 53 bits of a draw, scaled by 2^-53, give a value in [0, 1) that a double holds
      // exactly, before it is stretched to 1000.
      const auto coordinate = [&] { return static_cast<double>(engine() >> 11) * 0x1p-53 * 1000; };
      polygon p;
      p.Vertices.resize(n);
      // Braces evaluate left to right, so X always takes the earlier draw and the seed fixes the
      // outline.
      for (Vertex& v : p.Vertices) v = {coordinate(), coordinate()};
      level.Polygons.push_back(std::move(p));
      level.Objects = {{4, 0, 500, 500}, {1, 0, 501, 500}};
      break;
    }
    case HostileKind::NestedSquares:
    case HostileKind::NestedSquaresInnermostFirst: {
      level.Polygons.reserve(n);
      for (std::size_t k = 0; k < n; ++k) {
        // With n = 3 the half-sides run 3, 2, 1 for outermost first and 1, 2, 3 for the reverse.
        // The smallest is 1, so both objects below lie inside every square.
        const std::size_t rank = kind == HostileKind::NestedSquares ? n - k : k + 1;
        level.Polygons.push_back(Square(static_cast<double>(rank)));
      }
      level.Objects = {{4, 0, 0.25, 0.25}, {1, 0, 0.5, 0.25}};
      break;
    }
    case HostileKind::EmptyPolygons:
      level.Polygons.resize(n);
      level.Objects = {{4, 0, 0, 0}, {1, 0, 1, 0}};
      break;
  }
  return level;
}

}  // namespace velmora::samples
