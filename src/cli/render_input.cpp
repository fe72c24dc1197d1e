/*
 * Carries one input through the request layer and back: RequestFor joins the input's paths with
 * the run's options, DrawInput and SaveMap do the work, and Described turns what they leave into
 * English texts and figures. TakeLgrOnce, where used, comes before this; the colours and flag it
 * stores in the options then travel in each request built from them. One Worker serves both the
 * drawing and the saving of an input.
 */
#include "render_input.h"

#include <utility>

#include "output_target.h"
#include "request/describe.h"

namespace velmora::cli {

request::MapRequest RequestFor(const Input& input, const RenderOptions& options) {
  request::MapRequest r;
  r.Level = input.Level;
  r.Replay = input.Replay;
  r.LevelCandidates = options.LevelCandidates;
  r.Places = options.Levels;
  r.Colors = options.Colors;
  r.Lgr = options.Lgr;
  r.LgrTaken = options.LgrTaken;
  r.ArrowApples = options.ArrowApples;
  r.AllRiders = options.AllRiders;
  r.PathColors = options.PathColors;
  r.Size = options.Size;
  r.MaxPixels = options.MaxPixels;
  r.TimeLimit = options.TimeLimit;
  r.Threads = options.Threads;
  r.Format = input.Format;
  r.Output = input.Output;
  r.From = options.Batch ? request::FrontEnd::Batch : request::FrontEnd::CommandLine;
  return r;
}

InputResult Described(const request::DrawnInput& drawn) {
  constexpr auto kEnglish = request::Language::English;
  InputResult result;
  result.Result = drawn.Result();
  if (drawn.Refused) {
    result.BadUsage = drawn.Refused->BadUsage;
    result.Message = request::Describe(*drawn.Refused, kEnglish);
  }
  for (const request::Warning& w : drawn.Warnings)
    result.Warnings.push_back(request::Describe(w, kEnglish));
  result.Level = drawn.Level;
  // Left empty when the layout was not recognised; JsonReport then writes null for the layout and
  // for the title too.
  if (drawn.Layout != LevelKind::NotRecognised) result.Layout = request::LayoutName(drawn.Layout);
  result.Title = drawn.Title;
  result.Polygons = drawn.Polygons;
  result.Vertices = drawn.Vertices;
  result.Objects = drawn.Objects;
  result.ReplayFrames = drawn.ReplayFrames;
  result.Riders = drawn.Riders;
  result.Width = drawn.Width;
  result.Height = drawn.Height;
  result.ReadMs = drawn.ReadMs;
  result.NestingMs = drawn.NestingMs;
  result.RenderMs = drawn.RenderMs;
  result.WriteMs = drawn.WriteMs;
  result.Ms = drawn.Ms;
  return result;
}

std::optional<std::string> TakeLgrOnce(RenderOptions& options, std::vector<std::string>& warnings) {
  if (options.Lgr.empty() || options.LgrTaken) return std::nullopt;
  // Works on a copy that starts from the colours already chosen, or the defaults; a refusal
  // returns before the copy is stored, so the options never hold half-taken colours.
  MapColors colors = options.Colors.value_or(MapColors::Defaults());
  std::vector<request::Warning> found;
  if (auto refused = request::TakeLgrColors(options.Lgr, colors, found))
    return request::Describe(*refused, request::Language::English);
  for (const request::Warning& w : found)
    warnings.push_back(request::Describe(w, request::Language::English));
  options.Colors = colors;
  options.LgrTaken = true;
  return std::nullopt;
}

InputResult RenderInput(const Input& input, const RenderOptions& options, Worker& worker) {
  request::DrawnInput drawn = request::DrawInput(RequestFor(input, options), worker);
  request::SaveMap(drawn, worker, TargetOf(input.Output), input.MakeFolders);
  // Described sees nothing but drawn, so it must follow both steps for the result to cover the
  // saving.
  return Described(drawn);
}

}  // namespace velmora::cli
