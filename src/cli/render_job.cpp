#include "render_job.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <new>
#include <optional>
#include <string>

#include "output_target.h"
#include "colours/open_lgr.h"
#include "formats/map_format.h"
#include "formats/map_writer.h"
#include "level/level_model.h"
#include "level/open_level.h"
#include "level/open_replay.h"
#include "platform/cp1251.h"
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

// A failure that ends the run with its message and exit code.
struct Stop {
  int Code;
  std::string Message;
};

struct ReadResult {
  LevelKind Kind = LevelKind::NotRecognised;
  std::filesystem::path LevelPath;
  double ReadMs = 0;
  double NestingMs = 0;
};

// A file whose reads ran past its end is still drawn from what was read, with this warning.
void WarnIfCutShort(const std::string& file, std::int64_t ends_at, std::ostream& err) {
  if (ends_at < 0) return;
  err << file << ": warning: the file ends at offset " << ends_at
      << ", before all the data it describes (it is cut short)\n";
}

ReadResult TakeLevel(const LevelOpened& opened, const LevelReadTimings& t,
                     const std::filesystem::path& path, const std::string& file, std::ostream& err) {
  if (opened.Refused) throw Stop{1, Describe(*opened.Refused)};
  WarnIfCutShort(file, opened.CutShortAt, err);
  return {opened.Kind, path, t.read_ms, t.nesting_ms};
}

ReadResult ReadLevelOnly(const std::string& level, LevelModel& model, std::ostream& err) {
  LevelReadTimings t;
  const std::filesystem::path path = PathFromUtf8(level);
  const LevelOpened opened = OpenLevel(SharedFiles(), path, model, &t);
  return TakeLevel(opened, t, path, level, err);
}

// The replay is held open while its level is checked and read, as in the window; the level must
// pass the window's own match test.
ReadResult ReadReplayAndLevel(const RenderJob& job, LevelModel& model, std::ostream& err) {
  const auto start = Clock::now();
  const std::filesystem::path replay_path = PathFromUtf8(job.Replay);
  OpenedReplay replay(SharedFiles(), replay_path);
  if (!replay.IsOpen()) throw Stop{1, Describe(CannotOpenError(job.Replay, replay.Reason()))};
  const ReplayHeader& header = replay.Header();
  if (!replay.Readable())
    throw Stop{1, job.Replay + ": not a replay of version 120 or 131 (its version is " +
                      std::to_string(header.Version) + ")"};

  std::filesystem::path level_path;
  if (!job.Level.empty()) {
    level_path = PathFromUtf8(job.Level);
  } else if (header.Version == kReplayVersionAcross) {
    throw Stop{2, job.Replay + ": a version 120 replay does not name its level file: give LEVEL"};
  } else {
    const auto found = FindNamedLevel(replay_path, header.LevelName);
    if (!found)
      throw Stop{1, job.Replay + ": the level file " + Cp1251ToUtf8(header.LevelName) +
                        " that the replay names is not beside it: give LEVEL"};
    level_path = *found;
  }
  const std::string level = Utf8OfPath(level_path);
  LevelReadTimings t;
  const ReplayWithLevel read = ReadWithLevel(replay, level_path, model, &t);
  if (read.Match.Result == LevelMatch::CannotOpen)
    throw Stop{1, Describe(CannotOpenError(level, read.Match.Reason))};
  if (!read.Match.IsMatch())
    throw Stop{1, level + ": not the level the replay " + job.Replay +
                      " was recorded on (identifier " + std::to_string(header.LevelId) + ")"};
  ReadResult r = TakeLevel(read.Level, t, level_path, level, err);
  WarnIfCutShort(job.Replay, replay.CutShortAt(), err);
  // The replay's own reading, besides the level's.
  r.ReadMs = MsSince(start) - r.NestingMs;
  return r;
}

void TakeLgrColors(const RenderJob& job, MapColors& colors, std::ostream& err) {
  const LgrOpened opened = OpenLgrColors(SharedFiles(), PathFromUtf8(job.Lgr), colors);
  if (opened.Refused) throw Stop{1, Describe(*opened.Refused)};
  WarnIfCutShort(job.Lgr, opened.CutShortAt, err);
  // As in the window, an LGR without the image leaves the colours as they are; here it is said.
  if (opened.Outcome == LgrOutcome::NoImage)
    err << job.Lgr << ": no qcolors.pcx in it: the colours stay as they were\n";
}

}  // namespace

int RunRenderJob(const RenderJob& job, std::ostream& out, std::ostream& err) {
  // What an error that does not name its file is about: the map of this input.
  const std::string about = job.Level.empty() ? job.Replay : job.Level;
  try {
    MapStyle style;
    style.ArrowApples = job.ArrowApples;
    if (job.Colors) style.Colors = *job.Colors;

    LevelModel model;
    const ReadResult read = job.Replay.empty() ? ReadLevelOnly(job.Level, model, err)
                                               : ReadReplayAndLevel(job, model, err);

    if (!job.Lgr.empty()) TakeLgrColors(job, style.Colors, err);
    if (auto clash = OutputIsAnInput(job.Output, {{"level", read.LevelPath},
                                                  {"replay", PathFromUtf8(job.Replay)},
                                                  {"LGR", PathFromUtf8(job.Lgr)}}))
      throw Stop{2, *clash};

    const auto warn = [&err, &about] { err << about << ": " << kScaleLimited << '\n'; };
    style.Scale = kDefaultScale;  // every level read resets the scale
    if (job.Scale) style.Scale = LimitScale(*job.Scale, warn);
    SizeGroup sizes{style.Scale, {}, {}};  // a size as if typed into the window's field
    if (!job.Width.empty())
      EnterSize(sizes, SizeField::Width, job.Width, model.LevelWidth, model.LevelHeight, warn);
    if (!job.Height.empty())
      EnterSize(sizes, SizeField::Height, job.Height, model.LevelWidth, model.LevelHeight, warn);
    style.Scale = sizes.Scale;

    // The budget bounds a bitmap's memory and file. An SVG map holds no pixels: its size, and
    // what it takes to write, follow the level, so a large scale (a print) costs nothing more.
    const bool raster = EncodesBitmap(job.Format);
    const std::int32_t width = MapWidth(model, style.Scale), height = MapHeight(model, style.Scale);
    if (raster) {
      if (auto over = OverPixelBudget(Utf8OfPath(read.LevelPath), width, height, job.MaxPixels))
        throw Stop{1, *over};
    }
    const auto render_start = Clock::now();
    std::optional<Bitmap> map;
    if (raster) map = RenderMap(model, style);
    const double render_ms = MsSince(render_start);

    const auto save_start = Clock::now();
    MapWriter().Save(model, style, map ? &*map : nullptr, TargetOf(job.Output), job.Format);
    const double save_ms = MsSince(save_start);

    // With the map on standard output, the report goes with the messages.
    std::ostream& report = IsStandardOutput(job.Output) ? err : out;
    report << LayoutName(read.Kind) << " \"" << Cp1251ToUtf8(model.LevelTitle) << "\" "
           << (map ? map->Width() : width) << "\u00D7" << (map ? map->Height() : height) << '\n';
    if (job.Timings) {
      report << "read_ms " << read.ReadMs << '\n' << "nesting_ms " << read.NestingMs << '\n';
      if (raster) report << "render_ms " << render_ms << '\n';
      report << FormatName(job.Format) << "_ms " << save_ms << '\n';
    }
    return 0;
  } catch (const Stop& stop) {
    err << stop.Message << '\n';
    return stop.Code;
  } catch (Error& e) {
    // A file that cannot be written names itself.
    if (e.kind() != ErrorKind::FileCreate) e.Locate(about);
    err << Describe(e) << '\n';
    return 1;
  } catch (const std::bad_alloc&) {
    err << about << ": " << kOutOfMemoryText << '\n';
    return 1;
  } catch (const std::exception& e) {
    err << about << ": " << e.what() << '\n';
    return 1;
  }
}

}  // namespace velmora::cli
