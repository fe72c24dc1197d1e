// One run of the command-line renderer: read a level (or a replay and its level) as the window
// does, take the colours and the scale from the options, draw the map and save it in its format.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "colours/map_colors.h"
#include "formats/map_format.h"
#include "pixel_budget.h"

namespace velmora::cli {

struct RenderJob {
  std::string Level;   // UTF-8 path; may be empty with a version 131 replay
  std::string Output;  // UTF-8 path of the map file; "-" for standard output
  MapFormat Format = MapFormat::Bmp;
  std::string Replay;  // empty: none
  std::string Lgr;     // empty: none
  std::optional<MapColors> Colors;
  bool ArrowApples = false;
  bool Timings = false;
  // At most one of these three; all empty means the default scale.
  std::string Width;   // pixels, as typed
  std::string Height;
  std::optional<double> Scale;
  std::int64_t MaxPixels = kDefaultMaxPixels;  // a larger bitmap is refused
};

// Exit codes: 0 written, 1 the input could not be read or drawn (nothing written), 2 an option
// combination the input does not allow.
int RunRenderJob(const RenderJob& job, std::ostream& out, std::ostream& err);

}  // namespace velmora::cli
