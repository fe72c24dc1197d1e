// One input of velmora-render to its map: a level, or a replay over its level, read as the
// window reads it, drawn with the run's options and saved. A single run and every file of a
// batch go through here, so a file gives the same map either way.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "colours/map_colors.h"
#include "formats/map_format.h"
#include "formats/map_writer.h"
#include "level/level_model.h"
#include "pixel_budget.h"
#include "render/bitmap.h"
#include "render/map_bands.h"

namespace velmora::cli {

// The options every input of a run is drawn with.
struct RenderOptions {
  std::string Lgr;  // empty: none
  // Taken from the LGR already (a batch reads it once): it is then only an input that no map
  // may overwrite.
  bool LgrTaken = false;
  std::optional<MapColors> Colors;
  bool ArrowApples = false;
  // At most one of these four; all empty means the default scale.
  std::string Width;  // pixels, as typed
  std::string Height;
  // Pixels, as typed, for the level's longer side: the map fits a square of this size (a
  // thumbnail), as the width or height field of that side would make it.
  std::string Size;
  std::optional<double> Scale;
  std::int64_t MaxPixels = kDefaultMaxPixels;  // a larger map is refused
  // Seconds an input may take from its opening until its map is drawn, before it is given up
  // (a thumbnailer's budget); none: no limit. A map drawn in time is always saved whole.
  std::optional<double> TimeLimit;
  std::string Levels;  // another folder a replay's level is looked for in; empty: none
  // One of many inputs: a version 120 replay's level is looked for too, and the messages
  // advise the batch's options rather than LEVEL.
  bool Batch = false;
  // Threads one input's nesting, drawing and PNG compression may use: 0 chooses by the level's
  // and the map's size, 1 for a worker among many.
  unsigned Threads = 0;
};

struct Input {
  std::string Level;   // UTF-8 path; empty for a replay whose level is looked for
  std::string Replay;  // empty: none
  std::string Output;  // the map's path; "-" for standard output
  MapFormat Format = MapFormat::Bmp;
  bool MakeFolders = false;  // the output's folders are made when the map is saved
};

enum class Outcome { Rendered, NotRecognised, Unmatched, Failed };

// What became of an input. Fields of a step that was not reached stay as they are here.
struct InputResult {
  Outcome Result = Outcome::Failed;
  // Failed for a combination of input and options that cannot work (a single run's exit 2).
  bool BadUsage = false;
  std::string Message;                // why it was not rendered, naming the file
  std::vector<std::string> Warnings;  // each naming its file, in the order they arose
  std::string Level;                  // the level read (for a replay, the one found)
  std::string Layout;                 // "POT06", "@@^!@", "POT14", "grid"
  std::string Title;                  // UTF-8
  std::int64_t Polygons = -1, Vertices = -1, Objects = -1;
  std::int64_t ReplayFrames = -1;
  std::int32_t Width = -1, Height = -1;  // the map's size in pixels, once the scale is settled
  double ReadMs = 0, NestingMs = 0, RenderMs = 0, WriteMs = 0;
  double Ms = 0;  // the whole input, from opening to the saved map
};

// What one thread keeps from one input to the next, so that a batch allocates no map, model,
// list or encoder anew for each file.
struct Worker {
  // png_threads: as MapWriter's; 1 for a worker among many.
  explicit Worker(unsigned png_threads = 0) : Writer(png_threads) {}
  LevelModel Model;
  Bitmap Map;
  MapBands Bands;  // a PNG's map, recorded and painted band by band instead of into Map
  MapWriter Writer;
};

// The layout's name as the summary line prints it; "?" for none.
const char* LayoutName(LevelKind kind);

// Reads the LGR's colours once for every input after (options.Colors, LgrTaken), as a batch
// does. Its warnings are added; the message of a failure, or nothing.
std::optional<std::string> TakeLgrOnce(RenderOptions& options, std::vector<std::string>& warnings);

// Reads, draws and saves one input. Never throws for anything the input or the output does:
// every failure is in the result.
InputResult RenderInput(const Input& input, const RenderOptions& options, Worker& worker);

}  // namespace velmora::cli
