// Recognising a level file by its first five bytes and its size.
#pragma once

#include "level/level_model.h"
#include "platform/byte_source.h"

namespace velmora {

// Reads the five bytes at the start one at a time, keeps those above 0x20 (space and control
// bytes are left out) and compares the text, case-sensitively, with the three signatures; an
// empty text is the grid layout. Each layout needs a minimum size: "POT06" 208 bytes, "@@^!@"
// and "POT14" 962, the grid 10201. Anything else is NotRecognised. Leaves the position at the end.
LevelKind DetectLevelKind(ByteSource& file);

}  // namespace velmora
