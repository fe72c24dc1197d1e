// Reading the three polygon layouts ("POT06", "@@^!@", "POT14") into the level model: the
// title, the polygons and the objects as stored. The extent, the move to the origin and the
// nesting come afterwards (extent.h, nesting.h).
#pragma once

#include "level/level_model.h"
#include "platform/byte_source.h"
#include "platform/deadline.h"
#include "stored_offsets.h"

namespace velmora {

// Reads a level of kind Pot06, Ats or Pot14 from the open file; any other kind reads nothing.
// Reads beyond the end of a cut-short file leave zeros. Errors (velmora::Error) end the read with
// what was reached so far; every High value stays within its array at every moment:
// - a count or a coordinate conversion that meets NaN or a value beyond 64 bits: InvalidOp;
// - a High value that does not fit 32 bits, a negative object count, a negative vertex count of
//   a kept polygon, a negative "POT06" polygon count: Range;
// - a count larger than the bytes that follow it could describe: CountBeyondFile.
// The errors of a count name it and the offset where it is stored. Past the deadline the read
// ends with TimeLimitReached, in the same consistent state. `stored`, when given, is told where
// each kept polygon's vertices and the objects are.
void ReadPolygonLevel(ByteSource& file, LevelKind kind, LevelModel& model,
                      const Deadline& deadline = {}, StoredOffsets* stored = nullptr);

}  // namespace velmora
