#include "render_input.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>
#include <utility>

#include "output_target.h"
#include "replay_level.h"
#include "time_limit.h"
#include "colours/open_lgr.h"
#include "level/open_level.h"
#include "level/open_replay.h"
#include "platform/cp1251.h"
#include "platform/deadline.h"
#include "platform/errors.h"
#include "platform/file_source.h"
#include "platform/path_text.h"
#include "render/map_renderer.h"
#include "render/map_scale.h"
#include "render/size_group.h"

namespace velmora::cli {
namespace {

constexpr const char* kScaleLimited =
    "warning: the scale is unreasonably large and could make the program unusable: 24 is used";

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// What ends an input short of its map.
struct Stop {
  Outcome Result;
  std::string Message;
  bool BadUsage = false;
};

// A file whose reads ran past its end is still drawn from what was read, with this warning.
void WarnIfCutShort(const std::string& file, std::int64_t ends_at, InputResult& result) {
  if (ends_at < 0) return;
  result.Warnings.push_back(file + ": warning: the file ends at offset " + std::to_string(ends_at) +
                            ", before all the data it describes (it is cut short)");
}

// What the model holds once a level has been read into it.
void TakeLevel(const LevelOpened& opened, const LevelReadTimings& t, const std::string& file,
               const LevelModel& model, InputResult& result) {
  if (opened.Refused) {
    const bool unknown = opened.Refused->kind() == ErrorKind::NotRecognised;
    throw Stop{unknown ? Outcome::NotRecognised : Outcome::Failed, Describe(*opened.Refused)};
  }
  WarnIfCutShort(file, opened.CutShortAt, result);
  result.Layout = LayoutName(opened.Kind);
  result.Title = Cp1251ToUtf8(model.LevelTitle);
  // As far as the High values say, within what the arrays hold; the drawing checks them again.
  const auto count = [](std::int32_t high, std::size_t held) {
    return std::min<std::int64_t>(high + std::int64_t{1}, static_cast<std::int64_t>(held));
  };
  result.Polygons = count(model.PolygonHigh, model.Polygons.size());
  result.Vertices = 0;
  for (std::int64_t i = 0; i < result.Polygons; ++i) {
    const polygon& p = model.Polygons[static_cast<std::size_t>(i)];
    result.Vertices += std::max<std::int64_t>(0, count(p.VertexHigh, p.Vertices.size()));
  }
  result.Polygons = std::max<std::int64_t>(0, result.Polygons);
  result.Objects = std::max<std::int64_t>(0, count(model.ObjectHigh, model.Objects.size()));
  result.ReadMs = t.read_ms;
  result.NestingMs = t.nesting_ms;
}

void ReadLevelOnly(const std::string& level, unsigned threads, const Deadline& deadline,
                   LevelModel& model, InputResult& result) {
  LevelReadTimings t;
  result.Level = level;
  const LevelOpened opened =
      OpenLevel(SharedFiles(), PathFromUtf8(level), model, &t, threads, deadline);
  TakeLevel(opened, t, level, model, result);
}

// The level a replay is drawn over: the one given, or the one it names or whose identifier it
// holds, looked for beside it and in the levels folder.
std::filesystem::path ChooseLevel(const Input& input, const RenderOptions& options,
                                  const OpenedReplay& replay) {
  if (!input.Level.empty()) return PathFromUtf8(input.Level);
  const ReplayHeader& header = replay.Header();
  const bool across = header.Version == kReplayVersionAcross;
  if (across && !options.Batch && options.Levels.empty())
    throw Stop{Outcome::Failed,
               input.Replay + ": a version 120 replay does not name its level file: give LEVEL",
               true};
  const std::vector<std::filesystem::path> folders = SearchFolders(replay, options.Levels);
  const LevelSearch found = across ? FindLevelById(replay, folders) : FindLevelByName(replay, folders);
  if (found.Level) return *found.Level;
  if (found.Tried) {
    // The first file of the right name that failed the test says why.
    if (found.Tried->Match.Result == LevelMatch::CannotOpen)
      throw Stop{Outcome::Failed, Describe(CannotOpenError(Utf8OfPath(found.Tried->Path),
                                                           found.Tried->Match.Reason))};
    throw Stop{Outcome::Unmatched, Utf8OfPath(found.Tried->Path) + ": not the level the replay " +
                                       input.Replay + " was recorded on (identifier " +
                                       std::to_string(header.LevelId) + ")"};
  }
  throw Stop{Outcome::Unmatched, input.Replay + ": " + NoLevelFound(replay, options.Levels, options.Batch)};
}

// The replay is held open while its level is checked and read, as in the window; the level must
// pass the window's own match test.
void ReadReplayAndLevel(const Input& input, const RenderOptions& options,
                        const Deadline& deadline, LevelModel& model, InputResult& result) {
  const auto start = Clock::now();
  OpenedReplay replay(SharedFiles(), PathFromUtf8(input.Replay));
  if (!replay.IsOpen())
    throw Stop{Outcome::Failed, Describe(CannotOpenError(input.Replay, replay.Reason()))};
  if (!replay.Readable())
    throw Stop{Outcome::NotRecognised,
               input.Replay + ": not a replay of version 120 or 131 (its version is " +
                   std::to_string(replay.Header().Version) + ")"};

  const std::filesystem::path level_path = ChooseLevel(input, options, replay);
  const std::string level = Utf8OfPath(level_path);
  result.Level = level;
  LevelReadTimings t;
  const ReplayWithLevel read =
      ReadWithLevel(replay, level_path, model, &t, options.Threads, deadline);
  if (read.Match.Result == LevelMatch::CannotOpen)
    throw Stop{Outcome::Failed, Describe(CannotOpenError(level, read.Match.Reason))};
  if (!read.Match.IsMatch())
    throw Stop{Outcome::Unmatched, level + ": not the level the replay " + input.Replay +
                                       " was recorded on (identifier " +
                                       std::to_string(replay.Header().LevelId) + ")"};
  TakeLevel(read.Level, t, level, model, result);
  WarnIfCutShort(input.Replay, replay.CutShortAt(), result);
  result.ReplayFrames = std::max<std::int64_t>(
      0, std::min<std::int64_t>(model.PathHigh + std::int64_t{1},
                                static_cast<std::int64_t>(model.ReplayPath.size())));
  // The replay's own reading, besides the level's.
  result.ReadMs = MsSince(start) - result.NestingMs;
}

void TakeLgrColors(const std::string& lgr, MapColors& colors, InputResult& result) {
  const LgrOpened opened = OpenLgrColors(SharedFiles(), PathFromUtf8(lgr), colors);
  if (opened.Refused) throw Stop{Outcome::Failed, Describe(*opened.Refused)};
  WarnIfCutShort(lgr, opened.CutShortAt, result);
  // As in the window, an LGR without the image leaves the colours as they are; here it is said.
  if (opened.Outcome == LgrOutcome::NoImage)
    result.Warnings.push_back(lgr + ": no qcolors.pcx in it: the colours stay as they were");
}

// A model as a fresh one is, its lists keeping the memory they had: every input is read as if
// it were the first.
void Empty(LevelModel& model) {
  LevelModel fresh;
  fresh.Polygons = std::move(model.Polygons);
  fresh.Objects = std::move(model.Objects);
  fresh.ReplayPath = std::move(model.ReplayPath);
  fresh.LevelTitle = std::move(model.LevelTitle);
  fresh.Polygons.clear();
  fresh.Objects.clear();
  fresh.ReplayPath.clear();
  fresh.LevelTitle.clear();
  model = std::move(fresh);
}

// Whether a PNG map of that size is painted band by band as the encoder reads it. A map of up to
// a few megabytes is, so that it never fills the caches that many maps drawn at once share; a
// larger one is drawn whole, by the renderer's own threads.
bool PaintInBands(std::int32_t width, std::int32_t height) {
  constexpr std::int64_t kLargestBanded = std::int64_t{16} << 20;
  const std::int64_t bytes = Bitmap::ImageBytesFor(width, height);
  return bytes > 0 && bytes <= kLargestBanded;
}

void Render(const Input& input, const RenderOptions& options, const Deadline& deadline,
            Worker& worker, InputResult& result) {
  // What a warning that does not name its file is about: the map of this input.
  const std::string& about = input.Level.empty() ? input.Replay : input.Level;
  MapStyle style;
  style.ArrowApples = options.ArrowApples;
  if (options.Colors) style.Colors = *options.Colors;

  LevelModel& model = worker.Model;
  Empty(model);
  if (input.Replay.empty())
    ReadLevelOnly(input.Level, options.Threads, deadline, model, result);
  else
    ReadReplayAndLevel(input, options, deadline, model, result);

  if (!options.Lgr.empty() && !options.LgrTaken) TakeLgrColors(options.Lgr, style.Colors, result);
  if (auto clash = OutputIsAnInput(input.Output, {{"level", PathFromUtf8(result.Level)},
                                                  {"replay", PathFromUtf8(input.Replay)},
                                                  {"LGR", PathFromUtf8(options.Lgr)}}))
    throw Stop{Outcome::Failed, *clash, true};

  const auto warn = [&] { result.Warnings.push_back(about + ": " + kScaleLimited); };
  style.Scale = kDefaultScale;  // every level read resets the scale
  if (options.Scale) style.Scale = LimitScale(*options.Scale, warn);
  SizeGroup sizes{style.Scale, {}, {}};  // a size as if typed into the window's field
  if (!options.Width.empty())
    EnterSize(sizes, SizeField::Width, options.Width, model.LevelWidth, model.LevelHeight, warn);
  if (!options.Height.empty())
    EnterSize(sizes, SizeField::Height, options.Height, model.LevelWidth, model.LevelHeight, warn);
  if (!options.Size.empty()) {
    // The longer side gets the size, so the shorter one, at the same scale, fits as well. A
    // small level drawn at the limit of 24 is what a thumbnail of it should be: no warning.
    const SizeField longer =
        model.LevelWidth >= model.LevelHeight ? SizeField::Width : SizeField::Height;
    EnterSize(sizes, longer, options.Size, model.LevelWidth, model.LevelHeight, [] {});
  }
  style.Scale = sizes.Scale;

  // The budget bounds a bitmap's memory and file. An SVG map holds no pixels: its size, and
  // what it takes to write, follow the level, so a large scale (a print) costs nothing more.
  const bool raster = EncodesBitmap(input.Format);
  result.Width = MapWidth(model, style.Scale);
  result.Height = MapHeight(model, style.Scale);
  bool banded = false;
  if (raster) {
    if (auto over = OverPixelBudget(result.Level, result.Width, result.Height, options.MaxPixels))
      throw Stop{Outcome::Failed, *over};
    const auto render_start = Clock::now();
    // A time limit holds for the drawing, which bands would leave to the save: with one, the
    // map is drawn whole.
    banded = input.Format == MapFormat::Png && !options.TimeLimit &&
             PaintInBands(result.Width, result.Height);
    if (banded) {
      // Drawn as the encoder reads it: render_ms is the recording, the painting is in png_ms.
      worker.Bands.Record(model, style);
      banded = worker.Bands.Bandable();
    }
    if (!banded) RenderMapInto(model, style, worker.Map, options.Threads, deadline);
    result.RenderMs = MsSince(render_start);
    // As drawn: an empty map is 0 x 0.
    result.Width = banded ? worker.Bands.Width() : worker.Map.Width();
    result.Height = banded ? worker.Bands.Height() : worker.Map.Height();
  }

  const auto save_start = Clock::now();
  if (input.MakeFolders) {
    // Only once there is a map to put in them, so that a failed input leaves no empty folder.
    const std::filesystem::path folder = PathFromUtf8(input.Output).parent_path();
    std::error_code ec;
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (ec) ThrowFileCreateError(input.Output, ec.message());
  }
  if (banded)
    worker.Writer.Save(worker.Bands, TargetOf(input.Output), input.Format);
  else
    worker.Writer.Save(model, style, raster ? &worker.Map : nullptr, TargetOf(input.Output),
                       input.Format);
  result.WriteMs = MsSince(save_start);
}

}  // namespace

const char* LayoutName(LevelKind kind) {
  switch (kind) {
    case LevelKind::Pot06: return "POT06";
    case LevelKind::Ats: return "@@^!@";
    case LevelKind::Pot14: return "POT14";
    case LevelKind::Grid: return "grid";
    case LevelKind::NotRecognised: break;
  }
  return "?";
}

std::optional<std::string> TakeLgrOnce(RenderOptions& options, std::vector<std::string>& warnings) {
  if (options.Lgr.empty() || options.LgrTaken) return std::nullopt;
  InputResult result;
  MapColors colors = options.Colors.value_or(MapColors::Defaults());
  try {
    TakeLgrColors(options.Lgr, colors, result);
  } catch (const Stop& stop) {
    return stop.Message;
  } catch (Error& e) {
    e.Locate(options.Lgr);
    return Describe(e);
  } catch (const std::exception& e) {
    return options.Lgr + ": " + e.what();
  }
  for (std::string& w : result.Warnings) warnings.push_back(std::move(w));
  options.Colors = colors;
  options.LgrTaken = true;
  return std::nullopt;
}

InputResult RenderInput(const Input& input, const RenderOptions& options, Worker& worker) {
  const auto start = Clock::now();
  InputResult result;
  const std::string& about = input.Level.empty() ? input.Replay : input.Level;
  try {
    Render(input, options, DeadlineOf(start, options.TimeLimit), worker, result);
    result.Result = Outcome::Rendered;
  } catch (const TimeLimitReached& reached) {
    // The level being read or drawn is what took the time (for a replay, the one found).
    result.Message = (result.Level.empty() ? about : result.Level) + ": " +
                     GaveUpText(*options.TimeLimit, reached.Doing());
  } catch (const Stop& stop) {
    result.Result = stop.Result;
    result.Message = stop.Message;
    result.BadUsage = stop.BadUsage;
  } catch (Error& e) {
    // A file that cannot be written names itself.
    if (e.kind() != ErrorKind::FileCreate) e.Locate(about);
    result.Message = Describe(e);
  } catch (const std::bad_alloc&) {
    result.Message = about + ": " + kOutOfMemoryText;
  } catch (const std::exception& e) {
    result.Message = about + ": " + e.what();
  }
  result.Ms = MsSince(start);
  return result;
}

}  // namespace velmora::cli
