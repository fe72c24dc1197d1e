// Reading one level file's bytes into the model, whatever its layout: recognition, the layout's
// reader, and for the polygon layouts the extent, the move to the origin and the nesting step.
#pragma once

#include "level/level_model.h"
#include "platform/byte_source.h"
#include "platform/deadline.h"

namespace velmora {

// Where the time of a read went, in milliseconds.
struct LevelReadTimings {
  double read_ms = 0;     // opening, recognising, reading, extent and origin
  double nesting_ms = 0;  // the nesting step (0 for the grid layout, which has none)
};

// Recognises the layout of the bytes and reads them into the model. Bytes of no supported
// layout give NotRecognised and leave the model exactly as it was. Otherwise returns the kind
// read, with the polygon layouts moved to the origin and ordered by nesting, and PathHigh set to
// -1 so that a path read earlier is no longer drawn (every level read does this; the replay
// reader reads its path afterwards). The window's own completion (scale, size texts, labels,
// buttons) is the caller's.
// Errors propagate as velmora::Error with the state reached so far (every High value within its
// array), located at the source's name and, while the bytes were being read, at the offset
// reading stood at; memory that cannot be had is the OutOfMemory error.
// threads: as ComputeNesting's (0 chooses by the level's size; 1 when many levels are read at
// once). Past the deadline, reading or nesting ends with TimeLimitReached; the model is then
// consistent (every High within its array), but its coordinates, the polygons' order and their
// counts are not final.
LevelKind ReadLevelFile(ByteSource& source, LevelModel& model, LevelReadTimings* timings = nullptr,
                        unsigned threads = 0, const Deadline& deadline = {});

}  // namespace velmora
