#include "request/map_request.h"

#include <algorithm>
#include <new>
#include <system_error>
#include <utility>

#include "colours/open_lgr.h"
#include "draw_steps.h"
#include "formats/svg_writer.h"
#include "level/file_kind.h"
#include "level/open_level.h"
#include "level/open_replay.h"
#include "platform/cp1251.h"
#include "platform/deadline.h"
#include "platform/file_source.h"
#include "platform/path_text.h"
#include "render/size_group.h"
#include "request/output_clash.h"
#include "request/replay_level.h"

namespace velmora::request {
namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// What ends a request short of its map, thrown from deep in the reading and caught once.
struct Stopped {
  Refusal Why;
};

Refusal Refuse(Cause why, Outcome result, std::string file) {
  Refusal r;
  r.Why = why;
  r.Result = result;
  r.File = std::move(file);
  return r;
}

Refusal FrameworkRefusal(Error error, Outcome result = Outcome::Failed) {
  Refusal r = Refuse(Cause::Framework, result, error.detail().File);
  r.Framework = std::move(error);
  return r;
}

// A file whose reads ran past its end is still drawn from what was read, with this warning.
void WarnIfCutShort(const std::string& file, std::int64_t ends_at, DrawnInput& drawn) {
  if (ends_at < 0) return;
  Warning w = MakeWarning(WarningKind::CutShort, file);
  w.Offset = ends_at;
  drawn.Warnings.push_back(std::move(w));
}

// The whole ride's problems become warnings, its riders' tallies the report's; the path drawn
// is read apart, so a damaged tail changes nothing of the map.
void TakeRide(const std::string& file, const Ride& ride, bool all_riders, LevelModel& model,
              DrawnInput& drawn) {
  for (const RideProblem& p : ride.Problems) {
    Warning w = MakeWarning(WarningKind::RideTail, file);
    w.Offset = p.Offset;
    w.Fault = p.Fault;
    w.Rider = p.Rider;
    w.Value = p.Value;
    drawn.Warnings.push_back(std::move(w));
  }
  const auto objects = static_cast<std::size_t>(std::clamp<std::int64_t>(
      model.ObjectHigh + std::int64_t{1}, 0, static_cast<std::int64_t>(model.Objects.size())));
  const std::vector<LevelObject> counted(model.Objects.begin(),
                                         model.Objects.begin() + static_cast<long>(objects));
  for (const RiderTrack& track : ride.Riders) drawn.Riders.push_back(TallyRider(track, counted));
  if (!all_riders || ride.Riders.size() < 2) return;
  // Rider 2's path, moved as rider 1's is.
  model.SecondPath.clear();
  for (const RideFrame& f : ride.Riders[1].Frames)
    model.SecondPath.push_back(PointOnLevel(f.X, f.Y, model));
}

// What the model holds once a level has been read into it.
void TakeLevel(const LevelOpened& opened, const LevelReadTimings& t, const std::string& file,
               const LevelModel& model, DrawnInput& drawn) {
  if (opened.Refused) {
    if (opened.Refused->kind() == ErrorKind::NotRecognised) {
      Refusal r = Refuse(Cause::NotALevel, Outcome::NotRecognised, file);
      r.Framework = *opened.Refused;
      throw Stopped{std::move(r)};
    }
    throw Stopped{FrameworkRefusal(*opened.Refused)};
  }
  WarnIfCutShort(file, opened.CutShortAt, drawn);
  drawn.Layout = opened.Kind;
  drawn.Title = Cp1251ToUtf8(model.LevelTitle);
  // As far as the High values say, within what the arrays hold; the drawing checks them again.
  const auto count = [](std::int32_t high, std::size_t held) {
    return std::min<std::int64_t>(high + std::int64_t{1}, static_cast<std::int64_t>(held));
  };
  drawn.Polygons = count(model.PolygonHigh, model.Polygons.size());
  drawn.Vertices = 0;
  for (std::int64_t i = 0; i < drawn.Polygons; ++i) {
    const polygon& p = model.Polygons[static_cast<std::size_t>(i)];
    drawn.Vertices += std::max<std::int64_t>(0, count(p.VertexHigh, p.Vertices.size()));
  }
  drawn.Polygons = std::max<std::int64_t>(0, drawn.Polygons);
  drawn.Objects = std::max<std::int64_t>(0, count(model.ObjectHigh, model.Objects.size()));
  drawn.ReadMs = t.read_ms;
  drawn.NestingMs = t.nesting_ms;
}

void ReadLevelOnly(const MapRequest& request, const Deadline& deadline, LevelModel& model,
                   DrawnInput& drawn) {
  drawn.Level = request.Level;
  // The window opens a file by its name: a replay given as the level is one to give as such.
  if (request.Replay.empty() && KindOfPath(request.Level) == FileKind::Replay) {
    Refusal r = Refuse(Cause::ReplayAsLevel, Outcome::Failed, request.Level);
    r.BadUsage = true;
    throw Stopped{std::move(r)};
  }
  LevelReadTimings t;
  const LevelOpened opened =
      OpenLevel(SharedFiles(), PathFromUtf8(request.Level), model, &t, request.Threads, deadline);
  TakeLevel(opened, t, request.Level, model, drawn);
}

Refusal CannotOpen(const std::string& file, const std::string& reason) {
  return FrameworkRefusal(CannotOpenError(file, reason));
}

Refusal NotTheLevel(const std::string& level, const MapRequest& request,
                    const OpenedReplay& replay) {
  Refusal r = Refuse(Cause::NotTheLevel, Outcome::Unmatched, level);
  r.Replay = request.Replay;
  r.LevelId = replay.Header().LevelId;
  return r;
}

// The level a replay is drawn over: the one given, or the one FindReplayLevel chooses among
// the level files beside the replay and the request's candidates.
std::filesystem::path ChooseLevel(const MapRequest& request, const OpenedReplay& replay,
                                  DrawnInput& drawn) {
  if (!request.Level.empty()) return PathFromUtf8(request.Level);
  LevelChoice choice = FindReplayLevelBeside(replay, request.LevelCandidates);
  if (choice.Chosen) drawn.Warnings.push_back(std::move(*choice.Chosen));
  if (choice.Level) return *choice.Level;
  if (choice.Tried) {
    // The first file of the right name that failed the test says why.
    const std::string tried = Utf8OfPath(*choice.Tried);
    if (choice.TriedMatch.Result == LevelMatch::CannotOpen)
      throw Stopped{CannotOpen(tried, choice.TriedMatch.Reason)};
    throw Stopped{NotTheLevel(tried, request, replay)};
  }
  Refusal r = Refuse(Cause::LevelNotFound, Outcome::Unmatched, request.Replay);
  r.Version = replay.Header().Version;
  r.LevelId = replay.Header().LevelId;
  r.LevelName = Cp1251ToUtf8(replay.Header().LevelName);
  r.Places = request.Places;
  throw Stopped{std::move(r)};
}

// The replay is held open while its level is checked and read, as in the window; the level must
// pass the window's own match test.
void ReadReplayAndLevel(const MapRequest& request, const Deadline& deadline, LevelModel& model,
                        DrawnInput& drawn) {
  const auto start = Clock::now();
  OpenedReplay replay(SharedFiles(), PathFromUtf8(request.Replay));
  if (!replay.IsOpen()) throw Stopped{CannotOpen(request.Replay, replay.Reason())};
  if (!replay.Readable()) {
    Refusal r = Refuse(Cause::NotAReplay, Outcome::NotRecognised, request.Replay);
    r.Version = replay.Header().Version;
    throw Stopped{std::move(r)};
  }

  const std::filesystem::path level_path = ChooseLevel(request, replay, drawn);
  const std::string level = Utf8OfPath(level_path);
  drawn.Level = level;
  LevelReadTimings t;
  const ReplayWithLevel read =
      ReadWithLevel(replay, level_path, model, &t, request.Threads, deadline);
  if (read.Match.Result == LevelMatch::CannotOpen)
    throw Stopped{CannotOpen(level, read.Match.Reason)};
  if (!read.Match.IsMatch()) throw Stopped{NotTheLevel(level, request, replay)};
  TakeLevel(read.Level, t, level, model, drawn);
  WarnIfCutShort(request.Replay, replay.CutShortAt(), drawn);
  TakeRide(request.Replay, replay.ReadRide(model.ObjectHigh + 1), request.AllRiders, model, drawn);
  drawn.ReplayFrames = std::max<std::int64_t>(
      0, std::min<std::int64_t>(model.PathHigh + std::int64_t{1},
                                static_cast<std::int64_t>(model.ReplayPath.size())));
  // The replay's own reading, besides the level's.
  drawn.ReadMs = MsSince(start) - drawn.NestingMs;
}

void ReadLgr(const std::string& lgr, MapColors& colors, std::vector<Warning>& warnings) {
  const LgrOpened opened = OpenLgrColors(SharedFiles(), PathFromUtf8(lgr), colors);
  if (opened.Refused) throw Stopped{FrameworkRefusal(*opened.Refused)};
  if (opened.CutShortAt >= 0) {
    Warning w = MakeWarning(WarningKind::CutShort, lgr);
    w.Offset = opened.CutShortAt;
    warnings.push_back(std::move(w));
  }
  // As in the window, an LGR without the image leaves the colours as they are; here it is said.
  if (opened.Outcome == LgrOutcome::NoImage)
    warnings.push_back(MakeWarning(WarningKind::LgrWithoutImage, lgr));
}

// A model as a fresh one is, its lists keeping the memory they had: every input is read as if
// it were the first.
void Empty(LevelModel& model) {
  LevelModel fresh;
  fresh.Polygons = std::move(model.Polygons);
  fresh.Objects = std::move(model.Objects);
  fresh.ReplayPath = std::move(model.ReplayPath);
  fresh.SecondPath = std::move(model.SecondPath);
  fresh.LevelTitle = std::move(model.LevelTitle);
  fresh.Polygons.clear();
  fresh.Objects.clear();
  fresh.ReplayPath.clear();
  fresh.SecondPath.clear();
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

// The scale the size rule gives for the model just read.
double SettleScale(const MapRequest& request, const LevelModel& model, const std::string& about,
                   DrawnInput& drawn) {
  const auto warn = [&] {
    drawn.Warnings.push_back(MakeWarning(WarningKind::ScaleLimited, about));
  };
  const SizeRule& rule = request.Size;
  SizeGroup sizes{kDefaultScale, {}, {}};  // every level read resets the scale
  switch (rule.By) {
    case SizeBy::DefaultScale: break;
    case SizeBy::Scale: sizes.Scale = LimitScale(rule.Scale, warn); break;
    // A size as if typed into the window's field.
    case SizeBy::Width:
      EnterSize(sizes, SizeField::Width, rule.Pixels, model.LevelWidth, model.LevelHeight, warn);
      break;
    case SizeBy::Height:
      EnterSize(sizes, SizeField::Height, rule.Pixels, model.LevelWidth, model.LevelHeight, warn);
      break;
    case SizeBy::Size: {
      // The longer side gets the size, so the shorter one, at the same scale, fits as well. A
      // small level drawn at the limit of 24 is what a thumbnail of it should be: no warning.
      const SizeField longer =
          model.LevelWidth >= model.LevelHeight ? SizeField::Width : SizeField::Height;
      EnterSize(sizes, longer, rule.Pixels, model.LevelWidth, model.LevelHeight, [] {});
      break;
    }
  }
  return sizes.Scale;
}

void Draw(const MapRequest& request, const Deadline& deadline, Worker& worker, DrawnInput& drawn) {
  // What a warning that does not name its file is about: the map of this input.
  const std::string& about = request.Level.empty() ? request.Replay : request.Level;
  MapStyle& style = drawn.Style;
  style.ArrowApples = request.ArrowApples;
  if (request.Colors) style.Colors = *request.Colors;
  style.PathColor = request.PathColors.First;
  if (request.PathColors.Second) style.SecondPathColor = *request.PathColors.Second;

  LevelModel& model = worker.Model;
  Empty(model);
  if (request.Replay.empty())
    ReadLevelOnly(request, deadline, model, drawn);
  else
    ReadReplayAndLevel(request, deadline, model, drawn);

  if (!request.Lgr.empty() && !request.LgrTaken) ReadLgr(request.Lgr, style.Colors, drawn.Warnings);
  if (!request.Output.empty()) {
    if (auto clash = OutputIsAnInput(request.Output, {{"level", PathFromUtf8(drawn.Level)},
                                                      {"replay", PathFromUtf8(request.Replay)},
                                                      {"LGR", PathFromUtf8(request.Lgr)}}))
      throw Stopped{std::move(*clash)};
  }
  style.Scale = SettleScale(request, model, about, drawn);

  // The budget bounds a bitmap's memory and file. An SVG map holds no pixels: its size, and
  // what it takes to write, follow the level, so a large scale (a print) costs nothing more.
  drawn.Width = MapWidth(model, style.Scale);
  drawn.Height = MapHeight(model, style.Scale);
  if (!EncodesBitmap(request.Format)) return;
  if (auto over = OverPixelBudget(drawn.Level, drawn.Width, drawn.Height, request.MaxPixels))
    throw Stopped{std::move(*over)};
  const auto render_start = Clock::now();
  // A time limit holds for the drawing, which bands would leave to the save: with one, the
  // map is drawn whole.
  bool banded = request.Format == MapFormat::Png && !request.TimeLimit &&
                PaintInBands(drawn.Width, drawn.Height);
  if (banded) {
    // Drawn as the encoder reads it: render_ms is the recording, the painting is in png_ms.
    worker.Bands.Record(model, style);
    banded = worker.Bands.Bandable();
  }
  if (!banded) RenderMapInto(model, style, worker.Map, request.Threads, deadline);
  drawn.Banded = banded;
  drawn.RenderMs = MsSince(render_start);
  // As drawn: an empty map is 0 x 0.
  drawn.Width = banded ? worker.Bands.Width() : worker.Map.Width();
  drawn.Height = banded ? worker.Bands.Height() : worker.Map.Height();
}

// Runs a step, every failure it has becoming the refusal. about: the file a failure that names
// none is about.
template <typename Step>
void Guarded(DrawnInput& drawn, const std::string& about, Step&& step) {
  try {
    step();
  } catch (Stopped& stopped) {
    drawn.Refused = std::move(stopped.Why);
  } catch (Error& e) {
    // A file that cannot be written names itself.
    if (e.kind() != ErrorKind::FileCreate) e.Locate(about);
    Refusal r = FrameworkRefusal(e);
    if (r.File.empty()) r.File = about;
    drawn.Refused = std::move(r);
  } catch (const std::bad_alloc&) {
    drawn.Refused = Refuse(Cause::OutOfMemory, Outcome::Failed, about);
  } catch (const std::exception& e) {
    Refusal r = Refuse(Cause::Unexpected, Outcome::Failed, about);
    r.Text = e.what();
    drawn.Refused = std::move(r);
  }
}

}  // namespace

DrawnInput DrawInput(const MapRequest& request, Worker& worker) {
  DrawnInput drawn;
  drawn.Started = Clock::now();
  drawn.Format = request.Format;
  drawn.Input = request.Level.empty() ? request.Replay : request.Level;
  const std::string& about = drawn.Input;
  Guarded(drawn, about, [&] {
    try {
      Draw(request, DeadlineOf(drawn.Started, request.TimeLimit), worker, drawn);
    } catch (const TimeLimitReached& reached) {
      // The level being read or drawn is what took the time (for a replay, the one found).
      Refusal r =
          Refuse(Cause::TimeLimit, Outcome::Failed, drawn.Level.empty() ? about : drawn.Level);
      r.Seconds = *request.TimeLimit;
      r.Doing = reached.Doing();
      throw Stopped{std::move(r)};
    } catch (Error& e) {
      // A point of the path is the replay's, not the level's.
      if (e.detail().Met.What == ErrorMet::PathPoint) e.Locate(request.Replay);
      throw;
    }
  });
  // Its advice is in the asking front end's terms.
  if (drawn.Refused) drawn.Refused->From = request.From;
  drawn.Ms = MsSince(drawn.Started);
  return drawn;
}

void EncodeMap(DrawnInput& drawn, Worker& worker, MapFormat format, ByteSink& sink) {
  if (drawn.Refused) return;
  const auto start = Clock::now();
  Guarded(drawn, drawn.Input, [&] {
    if (drawn.Banded)
      worker.Writer.Encode(worker.Bands, format, sink);
    else
      worker.Writer.Encode(worker.Model, drawn.Style,
                           EncodesBitmap(drawn.Format) ? &worker.Map : nullptr, format, sink);
  });
  drawn.WriteMs += MsSince(start);
  drawn.Ms = MsSince(drawn.Started);
}

void SaveMap(DrawnInput& drawn, Worker& worker, const MapTarget& target, bool make_folders) {
  if (drawn.Refused) return;
  const auto start = Clock::now();
  const std::string shown =
      target.IsStandardOutput() ? "standard output" : Utf8OfPath(target.Path());
  Guarded(drawn, drawn.Input, [&] {
    if (make_folders && !target.IsStandardOutput()) {
      // Only once there is a map to put in them, so that a failed input leaves no empty folder.
      // The SVG writer refuses a map only as it writes it, so it is asked first.
      if (!drawn.Banded && drawn.Format == MapFormat::Svg) CheckSvgMap(worker.Model, drawn.Style);
      const std::filesystem::path folder = target.Path().parent_path();
      std::error_code ec;
      if (!folder.empty()) std::filesystem::create_directories(folder, ec);
      if (ec) ThrowFileCreateError(shown, ec.message());
    }
    if (drawn.Banded)
      worker.Writer.Save(worker.Bands, target, drawn.Format);
    else
      worker.Writer.Save(worker.Model, drawn.Style,
                         EncodesBitmap(drawn.Format) ? &worker.Map : nullptr, target, drawn.Format);
  });
  // A file that cannot be written is what its message begins with.
  if (drawn.Refused && drawn.Refused->Framework &&
      drawn.Refused->Framework->kind() == ErrorKind::FileCreate)
    drawn.Refused->File = shown;
  drawn.WriteMs = MsSince(start);
  drawn.Ms = MsSince(drawn.Started);
}

std::optional<Refusal> TakeLgrColors(const std::string& lgr, MapColors& colors,
                                     std::vector<Warning>& warnings) {
  DrawnInput drawn;
  MapColors taken = colors;
  std::vector<Warning> found;
  Guarded(drawn, lgr, [&] { ReadLgr(lgr, taken, found); });
  if (drawn.Refused) return drawn.Refused;
  for (Warning& w : found) warnings.push_back(std::move(w));
  colors = taken;
  return std::nullopt;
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

}  // namespace velmora::request
