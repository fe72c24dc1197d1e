#include "render_job.h"

#include <chrono>
#include <filesystem>
#include <new>

#include "map_scale.h"
#include "output_target.h"
#include "replay_level.h"
#include "colours/lgr_colors.h"
#include "level/level_model.h"
#include "level/read_level_file.h"
#include "level/replay_reader.h"
#include "platform/cp1251.h"
#include "platform/errors.h"
#include "platform/file.h"
#include "render/map_renderer.h"

namespace velmora::cli {
namespace {

constexpr const char* kNotALevel =
    "Файл не соответствует ни одному из поддерживаемых форматов уровней.";
constexpr const char* kNotLgr = "Выбранный файл не соответствует формату LGR.";

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8Of(const std::filesystem::path& path) {
  const std::u8string s = path.u8string();
  return std::string(s.begin(), s.end());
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

ReadResult ReadLevelOnly(const std::filesystem::path& path, LevelModel& model) {
  ReadResult r;
  LevelReadTimings t;
  r.Kind = ReadLevelFile(path, model, &t);
  if (r.Kind == LevelKind::NotRecognised) throw Stop{1, kNotALevel};
  r.LevelPath = path;
  r.ReadMs = t.read_ms;
  r.NestingMs = t.nesting_ms;
  return r;
}

// The replay is held open (not shared) while its level is checked and read, as in the window;
// the level must pass the window's own match test.
ReadResult ReadReplayAndLevel(const RenderJob& job, LevelModel& model) {
  const auto start = Clock::now();
  const std::filesystem::path replay_path = PathOf(job.Replay);
  auto replay = NonSharedFile::Open(replay_path);
  if (!replay) throw Stop{1, "Cannot open the replay " + job.Replay};
  const ReplayHeader header = ReadReplayHeader(*replay);
  if (header.Version != kReplayVersionAcross && header.Version != kReplayVersionElma)
    throw Stop{1, "Not a replay of version 120 or 131: " + job.Replay + " (version " +
                      std::to_string(header.Version) + ")"};

  std::filesystem::path level_path;
  if (!job.Level.empty()) {
    level_path = PathOf(job.Level);
  } else if (header.Version == kReplayVersionAcross) {
    throw Stop{2, "A version 120 replay does not name its level file: give LEVEL"};
  } else {
    const auto found = FindNamedLevel(replay_path, header.LevelName);
    if (!found)
      throw Stop{1, "The level " + Cp1251ToUtf8(header.LevelName) +
                        " that the replay names is not beside it; give LEVEL"};
    level_path = *found;
  }
  if (!LevelFileMatches(level_path, header))
    throw Stop{1, Utf8Of(level_path) + " is not the level the replay was recorded on (identifier " +
                      std::to_string(header.LevelId) + ")"};
  const double header_ms = MsSince(start);

  ReadResult r = ReadLevelOnly(level_path, model);
  const auto path_start = Clock::now();
  ReadReplayPath(*replay, ReplayPathBase(header.Version), model);
  r.ReadMs += header_ms + MsSince(path_start);
  return r;
}

void TakeLgrColors(const RenderJob& job, MapColors& colors, std::ostream& err) {
  auto file = NonSharedFile::Open(PathOf(job.Lgr));
  if (CheckLgrSignature(file.get())) throw Stop{1, kNotLgr};
  // As in the window, an LGR without the image leaves the colours as they are; here it is said.
  if (ExtractLgrColors(file.get(), colors) == LgrOutcome::NoImage)
    err << "No qcolors.pcx in " << job.Lgr << ": the colours stay as they were\n";
}

}  // namespace

int RunRenderJob(const RenderJob& job, std::ostream& out, std::ostream& err) {
  try {
    MapStyle style;
    style.ArrowApples = job.ArrowApples;
    if (job.Colors) style.Colors = *job.Colors;

    LevelModel model;
    const ReadResult read =
        job.Replay.empty() ? ReadLevelOnly(PathOf(job.Level), model) : ReadReplayAndLevel(job, model);

    if (!job.Lgr.empty()) TakeLgrColors(job, style.Colors, err);
    if (auto clash = OutputIsAnInput(job.Output, {{"level", read.LevelPath},
                                                  {"replay", PathOf(job.Replay)},
                                                  {"LGR", PathOf(job.Lgr)}}))
      throw Stop{2, *clash};

    const auto warn = [&err] { err << kScaleTooLarge << '\n'; };
    style.Scale = kDefaultScale;  // every level read resets the scale
    if (job.Scale) style.Scale = LimitScale(*job.Scale, warn);
    if (!job.Width.empty()) style.Scale = ScaleFromTypedSize(job.Width, model.LevelWidth, warn);
    if (!job.Height.empty()) style.Scale = ScaleFromTypedSize(job.Height, model.LevelHeight, warn);

    if (auto over = OverPixelBudget(Utf8Of(read.LevelPath), MapWidth(model, style.Scale),
                                    MapHeight(model, style.Scale), job.MaxPixels))
      throw Stop{1, *over};
    const auto render_start = Clock::now();
    const Bitmap map = RenderMap(model, style);
    const double render_ms = MsSince(render_start);

    const auto save_start = Clock::now();
    WriteMapOutput(job.Output, map);
    const double bmp_ms = MsSince(save_start);

    // With the map on standard output, the report goes with the messages.
    std::ostream& report = IsStandardOutput(job.Output) ? err : out;
    report << LayoutName(read.Kind) << " \"" << Cp1251ToUtf8(model.LevelTitle) << "\" " << map.Width()
        << "\u00D7" << map.Height() << '\n';
    if (job.Timings) {
      report << "read_ms " << read.ReadMs << '\n'
          << "nesting_ms " << read.NestingMs << '\n'
          << "render_ms " << render_ms << '\n'
          << "bmp_ms " << bmp_ms << '\n';
    }
    return 0;
  } catch (const Stop& stop) {
    err << stop.Message << '\n';
    return stop.Code;
  } catch (const Error& e) {
    err << e.what() << '\n';
    return 1;
  } catch (const std::bad_alloc&) {
    err << kOutOfMemoryText << '\n';
    return 1;
  } catch (const std::exception& e) {
    err << e.what() << '\n';
    return 1;
  }
}

}  // namespace velmora::cli
