// The six map colours taken from a level graphics file ("LGR12"): the image "qcolors.pcx" is
// found in it, its pixels decoded, and six fixed pixels looked up in its palette.
#pragma once

#include "colours/map_colors.h"
#include "platform/byte_source.h"

namespace velmora {

enum class LgrOutcome {
  NotLgr,     // the file cannot be opened or does not begin with "LGR12"
  NoImage,    // no image named "qcolors.pcx" (or an image count of 0 or less): nothing changed
  ColorsSet,  // all six colours were taken from the image
};

// True when the file FAILS the signature test: its first five bytes are not exactly "LGR12".
// A null file (one that cannot be opened) fails.
bool CheckLgrSignature(ByteSource* file);

// Takes the colours of "qcolors.pcx" from the open file into `colors`. The file stays open
// (its owner closes it). A width outside 0 to 65535, or a pixel array too short for a sample,
// ends with a Range error; colours sampled before the failing one keep their new values.
LgrOutcome ExtractLgrColors(ByteSource* file, MapColors& colors);

}  // namespace velmora
