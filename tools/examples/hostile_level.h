// Well-formed levels that are as costly as a file of their size can be, for the time limit's
// tests and the thumbnail benchmark: each is a valid "POT14" file whose reading is quick but
// whose nesting or drawing is not.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "examples/level_writer.h"

namespace velmora::samples {

enum class HostileKind {
  // One polygon of `count` vertices scattered at random over 1,000 x 1,000 units: every edge
  // crosses a good part of the map, so every row of it holds a large share of them.
  RandomOutline,
  // `count` concentric squares, the outermost first: the k-th holds every one after it, so the
  // nesting step finds count * (count - 1) / 2 containments.
  NestedSquares,
  // The same squares innermost first: the ordering by nesting turns the whole list around.
  NestedSquaresInnermostFirst,
  // `count` polygons without a vertex: eight bytes of file each.
  EmptyPolygons,
};

// "random-outline", "nested-squares", "nested-squares-reversed", "empty-polygons"; nothing for
// another name.
std::optional<HostileKind> HostileKindNamed(std::string_view name);
std::vector<std::string_view> HostileKindNames();

// The level (one start object and one flower besides the polygons); the same kind, count and
// seed always give the same level.
LevelDescription GenerateHostile(HostileKind kind, std::int32_t count, std::uint64_t seed = 1);

}  // namespace velmora::samples
