// One input of velmora-render to its map: a level, or a replay over its level, drawn by the
// request layer with the run's options and saved, its outcome described in the command line's
// words. A single run and every file of a batch go through here, so a file gives the same map
// and the same message either way.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "colours/map_colors.h"
#include "formats/map_format.h"
#include "request/map_request.h"

namespace velmora::cli {

using request::kDefaultMaxPixels;
using request::kThumbnailMaxPixels;

// The options every input of a run is drawn with.
struct RenderOptions {
  std::string Lgr;  // empty: none
  // Taken from the LGR already (a batch reads it once): it is then only an input that no map
  // may overwrite.
  bool LgrTaken = false;
  std::optional<MapColors> Colors;
  bool ArrowApples = false;
  bool AllRiders = false;  // --riders all
  RiderColors PathColors;
  request::SizeRule Size;
  std::int64_t MaxPixels = kDefaultMaxPixels;  // a larger map is refused
  // Seconds an input may take from its opening until its map is drawn, before it is given up
  // (a thumbnailer's budget); none: no limit. A map drawn in time is always saved whole.
  std::optional<double> TimeLimit;
  // --levels as given, files and folders, and the level files found in them: where a replay's
  // level is looked for after the files beside it.
  std::vector<std::string> Levels;
  std::vector<std::filesystem::path> LevelCandidates;
  // One of many inputs: the messages advise the batch's options rather than LEVEL.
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

using request::Outcome;

// What became of an input, described for the command line. Fields of a step that was not
// reached stay as they are here.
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
  std::vector<RiderTally> Riders;        // a replay's whole ride, rider 1 first
  std::int32_t Width = -1, Height = -1;  // the map's size in pixels, once the scale is settled
  double ReadMs = 0, NestingMs = 0, RenderMs = 0, WriteMs = 0;
  double Ms = 0;  // the whole input, from opening to the saved map
};

using Worker = request::Worker;

// The request an input is drawn by with the run's options.
request::MapRequest RequestFor(const Input& input, const RenderOptions& options);

// The command line's view of a drawn (or refused) input: its texts in English.
InputResult Described(const request::DrawnInput& drawn);

// Reads the LGR's colours once for every input after (options.Colors, LgrTaken), as a batch
// does. Its warnings are added; the message of a failure, or nothing.
std::optional<std::string> TakeLgrOnce(RenderOptions& options, std::vector<std::string>& warnings);

// Reads, draws and saves one input. Never throws for anything the input or the output does:
// every failure is in the result.
InputResult RenderInput(const Input& input, const RenderOptions& options, Worker& worker);

}  // namespace velmora::cli
