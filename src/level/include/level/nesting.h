// The nesting step: counts for each polygon how many other polygons contain its first vertex,
// orders the polygons by that count (containers before what they contain) and keeps of each
// count its parity, which the renderer turns into sky (0) or ground (1).
#pragma once

#include <cstdint>

#include "level/level_model.h"
#include "platform/deadline.h"

namespace velmora {

// True when the first vertex of polygon i lies inside polygon j by the even-odd crossing rule.
// False when polygon i has no vertices or polygon j has none. An index outside 0..PolygonHigh
// or a VertexHigh beyond its array is a range error; a coordinate of the point or of polygon j
// that is not a finite number is an invalid operation.
bool PointInPolygon(const LevelModel& model, std::int32_t i, std::int32_t j);

// Counts, orders and reduces to parity, in place. Counting starts from 0 whatever Nesting held; a
// polygon without vertices contains nothing and, having no first vertex, gets the count 0.
// Before anything changes: a PolygonHigh or VertexHigh beyond its array is a range error, and
// with two or more polygons a coordinate that is not a finite number is an invalid operation.
// Exactly the result of ComputeNestingNaive, without its n x (all vertices) crossing tests.
// A large level's tests are shared out among threads; the result does not depend on how.
void ComputeNesting(LevelModel& model);
// The same on `threads` threads: 0 chooses by the level's size and the machine, 1 keeps the
// work on the calling thread. Past the deadline it ends with TimeLimitReached once every thread
// has stopped; the polygons are then all there, but their order and Nesting are not final.
void ComputeNesting(LevelModel& model, unsigned threads, const Deadline& deadline = {});

// The same result by the plain double loop and exchange sort; a reference for tests and
// benchmarks.
void ComputeNestingNaive(LevelModel& model);

}  // namespace velmora
