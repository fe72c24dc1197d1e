// The nesting step: counts for each polygon how many other polygons contain its first vertex,
// orders the polygons by that count (containers before what they contain) and keeps of each
// count its parity, which the renderer turns into sky (0) or ground (1).
#pragma once

#include <cstdint>

#include "level/level_model.h"

namespace velmora {

// True when the first vertex of polygon i lies inside polygon j by the even-odd crossing rule.
bool PointInPolygon(const LevelModel& model, std::int32_t i, std::int32_t j);

// Counts, orders and reduces to parity, in place.
void ComputeNesting(LevelModel& model);

// The same result by the plain double loop and exchange sort; a reference for tests and
// benchmarks.
void ComputeNestingNaive(LevelModel& model);

}  // namespace velmora
