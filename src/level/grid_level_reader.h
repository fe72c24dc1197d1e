// Reading the grid layout: 101 x 101 cells, each row's runs of solid cells becoming rectangles
// over a frame the size of the grid, then the object records and the bike's start.
#pragma once

#include "level/level_model.h"
#include "platform/byte_source.h"

namespace velmora {

// Reads the grid level from the start of the source into the model. Polygon 0 is the frame
// (nesting 0, sky); each run of solid cells in a row is one more polygon (nesting 1, ground), in
// file order. Objects come from the records, the start last;
// object records of a type other than 0, 1 and 2 have no kind and are left out, so ObjectHigh
// counts the objects kept. The extent is the frame's size; the title is empty. Nothing is moved,
// so the origin is (0, 0): a replay read against this level is not shifted by an old origin.
// A file that ends early leaves zeros. A negative object count is a Range error, one larger than
// the bytes that follow could hold a CountBeyondFile error (velmora::Error).
void ReadGridLevel(ByteSource& file, LevelModel& model);

}  // namespace velmora
