// --update: an input is drawn again only when its map is missing or older than a file it is
// drawn from.
#pragma once

#include <string>

#include "input_search.h"
#include "render_input.h"

namespace velmora::cli {

// Whether the map at `output` is there and at least as new as the input, the LGR, and for a
// replay the level it finds (beside it, then in --levels) as the drawing would. A replay whose
// level is not found, and any file that cannot be looked at, is not up to date: drawing it
// says why.
bool MapIsUpToDate(const FoundInput& input, const std::string& output,
                   const RenderOptions& options);

}  // namespace velmora::cli
