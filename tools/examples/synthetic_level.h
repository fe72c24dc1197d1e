// Synthetic levels of realistic shape for benchmarks: one outer sky polygon with a wavy outline,
// ground islands with wavy outlines inside it, sky holes in the islands and small ground islands
// in some holes (nesting up to 3), and objects of every kind and gravity in the open sky between
// the islands. The same size and seed always give the same level.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "examples/level_writer.h"
#include "level/level_model.h"

namespace velmora::samples {

enum class SyntheticSize { Small, Typical, Big, Huge };

struct SyntheticShape {
  std::int32_t Polygons = 0;
  std::int32_t Vertices = 0;  // over all polygons
  std::int32_t Objects = 0;
  double Width = 0;  // level units, of the outer polygon's box
  double Height = 0;
};

// small: 40 polygons, 800 vertices, 30 objects, 100 x 60 units (a map of 0.15 Mpx at 4.8, as
//   most levels of real packs are);
// typical: 150 polygons, 3,000 vertices, 80 objects, 300 x 150 units;
// big: 2,000 polygons, 200,000 vertices, 1,000 objects, 1,000 x 600;
// huge: 20,000 polygons, 1,000,000 vertices, 5,000 objects, 3,000 x 2,000.
SyntheticShape ShapeFor(SyntheticSize size);

// "small", "typical", "big" or "huge"; nothing for another name.
std::optional<SyntheticSize> SyntheticSizeNamed(std::string_view name);

inline constexpr std::uint64_t kDefaultSeed = 1165;

// The level as a file stores it (centred on (0, 0), the start object unshifted). The counts are
// exactly those of the shape; a shape too small to hold one island and the start is
// std::invalid_argument.
LevelDescription GenerateSynthetic(const SyntheticShape& shape, std::uint64_t seed = kDefaultSeed);
LevelDescription GenerateSynthetic(SyntheticSize size, std::uint64_t seed = kDefaultSeed);

// The level as a read leaves it before the nesting step: start objects shifted, the extent
// widened by one unit on each side, everything moved so that the box starts at (0, 0), every
// Nesting 0 and PathHigh -1. Run ComputeNesting on it for the drawing order.
LevelModel SyntheticModel(SyntheticSize size, std::uint64_t seed = kDefaultSeed);
LevelModel ModelFromDescription(const LevelDescription& level);

// The level as "POT14" file bytes.
std::string SyntheticPot14(SyntheticSize size, std::uint64_t seed = kDefaultSeed);

}  // namespace velmora::samples
