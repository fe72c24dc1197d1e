// The extent of a polygon level and its move to the origin.
#pragma once

#include "level/level_model.h"
#include "platform/deadline.h"
#include "stored_offsets.h"

namespace velmora {

// Takes the bounding box of every vertex (polygons 0..PolygonHigh, vertices 0..VertexHigh) and
// every object (0..ObjectHigh), sets LevelWidth and LevelHeight to its size plus 2 and OriginX
// and OriginY to its smallest corner minus 1, then subtracts the origin from every vertex and
// object: the box, widened by one unit on each side, starts at (0, 0). Differences and sums are
// formed in extended precision and stored as doubles.
// Errors, before anything is changed: no first vertex of the first polygon (no polygons, or
// polygon 0 without vertices) is a Range error, as indexing that vertex with range checks would
// be; a coordinate that is NaN or infinite, or a box too wide for a double, is InvalidOp. Each
// names what it met: the vertex or object, at its offset in `stored` when that is given.
// Past the deadline: TimeLimitReached, the vertices perhaps partly moved.
void ComputeExtentAndOrigin(LevelModel& model, const Deadline& deadline = {},
                            const StoredOffsets* stored = nullptr);

}  // namespace velmora
