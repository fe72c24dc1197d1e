// One request's way to its map, the same for every front end: a MapRequest (what to draw and
// how) is read and drawn into a Worker, giving a DrawnInput (the drawn map or its refusal, with
// typed warnings, the level used, counts and timings), which is then encoded into any ByteSink
// or saved at a target. Nothing here throws for what an input or an output does: every failure
// is a Refusal in the DrawnInput.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "colours/map_colors.h"
#include "formats/map_format.h"
#include "formats/map_writer.h"
#include "level/level_model.h"
#include "platform/byte_sink.h"
#include "render/bitmap.h"
#include "render/map_bands.h"
#include "render/map_renderer.h"
#include "render/map_scale.h"
#include "request/outcome.h"

namespace velmora::request {

// 2^29 pixels: a bitmap of 1.5 GiB.
inline constexpr std::int64_t kDefaultMaxPixels = std::int64_t{1} << 29;
// For a thumbnail (a size rule): 2^24 pixels (4096 x 4096, a bitmap of 48 MiB).
inline constexpr std::int64_t kThumbnailMaxPixels = std::int64_t{1} << 24;

// How the scale is settled once the level is read.
enum class SizeBy {
  DefaultScale,  // 4.8
  Scale,         // Scale, above 24 is 24 with a warning
  Width,         // Pixels typed into the window's width field
  Height,        // the same for the height field
  Size,          // Pixels for the level's longer side: the map fits a square of that size
};

struct SizeRule {
  SizeBy By = SizeBy::DefaultScale;
  double Scale = kDefaultScale;  // SizeBy::Scale
  std::string Pixels;            // Width, Height, Size: as typed (ReadOption accepted it)
};

struct MapRequest {
  std::string Level;   // UTF-8 path; empty for a replay whose level is looked for
  std::string Replay;  // empty: none
  // Where a replay's level is also looked for, after the level files beside the replay, in
  // this order (FindReplayLevel); Places names them in a refusal (--levels as given).
  std::vector<std::filesystem::path> LevelCandidates;
  std::vector<std::string> Places;
  std::optional<MapColors> Colors;  // none: the standard colours
  std::string Lgr;                  // the colours from this LGR, over Colors; empty: none
  // Taken from the LGR already (TakeLgrColors, once for many inputs): it is then only a file
  // that the map may not overwrite.
  bool LgrTaken = false;
  bool ArrowApples = false;
  bool AllRiders = false;  // a second rider's path drawn too (it is read in any case)
  RiderColors PathColors;
  SizeRule Size;
  std::int64_t MaxPixels = kDefaultMaxPixels;  // a bitmap or PNG map of more is refused
  // Seconds from the opening until the map is drawn before it is given up; none: no limit.
  std::optional<double> TimeLimit;
  // Threads for the nesting, the drawing and the PNG: 0 chooses by the level and the map's
  // size, 1 for a worker among many.
  unsigned Threads = 0;
  // The format the map will be in: a bitmap or PNG is drawn within the budget (a small PNG
  // band by band, as its encoder reads it), an SVG is drawn as it is encoded.
  MapFormat Format = MapFormat::Bmp;
  // The file the map will be saved at, "-" for standard output, empty for none: a map that
  // would overwrite one of its inputs is refused before it is drawn.
  std::string Output;
  FrontEnd From = FrontEnd::CommandLine;
};

// What one thread keeps from one request to the next, so that many maps allocate no model,
// bitmap or encoder anew for each.
struct Worker {
  explicit Worker(unsigned png_threads = 0) : Writer(png_threads) {}
  LevelModel Model;
  Bitmap Map;
  MapBands Bands;  // a small PNG's map, recorded and painted band by band instead of into Map
  MapWriter Writer;
};

struct DrawnInput {
  std::optional<Refusal> Refused;  // nothing: the map is drawn (and, once saved, written)
  std::vector<Warning> Warnings;   // in the order they arose
  std::string Input;               // the level or replay asked for: what a failure is about
  std::string Level;               // the level read (for a replay, the one found)
  LevelKind Layout = LevelKind::NotRecognised;
  std::string Title;  // UTF-8
  std::int64_t Polygons = -1, Vertices = -1, Objects = -1, ReplayFrames = -1;
  std::vector<RiderTally> Riders;        // a replay's, rider 1 first, as its whole ride was read
  std::int32_t Width = -1, Height = -1;  // the map's size in pixels, once the scale is settled
  double ReadMs = 0, NestingMs = 0, RenderMs = 0, WriteMs = 0;
  double Ms = 0;  // from the opening to the drawn map, then to the saved one
  // What the map is drawn with and where it is held: the worker's Map, its Bands (Banded), or
  // neither for an SVG (drawn from the worker's Model as it is encoded).
  MapStyle Style;
  MapFormat Format = MapFormat::Bmp;
  bool Banded = false;
  std::chrono::steady_clock::time_point Started{};

  Outcome Result() const { return Refused ? Refused->Result : Outcome::Rendered; }
};

// Reads the level (or the replay and its level), settles the scale, and draws the map into the
// worker within the budget and the deadline.
DrawnInput DrawInput(const MapRequest& request, Worker& worker);

// Encodes the drawn map into the sink: in the request's format, or, from a map drawn whole
// into the bitmap, in any format (an SVG in any case). A failure, or the sink's error, becomes
// the refusal; WriteMs and Ms grow by the time taken.
void EncodeMap(DrawnInput& drawn, Worker& worker, MapFormat format, ByteSink& sink);

// The same saved at the target by MapWriter's rules, in the request's format. make_folders:
// the file's folders are made first (only now, so that a refused input leaves none).
void SaveMap(DrawnInput& drawn, Worker& worker, const MapTarget& target, bool make_folders = false);

// Reads the LGR's colours over `colors` once, for every request after (LgrTaken). Its warnings
// are added; the refusal, or nothing.
std::optional<Refusal> TakeLgrColors(const std::string& lgr, MapColors& colors,
                                     std::vector<Warning>& warnings);

// "POT06", "@@^!@", "POT14", "grid"; "?" for none.
const char* LayoutName(LevelKind kind);

}  // namespace velmora::request
